#include "platform/app/session_end.h"

#include "platform/app/application.h"
#include "platform/system/panel_watch.h"
#include "platform/system/unfinished_work.h"

#include <QGuiApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <sys/socket.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace {

// How long the orderly end may take before the process ends without it: a wait for a device that
// does not answer, or a long handler, holds the event loop that runs it.
constexpr std::chrono::milliseconds kOrderlyEndTime(500);
// A save under way then is let finish, as ending it would lose the user's text; one that takes
// longer than this has hung.
constexpr std::chrono::seconds kLongestSave(30);

// The signal handler wakes both: the event loop, for the orderly end, and a thread of its own that
// ends the process once that is overdue, whatever the event loop is doing.
int wakeLoop[2] = {-1, -1};
int wakeDeadline[2] = {-1, -1};

void onSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] ssize_t written = write(wakeLoop[1], &byte, 1);
    written = write(wakeDeadline[1], &byte, 1);
    errno = saved;
}

void endWhenOverdue()
{
    char byte;
    while (read(wakeDeadline[0], &byte, 1) != 1)
        if (errno != EINTR) return;
    std::this_thread::sleep_for(kOrderlyEndTime);
    endProcessAfterUnfinishedWork(0, kLongestSave);
}

bool openWakers()
{
    if (wakeLoop[0] >= 0) return true;
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, wakeLoop) != 0 ||
        socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, wakeDeadline) != 0)
        return false;
    try {
        std::thread(endWhenOverdue).detach();
    } catch (const std::system_error&) {
        // Without it the orderly end still comes, when the event loop runs again.
    }
    return true;
}

// On the event loop: the panels the shell hid come back before it ends, as no exit companion runs.
void endInOrder()
{
    bringHiddenPanelsBack();
    if (Application) Application->Terminate();
}

} // namespace

void terminateOnSessionEnd()
{
    // Signals arrive on any thread at any moment; the handler only wakes the event loop and the
    // deadline.
    if (!openWakers()) return;
    auto* notifier = new QSocketNotifier(wakeLoop[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        char byte;
        [[maybe_unused]] ssize_t got = read(wakeLoop[0], &byte, 1);
        endInOrder();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, [] { endInOrder(); });
}
