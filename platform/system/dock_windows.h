#pragma once

// The desktop's panels and task bars on the X server, over plain xcb: the windows typed
// _NET_WM_WINDOW_TYPE_DOCK, and whether each is mapped. Shared by the taskbar operation and the
// panel watcher, which links xcb alone.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>
#include <xcb/xcb.h>

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

struct DockDisplay {
    struct Disconnect {
        void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
    };
    std::unique_ptr<xcb_connection_t, Disconnect> connection;
    xcb_window_t root = XCB_WINDOW_NONE;
    xcb_atom_t windowType = XCB_ATOM_NONE;
    xcb_atom_t dock = XCB_ATOM_NONE;
    xcb_atom_t clientList = XCB_ATOM_NONE;
    xcb_connection_t* c() const { return connection.get(); }
};

// A connection of its own to $DISPLAY; nothing when there is no display, or when no window on it
// can be typed dock.
std::optional<DockDisplay> openDockDisplay();

// A 32-bit property's values; none for a reply of another format, or no reply.
std::vector<uint32_t> values32(const xcb_get_property_reply_t* reply);
xcb_get_property_cookie_t askProperty32(const DockDisplay& d, xcb_window_t window, xcb_atom_t name,
                                        xcb_atom_t type);

// Override-redirect windows are never docks here: a window manager may keep one typed dock itself.
// A window that no longer exists is no dock either.
enum class DockState { NotADock, Mapped, Unmapped };
std::vector<DockState> dockStates(const DockDisplay& d, const std::vector<xcb_window_t>& windows);

// ICCCM withdrawal: the unmap, then a synthetic UnmapNotify on the root for the window manager.
void withdraw(xcb_connection_t* c, xcb_window_t root, xcb_window_t window);

// A round trip: every request before it has been carried out when it returns.
void roundTrip(const DockDisplay& d);
