// The panel watcher: maps again the desktop's panels that the shell hid, once the shell is gone,
// however it ended. The shell starts it in a session of its own at its first hide; its standard
// input is a socket of packets whose other end only the shell holds, each packet the count, then
// the ids, of the docks the shell keeps hidden, replacing the one before. The socket's end is the
// shell's end: a kill, a crash or a shut socket alike.
//
// A dock is brought back only if it stayed unmapped from the shell's telling to that end: one that
// anybody mapped in between (its own program, the exit companion, the shell itself), or that was
// destroyed, is not the shell's any more, and neither is a new window given a destroyed one's id.
// Before it ends it says so to the shell with one byte, should the shell be waiting.
#include "platform/system/dock_windows.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <iterator>
#include <map>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr int kFromShell = 0;

class Watcher {
public:
    explicit Watcher(DockDisplay display) : d_(std::move(display)) {}

    // Until the shell is gone, or the X server or the watching itself fails; true for the first.
    bool followShell()
    {
        const int fromServer = xcb_get_file_descriptor(d_.c());
        for (;;) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(d_.c())) {
                heard(event);
                std::free(event);
            }
            if (xcb_connection_has_error(d_.c())) return false;
            pollfd ready[] = {{kFromShell, POLLIN, 0}, {fromServer, POLLIN, 0}};
            if (poll(ready, 2, -1) < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            if (ready[0].revents != 0 && !readPacket()) return true;
        }
    }

    void mapWhatStayedHidden()
    {
        std::vector<xcb_window_t> windows;
        for (const auto& [window, since] : hidden_)
            windows.push_back(window);
        const std::vector<DockState> states = dockStates(d_, windows);
        for (size_t i = 0; i < windows.size(); ++i)
            if (states[i] == DockState::Unmapped) xcb_map_window(d_.c(), windows[i]);
        roundTrip(d_);
    }

private:
    // False once the shell is gone.
    bool readPacket()
    {
        std::vector<uint32_t> packet(4096);
        const ssize_t got = recv(kFromShell, packet.data(), packet.size() * sizeof(uint32_t), 0);
        if (got < 0 && errno == EINTR) return true;
        if (got <= 0) return false;
        if (got % sizeof(uint32_t) != 0 || packet[0] != got / sizeof(uint32_t) - 1) return true;
        take({packet.begin() + 1, packet.begin() + got / sizeof(uint32_t)});
        return true;
    }

    // Windows newly told are followed from now on, and kept if they are unmapped docks now; the
    // others keep what was seen of them; those no longer told are dropped.
    void take(std::vector<xcb_window_t> told)
    {
        std::ranges::sort(told);
        std::vector<xcb_window_t> added;
        std::ranges::set_difference(told, told_, std::back_inserter(added));
        std::erase_if(hidden_,
                      [&](const auto& entry) { return !std::ranges::binary_search(told, entry.first); });
        told_ = std::move(told);

        const uint32_t structure = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        std::vector<unsigned> since;
        for (xcb_window_t window : added)
            since.push_back(
                xcb_change_window_attributes(d_.c(), window, XCB_CW_EVENT_MASK, &structure).sequence);
        const std::vector<DockState> states = dockStates(d_, added);
        for (size_t i = 0; i < added.size(); ++i)
            if (states[i] == DockState::Unmapped) hidden_[added[i]] = since[i];
    }

    // A window mapped or destroyed after we began to follow it is no longer the shell's to show.
    // The server's own events only, and none from before: those the check already saw.
    void heard(const xcb_generic_event_t* event)
    {
        xcb_window_t window = XCB_WINDOW_NONE;
        if (event->response_type == XCB_MAP_NOTIFY)
            window = reinterpret_cast<const xcb_map_notify_event_t*>(event)->window;
        else if (event->response_type == XCB_DESTROY_NOTIFY)
            window = reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window;
        const auto entry = hidden_.find(window);
        if (entry != hidden_.end() && event->full_sequence >= entry->second) hidden_.erase(entry);
    }

    DockDisplay d_;
    std::vector<xcb_window_t> told_;          // sorted, as the shell last told them
    std::map<xcb_window_t, unsigned> hidden_; // those of them unmapped since, from which request on
};

} // namespace

int main()
{
    // It outlives any folder the shell was in: it must not keep a removable drive from being
    // unmounted.
    if (chdir("/") != 0) return 1;
    std::optional<DockDisplay> display = openDockDisplay();
    if (!display) return 1;
    Watcher watcher(std::move(*display));
    if (!watcher.followShell()) return 1;
    watcher.mapWhatStayedHidden();
    const char done = 1;
    send(kFromShell, &done, 1, MSG_NOSIGNAL);
    return 0;
}
