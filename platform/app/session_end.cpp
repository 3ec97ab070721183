/*
 * Turns termination signals and the session manager's request into Application->Terminate() on the
 * event loop. The signal handler writes a byte to one end of a socket pair, and a notifier on the
 * other end reads it and does the real work.
 */
#include "platform/app/session_end.h"

#include "platform/app/application.h"

#include <QGuiApplication>
#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};

void onSignal(int)
{
    // A signal handler may call only async-signal-safe functions; write() is one, Qt's are not.
    const char byte = 1;
    [[maybe_unused]] ssize_t written = write(signalPipe[1], &byte, 1);
}

} // namespace

void terminateOnSessionEnd()
{
    // Signals arrive on any thread at any moment; the handler only wakes the event loop.
    if (signalPipe[0] < 0 && socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        char byte;
        [[maybe_unused]] ssize_t got = read(signalPipe[0], &byte, 1);
        if (Application) Application->Terminate();
    });
    // The handlers go in last, once the socket pair they write to exists.
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, [] {
        if (Application) Application->Terminate();
    });
}
