// Start-up of the shell against a one-window Qt program: from exec until its first window is
// mapped on the X server, median over alternating runs on one private X session, plus peak RSS.
#include "bench/timing.h"
#include "tests/e2e/x_session.h"

#include <QProcessEnvironment>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

struct Run {
    double mapMs;
    double peakRssMb;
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

// Starts the program and waits for a window of its process to be mapped. Top-level windows are
// watched from their creation, so their mapping is seen however the window manager frames them.
Run measure(const char* program, const QProcessEnvironment& env)
{
    xcb_connection_t* c = xcb_connect(qPrintable(env.value("DISPLAY")), nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const uint32_t rootMask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &rootMask);
    const xcb_atom_t netWmPid = atom(c, "_NET_WM_PID");
    xcb_flush(c);

    QByteArrayList strings;
    for (const QString& entry : env.toStringList())
        strings << entry.toUtf8();
    std::vector<char*> envp;
    for (QByteArray& s : strings)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(program), nullptr};

    const auto start = BenchClock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program, nullptr, nullptr, argv, envp.data()) != 0) {
        std::perror(program);
        std::exit(1);
    }
    double mapMs = -1;
    while (mapMs < 0) {
        xcb_generic_event_t* event = xcb_wait_for_event(c);
        if (!event) break;
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            const xcb_window_t w = reinterpret_cast<xcb_create_notify_event_t*>(event)->window;
            const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
            xcb_change_window_attributes(c, w, XCB_CW_EVENT_MASK, &mask);
            xcb_flush(c);
        } else if (type == XCB_MAP_NOTIFY) {
            const xcb_window_t w = reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
            if (windowPid(c, w, netWmPid) == pid) mapMs = msSince(start);
        }
        free(event);
    }
    xcb_disconnect(c);

    usleep(300'000); // settle after the first paint, so the peak covers the idle shell too
    kill(pid, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    return {mapMs, usage.ru_maxrss / 1024.0};
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s SHELL FLOOR [ROUNDS]\n", argv[0]);
        return 2;
    }
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 10;
    XSession x;
    measure(argv[1], x.environment()); // first start creates the drive map; not counted
    measure(argv[2], x.environment());
    std::vector<double> shellMs, floorMs;
    double shellRss = 0, floorRss = 0;
    for (int i = 0; i < rounds; ++i) {
        const Run s = measure(argv[1], x.environment());
        const Run f = measure(argv[2], x.environment());
        shellMs.push_back(s.mapMs);
        floorMs.push_back(f.mapMs);
        shellRss = std::max(shellRss, s.peakRssMb);
        floorRss = std::max(floorRss, f.peakRssMb);
    }
    const double ratio = median(shellMs) / median(floorMs);
    std::printf(
        "start-up, exec to desktop mapped (median of %d): shell %.1f ms, one-window Qt program %.1f ms, "
        "ratio %.2f (goal <= 1.5)\n",
        rounds, median(shellMs), median(floorMs), ratio);
    std::printf("peak RSS: shell %.1f MB, one-window Qt program %.1f MB (goal < 60 MB)\n", shellRss,
                floorRss);
    return 0;
}
