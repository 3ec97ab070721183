#include "platform/app/x11_properties.h"

#include <QGuiApplication>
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

void flushWindowRequests()
{
    if (xcb_connection_t* connection = x11Connection()) xcb_flush(connection);
}

QByteArray windowManagerName()
{
    xcb_connection_t* connection = x11Connection();
    if (!connection) return {};
    const QByteArray check =
        windowProperty(connection, rootWindow(connection), atomNamed(connection, "_NET_SUPPORTING_WM_CHECK"),
                       XCB_ATOM_WINDOW);
    if (check.size() != sizeof(xcb_window_t)) return {};
    return windowProperty(connection, *reinterpret_cast<const xcb_window_t*>(check.constData()),
                          atomNamed(connection, "_NET_WM_NAME"), atomNamed(connection, "UTF8_STRING"));
}

bool windowManagerSupports(const char* atom)
{
    xcb_connection_t* connection = x11Connection();
    if (!connection) return false;
    const xcb_atom_t wanted = atomNamed(connection, atom);
    const QByteArray supported = windowProperty(connection, rootWindow(connection),
                                                atomNamed(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
    const auto* first = reinterpret_cast<const xcb_atom_t*>(supported.constData());
    const auto* last = first + supported.size() / sizeof(xcb_atom_t);
    return wanted != XCB_ATOM_NONE && std::find(first, last, wanted) != last;
}

void setTransientFor(QWidget& window, const QWidget* owner)
{
    xcb_connection_t* connection = x11Connection();
    if (!connection || !window.internalWinId()) return;
    const auto id = xcb_window_t(window.internalWinId());
    xcb_window_t target = owner ? xcb_window_t(owner->internalWinId()) : xcb_window_t(XCB_WINDOW_NONE);
    // Without an owner, the application's leader window, as Qt names for its dialogs: a window that
    // is not on the screen, so it stands above none. Without any hint, a window typed a dialog or a
    // toolbar would stand above every window of the application, for some window managers.
    if (!owner) {
        const QByteArray leader =
            windowProperty(connection, id, atomNamed(connection, "WM_CLIENT_LEADER"), XCB_ATOM_WINDOW);
        if (leader.size() == sizeof(xcb_window_t))
            target = *reinterpret_cast<const xcb_window_t*>(leader.constData());
    }
    if (target != XCB_WINDOW_NONE)
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW,
                            32, 1, &target);
    else
        xcb_delete_property(connection, id, XCB_ATOM_WM_TRANSIENT_FOR);
    xcb_flush(connection);
}
