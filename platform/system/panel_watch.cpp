#include "platform/system/panel_watch.h"

#include "platform/system/detached_spawn.h"
#include "platform/system/taskbar.h"

#include <QCoreApplication>
#include <QDir>
#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The longest the shell waits, ending on a signal, for the watcher to have shown the panels: well
// within the half second an orderly end may take.
constexpr int kShowingTimeMs = 250;

enum class Watch { Off, On, Over };
Watch watch = Watch::Off;
// Our end of the socket the watcher reads, or -1 while there is none.
int toWatcher = -1;

// Beside the program, where the build and `make install` put it.
QString watcherProgram()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/" ORVIK_PANEL_WATCHER));
}

void forgetWatcher()
{
    if (toWatcher >= 0) close(toWatcher);
    toWatcher = -1;
}

// A socket of packets: each holds the count of the windows, then their ids, and replaces the one
// before it.
void startWatcher()
{
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) return;
    const pid_t watcher = spawnDetachedReading({watcherProgram()}, ends[1]);
    close(ends[1]);
    if (watcher < 0)
        close(ends[0]);
    else
        toWatcher = ends[0];
}

// Never waits, and a watcher that is gone costs no SIGPIPE.
bool tellWatcher(const std::vector<uint32_t>& hidden)
{
    std::vector<uint32_t> packet{uint32_t(hidden.size())};
    packet.insert(packet.end(), hidden.begin(), hidden.end());
    const size_t size = packet.size() * sizeof(uint32_t);
    return send(toWatcher, packet.data(), size, MSG_DONTWAIT | MSG_NOSIGNAL) == ssize_t(size);
}

// A watcher that is gone is replaced, so long as something stays hidden.
void onHiddenChange(const std::vector<uint32_t>& hidden)
{
    if (watch != Watch::On) return;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (toWatcher < 0) {
            if (hidden.empty()) return;
            startWatcher();
            if (toWatcher < 0) return;
        }
        if (tellWatcher(hidden)) return;
        forgetWatcher();
    }
}

// The watcher shows the panels once our end is shut, says so with one byte, and ends.
bool watcherShowedThem()
{
    if (toWatcher < 0 || shutdown(toWatcher, SHUT_WR) != 0) return false;
    pollfd answer{toWatcher, POLLIN, 0};
    int ready;
    while ((ready = poll(&answer, 1, kShowingTimeMs)) < 0 && errno == EINTR) {
    }
    char done = 0;
    return ready == 1 && recv(toWatcher, &done, 1, MSG_DONTWAIT) == 1;
}

} // namespace

void watchHiddenPanels()
{
    if (watch != Watch::Off) return;
    watch = Watch::On;
    setHiddenDocksListener(onHiddenChange);
}

void bringHiddenPanelsBack()
{
    if (watch == Watch::Over) return;
    const bool shown = watcherShowedThem();
    watch = Watch::Over;
    forgetWatcher();
    if (!shown) showWhatWasHidden();
}

void leaveHiddenPanelsAsTheyAre()
{
    if (watch == Watch::Over) return;
    if (toWatcher >= 0) tellWatcher({});
    watch = Watch::Over;
    forgetWatcher();
}
