/*
 * Finds the desktop's dock windows over a plain xcb connection, tells whether they are mapped, and
 * can take one off the screen. openDockDisplay comes first, since the connection and atoms it
 * gathers serve the other calls. askProperty32 sends a question and values32 unpacks its answer,
 * which lets dockStates ask about many windows at once. withdraw only queues its requests, so a
 * caller that needs them carried out follows it with roundTrip.
 */
#include "platform/system/dock_windows.h"

#include <algorithm>
#include <cstring>

namespace {

xcb_atom_t existingAtom(xcb_connection_t* c, const char* name)
{
    // With only_if_exists set, a name that no client has interned gives no atom, and so no
    // property or type can be using it.
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, true, std::strlen(name), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

} // namespace

std::optional<DockDisplay> openDockDisplay()
{
    int screenNumber = 0;
    DockDisplay d;
    d.connection.reset(xcb_connect(nullptr, &screenNumber));
    if (xcb_connection_has_error(d.c())) return std::nullopt;
    xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(d.c()));
    // Counts along the screens to the one $DISPLAY names; a number past the last leaves rem at 0.
    for (; screen.rem && screenNumber > 0; --screenNumber)
        xcb_screen_next(&screen);
    if (!screen.rem) return std::nullopt;
    d.root = screen.data->root;
    d.windowType = existingAtom(d.c(), "_NET_WM_WINDOW_TYPE");
    d.dock = existingAtom(d.c(), "_NET_WM_WINDOW_TYPE_DOCK");
    d.clientList = existingAtom(d.c(), "_NET_CLIENT_LIST");
    // A missing _NET_CLIENT_LIST is let through, so clientList may be XCB_ATOM_NONE here.
    if (d.windowType == XCB_ATOM_NONE || d.dock == XCB_ATOM_NONE) return std::nullopt;
    return d;
}

std::vector<uint32_t> values32(const xcb_get_property_reply_t* reply)
{
    if (!reply || reply->format != 32) return {};
    const auto* first = static_cast<const uint32_t*>(xcb_get_property_value(reply));
    // The length is in bytes: 12 bytes make 3 values.
    return {first, first + xcb_get_property_value_length(reply) / 4};
}

xcb_get_property_cookie_t askProperty32(const DockDisplay& d, xcb_window_t window, xcb_atom_t name,
                                        xcb_atom_t type)
{
    // The limit counts 32-bit units, so up to 65536 values come back and a longer list is cut
    // there.
    return xcb_get_property(d.c(), false, window, name, type, 0, 1 << 16);
}

// Every question is asked before the first answer is read: one round trip to the server, not
// two per window (a desktop has hundreds of windows, and this runs as the shell comes up).
std::vector<DockState> dockStates(const DockDisplay& d, const std::vector<xcb_window_t>& windows)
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
        // One state is pushed per window, in the order given. A failed type reply yields an empty
        // list and so NotADock. A window that is mapped but has an unmapped ancestor counts as
        // Mapped.
        if (!attributes || attributes->override_redirect || std::ranges::find(types, d.dock) == types.end())
            states.push_back(DockState::NotADock);
        else
            states.push_back(attributes->map_state == XCB_MAP_STATE_UNMAPPED ? DockState::Unmapped
                                                                             : DockState::Mapped);
    }
    return states;
}

void withdraw(xcb_connection_t* c, xcb_window_t root, xcb_window_t window)
{
    xcb_unmap_window(c, window);
    xcb_unmap_notify_event_t notice{};
    notice.response_type = XCB_UNMAP_NOTIFY;
    notice.event = root;
    notice.window = window;
    xcb_send_event(c, false, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&notice));
}

void roundTrip(const DockDisplay& d)
{
    // Any request with a reply would do, because the server handles one connection's requests in
    // order.
    std::free(xcb_get_input_focus_reply(d.c(), xcb_get_input_focus(d.c()), nullptr));
}
