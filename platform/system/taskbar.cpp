#include "platform/system/taskbar.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>
#include <xcb/xcb.h>

namespace {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

struct Disconnect {
    void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};

struct Display {
    std::unique_ptr<xcb_connection_t, Disconnect> connection;
    xcb_window_t root = XCB_WINDOW_NONE;
    xcb_atom_t windowType = XCB_ATOM_NONE;
    xcb_atom_t dock = XCB_ATOM_NONE;
    xcb_atom_t clientList = XCB_ATOM_NONE;
    xcb_connection_t* c() const { return connection.get(); }
};

// Once withdrawn, a dock leaves _NET_CLIENT_LIST and may stay wherever the window manager put
// it, so showing again starts from what we hid.
std::mutex hiddenLock;
std::vector<xcb_window_t> hiddenByUs;

xcb_atom_t existingAtom(xcb_connection_t* c, const char* name)
{
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, true, std::strlen(name), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Nothing when there is no display, or when no window on it can be typed dock.
std::optional<Display> openDisplay()
{
    int screenNumber = 0;
    Display d;
    d.connection.reset(xcb_connect(nullptr, &screenNumber));
    if (xcb_connection_has_error(d.c())) return std::nullopt;
    xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(d.c()));
    for (; screen.rem && screenNumber > 0; --screenNumber)
        xcb_screen_next(&screen);
    if (!screen.rem) return std::nullopt;
    d.root = screen.data->root;
    d.windowType = existingAtom(d.c(), "_NET_WM_WINDOW_TYPE");
    d.dock = existingAtom(d.c(), "_NET_WM_WINDOW_TYPE_DOCK");
    d.clientList = existingAtom(d.c(), "_NET_CLIENT_LIST");
    if (d.windowType == XCB_ATOM_NONE || d.dock == XCB_ATOM_NONE) return std::nullopt;
    return d;
}

std::vector<uint32_t> values32(const xcb_get_property_reply_t* reply)
{
    if (!reply || reply->format != 32) return {};
    const auto* first = static_cast<const uint32_t*>(xcb_get_property_value(reply));
    return {first, first + xcb_get_property_value_length(reply) / 4};
}

xcb_get_property_cookie_t askProperty32(const Display& d, xcb_window_t window, xcb_atom_t name,
                                        xcb_atom_t type)
{
    return xcb_get_property(d.c(), false, window, name, type, 0, 1 << 16);
}

std::vector<xcb_window_t> childrenIn(const xcb_query_tree_reply_t* reply)
{
    if (!reply) return {};
    const xcb_window_t* first = xcb_query_tree_children(reply);
    return {first, first + xcb_query_tree_children_length(reply)};
}

std::vector<xcb_window_t> children(const Display& d, xcb_window_t window)
{
    Reply<xcb_query_tree_reply_t> reply(xcb_query_tree_reply(d.c(), xcb_query_tree(d.c(), window), nullptr));
    return childrenIn(reply.get());
}

enum class DockState { NotADock, Mapped, Unmapped };

// Every question is asked before the first answer is read: one round trip to the server, not
// two per window (a desktop has hundreds of windows, and this runs as the shell comes up).
std::vector<DockState> dockStates(const Display& d, const std::vector<xcb_window_t>& windows)
{
    std::vector<xcb_get_window_attributes_cookie_t> attributeCookies;
    std::vector<xcb_get_property_cookie_t> typeCookies;
    for (xcb_window_t window : windows) {
        attributeCookies.push_back(xcb_get_window_attributes(d.c(), window));
        typeCookies.push_back(askProperty32(d, window, d.windowType, XCB_ATOM_ATOM));
    }
    std::vector<DockState> states;
    for (size_t i = 0; i < windows.size(); ++i) {
        Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(d.c(), attributeCookies[i], nullptr));
        Reply<xcb_get_property_reply_t> type(xcb_get_property_reply(d.c(), typeCookies[i], nullptr));
        const std::vector<uint32_t> types = values32(type.get());
        if (!attributes || attributes->override_redirect || std::ranges::find(types, d.dock) == types.end())
            states.push_back(DockState::NotADock);
        else
            states.push_back(attributes->map_state == XCB_MAP_STATE_UNMAPPED ? DockState::Unmapped
                                                                             : DockState::Mapped);
    }
    return states;
}

