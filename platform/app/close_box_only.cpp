#include "platform/app/close_box_only.h"

#include <QGuiApplication>
#include <QWidget>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace {

xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, uint16_t(strlen(name)), name),
                              nullptr),
        &free);
    return reply ? reply->atom : XCB_ATOM_NONE;
}

// A property's value as bytes; empty when the window or the property is missing.
QByteArray property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
{
    if (name == XCB_ATOM_NONE || type == XCB_ATOM_NONE) return {};
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, name, type, 0, 256),
                               nullptr),
        &free);
    if (!reply) return {};
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()));
}

// The name the running window manager gives itself; empty off X11 or without one.
QByteArray windowManagerName()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return {};
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const QByteArray check =
        property(connection, root, atomNamed(connection, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
    if (check.size() != sizeof(xcb_window_t)) return {};
    return property(connection, *reinterpret_cast<const xcb_window_t*>(check.constData()),
                    atomNamed(connection, "_NET_WM_NAME"), atomNamed(connection, "UTF8_STRING"));
}

} // namespace

void offerOnlyTheCloseBox(QWidget& window)
{
    // The Motif hints Qt writes for these windows already leave out minimise and maximise, and
    // window managers keep to them; openbox offers both whatever those hints say and holds them
    // back only for the kinds of window it never minimises. A toolbar is such a kind, and its
    // frame keeps the title bar with the close box; the designed type follows it. Other window
    // managers are not given it: some draw a toolbar with no frame at all. Qt writes the type
    // when the attribute is set on a window that exists already.
    if (windowManagerName() != "Openbox") return;
    window.winId();
    window.setAttribute(Qt::WA_X11NetWmWindowTypeToolBar);
}
