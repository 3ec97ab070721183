// Start-up of the shell against a one-window Qt program, both on one private X session in
// alternating runs: from exec until the program first draws into a top-level window of its own
// (the first X Damage report on it: the desktop for the shell, its one window for the peer), and
// its peak memory (VmHWM, read just before it is ended).
#include "bench/process_memory.h"
#include "bench/timing.h"
#include "tests/e2e/x_session.h"

#include <QProcessEnvironment>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

namespace {

struct Run {
    double firstPixelsMs;
    double peakMb;
};

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    auto* reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t a = reply ? reply->atom : 0;
    free(reply);
    return a;
}

pid_t windowPid(xcb_connection_t* c, xcb_window_t w, xcb_atom_t netWmPid)
{
    auto* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, netWmPid, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    pid_t pid = 0;
    if (reply && xcb_get_property_value_length(reply) == 4)
        pid = pid_t(*static_cast<uint32_t*>(xcb_get_property_value(reply)));
    free(reply);
    return pid;
}

// Whether the process has ended, leaving it to be reaped.
bool ended(pid_t pid)
{
    siginfo_t info{};
    return waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid == pid;
}

// A connection that watches every top-level window from its creation, so that the first thing
// drawn into any of them is reported, however the window manager frames them.
class DamageWatch {
public:
    explicit DamageWatch(const QString& display) : c_(xcb_connect(qPrintable(display), nullptr))
    {
        const xcb_query_extension_reply_t* damage = xcb_get_extension_data(c_, &xcb_damage_id);
        if (xcb_connection_has_error(c_) || !damage || !damage->present) {
            std::fprintf(stderr, "the X server has no Damage extension\n");
            std::exit(1);
        }
        damageNotify_ = damage->first_event + XCB_DAMAGE_NOTIFY;
        free(xcb_damage_query_version_reply(c_, xcb_damage_query_version(c_, 1, 1), nullptr));
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c_, root, XCB_CW_EVENT_MASK, &mask);
        netWmPid_ = atom(c_, "_NET_WM_PID");
        xcb_flush(c_);
    }
    ~DamageWatch() { xcb_disconnect(c_); }

    // Waits until a top-level window of the process is first drawn into; false when the process
    // ended, the connection failed or ten seconds went by first.
    bool waitForFirstPixels(pid_t pid)
    {
        const auto start = BenchClock::now();
        for (;;) {
            xcb_generic_event_t* event = xcb_poll_for_event(c_);
            if (!event) {
                if (xcb_connection_has_error(c_) || msSince(start) > 10'000 || ended(pid)) return false;
                pollfd server{xcb_get_file_descriptor(c_), POLLIN, 0};
                poll(&server, 1, 50);
                continue;
            }
            const uint8_t type = event->response_type & 0x7f;
            bool drawn = false;
            if (type == XCB_CREATE_NOTIFY) {
                const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
                xcb_damage_create(c_, xcb_generate_id(c_), created->window,
                                  XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                xcb_flush(c_);
            } else if (type == damageNotify_) {
                const auto* damaged = reinterpret_cast<xcb_damage_notify_event_t*>(event);
                drawn = windowPid(c_, damaged->drawable, netWmPid_) == pid;
            }
            free(event);
            if (drawn) return true;
        }
    }

private:
    xcb_connection_t* c_;
    uint8_t damageNotify_ = 0;
    xcb_atom_t netWmPid_ = 0;
};

std::vector<char*> pointers(QByteArrayList& strings)
{
    std::vector<char*> list;
    for (QByteArray& s : strings)
        list.push_back(s.data());
    list.push_back(nullptr);
    return list;
}

Run measure(const char* program, const QProcessEnvironment& env)
{
    DamageWatch watch(env.value("DISPLAY"));
    QByteArrayList strings;
    for (const QString& entry : env.toStringList())
        strings << entry.toUtf8();
    std::vector<char*> envp = pointers(strings);
    char* argv[] = {const_cast<char*>(program), nullptr};

    const auto start = BenchClock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program, nullptr, nullptr, argv, envp.data()) != 0) {
        std::perror(program);
        std::exit(1);
    }
    const double firstPixelsMs = watch.waitForFirstPixels(pid) ? msSince(start) : -1;

    if (firstPixelsMs >= 0)
        usleep(300'000); // settle after the first paint, so the peak covers the idle shell too
    const double peakMb = firstPixelsMs >= 0 ? processMemoryMb(pid, "VmHWM:") : -1;
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    if (firstPixelsMs < 0 || peakMb < 0) {
        std::fprintf(stderr, "%s: no first pixels or no VmHWM\n", program);
        std::exit(1);
    }
    return {firstPixelsMs, peakMb};
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s SHELL FLOOR [ROUNDS]\n", argv[0]);
        return 2;
    }
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 31;
    XSession x;
    measure(argv[1], x.environment()); // first start creates the drive map; not counted
    measure(argv[2], x.environment());
    std::vector<double> shellMs, floorMs;
    double shellMb = 0, floorMb = 0;
    for (int i = 0; i < rounds; ++i) {
        const Run s = measure(argv[1], x.environment());
        const Run f = measure(argv[2], x.environment());
        shellMs.push_back(s.firstPixelsMs);
        floorMs.push_back(f.firstPixelsMs);
        shellMb = std::max(shellMb, s.peakMb);
        floorMb = std::max(floorMb, f.peakMb);
    }
    std::printf("start-up, exec to first pixels of the desktop (median of %d): shell %.1f ms, one-window Qt "
                "program %.1f ms, ratio %.2f (goal <= 1.25)\n",
                rounds, median(shellMs), median(floorMs), median(shellMs) / median(floorMs));
    std::printf(
        "peak memory (VmHWM, highest of %d): shell %.1f MB, one-window Qt program %.1f MB (goal < 40 MB)\n",
        rounds, shellMb, floorMb);
    return 0;
}