std::vector<xcb_window_t> withoutRepeats(std::vector<xcb_window_t> windows)
{
    std::ranges::sort(windows);
    // Not std::ranges::unique: clang 14, which fuzzes this library, cannot compile it over GCC 12's.
    windows.erase(std::unique(windows.begin(), windows.end()), windows.end());
    return windows;
}

// A window manager may frame a dock, so clients are looked for one level down as well.
std::vector<xcb_window_t> topLevelsAndTheirClients(const Display& d, const std::vector<xcb_window_t>& tops)
{
    std::vector<xcb_window_t> windows;
    if (d.clientList != XCB_ATOM_NONE) {
        Reply<xcb_get_property_reply_t> clients(
            xcb_get_property_reply(d.c(), askProperty32(d, d.root, d.clientList, XCB_ATOM_WINDOW), nullptr));
        windows = values32(clients.get());
    }
    std::vector<xcb_query_tree_cookie_t> cookies;
    for (xcb_window_t top : tops)
        cookies.push_back(xcb_query_tree(d.c(), top));
    windows.insert(windows.end(), tops.begin(), tops.end());
    for (xcb_query_tree_cookie_t cookie : cookies) {
        Reply<xcb_query_tree_reply_t> reply(xcb_query_tree_reply(d.c(), cookie, nullptr));
        std::ranges::copy(childrenIn(reply.get()), std::back_inserter(windows));
    }
    return windows;
}

bool holds(const std::vector<xcb_window_t>& sorted, xcb_window_t window)
{
    return std::ranges::binary_search(sorted, window);
}

// ICCCM withdrawal: the unmap, then a synthetic UnmapNotify on the root for the window manager.
void withdraw(const Display& d, xcb_window_t window)
{
    xcb_unmap_window(d.c(), window);
    xcb_unmap_notify_event_t notice{};
    notice.response_type = XCB_UNMAP_NOTIFY;
    notice.event = d.root;
    notice.window = window;
    xcb_send_event(d.c(), false, d.root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&notice));
}

// A round trip: every request before it has been carried out when it returns.
void sync(const Display& d)
{
    std::free(xcb_get_input_focus_reply(d.c(), xcb_get_input_focus(d.c()), nullptr));
}

} // namespace

Taskbar findTaskbar()
{
    const std::optional<Display> d = openDisplay();
    if (!d) return {};
    const std::vector<xcb_window_t> tops = withoutRepeats(children(*d, d->root));
    std::vector<xcb_window_t> windows = topLevelsAndTheirClients(*d, tops);
    const std::lock_guard lock(hiddenLock);
    windows.insert(windows.end(), hiddenByUs.begin(), hiddenByUs.end());
    windows = withoutRepeats(std::move(windows));
    const std::vector<DockState> states = dockStates(*d, windows);
    const std::vector<xcb_window_t> ours = withoutRepeats(hiddenByUs);
    Taskbar found;
    for (size_t i = 0; i < windows.size(); ++i) {
        if (states[i] == DockState::Mapped) found.shown.push_back(windows[i]);
        // Only a top-level one: one inside a frame was unmapped by its window manager.
        if (states[i] == DockState::Unmapped && (holds(tops, windows[i]) || holds(ours, windows[i])))
            found.hidden.push_back(windows[i]);
    }
    // What was shown again by someone else, or is gone, is no longer ours to show.
    std::erase_if(hiddenByUs, [&](xcb_window_t w) { return !holds(found.hidden, w); });
    return found;
}

void hideTaskbar(const Taskbar& taskbar)
{
    const std::optional<Display> d = openDisplay();
    if (!d) return;
    for (xcb_window_t window : taskbar.shown) {
        withdraw(*d, window);
        const std::lock_guard lock(hiddenLock);
        hiddenByUs.push_back(window);
    }
    sync(*d);
}

void showTaskbar(const Taskbar& taskbar)
{
    const std::optional<Display> d = openDisplay();
    if (!d) return;
    for (xcb_window_t window : taskbar.hidden) {
        xcb_map_window(d->c(), window);
        const std::lock_guard lock(hiddenLock);
        std::erase(hiddenByUs, window);
    }
    sync(*d);
}
