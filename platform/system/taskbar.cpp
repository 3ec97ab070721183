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

std::vector<uint32_t> property32(const Display& d, xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
{
    if (name == XCB_ATOM_NONE) return {};
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        d.c(), xcb_get_property(d.c(), false, window, name, type, 0, 1 << 16), nullptr));
    if (!reply || reply->format != 32) return {};
    const auto* first = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return {first, first + xcb_get_property_value_length(reply.get()) / 4};
}

std::vector<xcb_window_t> children(const Display& d, xcb_window_t window)
{
    Reply<xcb_query_tree_reply_t> reply(xcb_query_tree_reply(d.c(), xcb_query_tree(d.c(), window), nullptr));
    if (!reply) return {};
    const xcb_window_t* first = xcb_query_tree_children(reply.get());
    return {first, first + xcb_query_tree_children_length(reply.get())};
}

enum class DockState { NotADock, Mapped, Unmapped };

DockState dockState(const Display& d, xcb_window_t window)
{
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(d.c(), xcb_get_window_attributes(d.c(), window), nullptr));
    if (!attributes || attributes->override_redirect) return DockState::NotADock;
    const std::vector<uint32_t> types = property32(d, window, d.windowType, XCB_ATOM_ATOM);
    if (std::ranges::find(types, d.dock) == types.end()) return DockState::NotADock;
    return attributes->map_state == XCB_MAP_STATE_UNMAPPED ? DockState::Unmapped : DockState::Mapped;
}

std::vector<xcb_window_t> withoutRepeats(std::vector<xcb_window_t> windows)
{
    std::ranges::sort(windows);
    // Not std::ranges::unique: clang 14, which fuzzes this library, cannot compile it over GCC 12's.
    windows.erase(std::unique(windows.begin(), windows.end()), windows.end());
    return windows;
}

// A window manager may frame a dock, so clients are looked for one level down as well.
std::vector<xcb_window_t> topLevelsAndTheirClients(const Display& d)
{
    std::vector<xcb_window_t> windows = property32(d, d.root, d.clientList, XCB_ATOM_WINDOW);
    for (xcb_window_t top : children(d, d.root)) {
        windows.push_back(top);
        std::ranges::copy(children(d, top), std::back_inserter(windows));
    }
    return withoutRepeats(std::move(windows));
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

void hideTaskbar()
{
    const std::optional<Display> d = openDisplay();
    if (!d) return;
    for (xcb_window_t window : topLevelsAndTheirClients(*d)) {
        if (dockState(*d, window) != DockState::Mapped) continue;
        withdraw(*d, window);
        const std::lock_guard lock(hiddenLock);
        hiddenByUs.push_back(window);
    }
    sync(*d);
}

void showTaskbar()
{
    const std::optional<Display> d = openDisplay();
    if (!d) return;
    std::vector<xcb_window_t> windows = children(*d, d->root);
    {
        const std::lock_guard lock(hiddenLock);
        windows.insert(windows.end(), hiddenByUs.begin(), hiddenByUs.end());
        hiddenByUs.clear();
    }
    for (xcb_window_t window : withoutRepeats(std::move(windows)))
        if (dockState(*d, window) == DockState::Unmapped) xcb_map_window(d->c(), window);
    sync(*d);
}
