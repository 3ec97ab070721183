#include "platform/app/x11_properties.h"

#include "platform/app/window_manager.h"

#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <cstring>
#include <memory>

namespace {

template <class T> using Reply = std::unique_ptr<T, decltype(&free)>;

} // namespace

xcb_connection_t* x11Connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t rootWindow(xcb_connection_t* connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name)
{
    const Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(strlen(name)), name),
                              nullptr),
        &free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

QByteArray windowProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
{
    if (name == XCB_ATOM_NONE || type == XCB_ATOM_NONE) return {};
    const Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, name, type, 0, 1024),
                               nullptr),
        &free);
    if (!reply) return {};
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()));
}

void askWindowManager(xcb_connection_t* connection, xcb_window_t window, const char* request,
                      std::array<uint32_t, 5> data)
{
    xcb_client_message_event_t message = {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atomNamed(connection, request);
    std::copy(data.begin(), data.end(), message.data.data32);
    xcb_send_event(connection, 0, rootWindow(connection),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
}

void flushWindowRequests()
{
    if (xcb_connection_t* connection = x11Connection()) xcb_flush(connection);
}

uint32_t windowValue(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
{
    const QByteArray value = windowProperty(connection, window, name, type);
    return value.size() == sizeof(uint32_t) ? *reinterpret_cast<const uint32_t*>(value.constData()) : 0;
}

void setTransientFor(QWidget& window, const QWidget* owner)
{
    xcb_connection_t* connection = x11Connection();
    if (!connection || !window.internalWinId()) return;
    const auto id = xcb_window_t(window.internalWinId());
    xcb_window_t target = owner ? xcb_window_t(owner->internalWinId()) : xcb_window_t(XCB_WINDOW_NONE);
    // Without an owner, a plain window names none. One of a kind that belongs to others (a dialog, a
    // tool window, a toolbar) would then stand above every window of the application, so it names
    // the application's leader window, as Qt does for its dialogs: a window that is never on the
    // screen, so it stands above none.
    const bool belongsToOthers =
        window.windowType() != Qt::Window || window.testAttribute(Qt::WA_X11NetWmWindowTypeToolBar);
    if (!owner && belongsToOthers)
        target = windowValue(connection, id, atomNamed(connection, "WM_CLIENT_LEADER"), XCB_ATOM_WINDOW);
    if (target != XCB_WINDOW_NONE)
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW,
                            32, 1, &target);
    else
        xcb_delete_property(connection, id, XCB_ATOM_WM_TRANSIENT_FOR);
    if (!belongsToOthers && ownerLayerOnlyForDialogs()) {
        const xcb_atom_t kind =
            atomNamed(connection, owner ? "_NET_WM_WINDOW_TYPE_DIALOG" : "_NET_WM_WINDOW_TYPE_NORMAL");
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id,
                            atomNamed(connection, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &kind);
    }
    xcb_flush(connection);
}

xcb_window_t activeWindowOnTheScreen()
{
    xcb_connection_t* connection = x11Connection();
    if (!connection) return XCB_WINDOW_NONE;
    return windowValue(connection, rootWindow(connection), atomNamed(connection, "_NET_ACTIVE_WINDOW"),
                       XCB_ATOM_WINDOW);
}

void restack(QWidget& window, xcb_window_t sibling, bool above)
{
    xcb_connection_t* connection = x11Connection();
    if (!connection || !window.internalWinId()) return;
    if (!windowManagerSupports("_NET_RESTACK_WINDOW")) {
        above ? window.raise() : window.lower();
        flushWindowRequests();
        return;
    }
    // From a pager: on the user's behalf.
    askWindowManager(connection, xcb_window_t(window.internalWinId()), "_NET_RESTACK_WINDOW",
                     {2, sibling, uint32_t(above ? XCB_STACK_MODE_ABOVE : XCB_STACK_MODE_BELOW), 0, 0});
}

uint32_t userTimeInTheShell(xcb_connection_t* connection)
{
    const QWidget* active = QApplication::activeWindow();
    if (!active) return XCB_CURRENT_TIME;
    const auto id = xcb_window_t(active->winId());
    const xcb_window_t timeWindow =
        windowValue(connection, id, atomNamed(connection, "_NET_WM_USER_TIME_WINDOW"), XCB_ATOM_WINDOW);
    return windowValue(connection, timeWindow ? timeWindow : id, atomNamed(connection, "_NET_WM_USER_TIME"),
                       XCB_ATOM_CARDINAL);
}

void activateOnUsersBehalf(xcb_window_t window, uint32_t userTime)
{
    xcb_connection_t* connection = x11Connection();
    if (!connection) return;
    const QWidget* active = QApplication::activeWindow();
    askWindowManager(connection, window, "_NET_ACTIVE_WINDOW",
                     {2, userTime, active ? uint32_t(active->winId()) : uint32_t(XCB_WINDOW_NONE), 0, 0});
}
