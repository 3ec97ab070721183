/*
 * Answers questions about the window manager from the properties it leaves on the X server.
 * checkWindow finds its own window, on which both the running test and the name rest, and the last
 * three functions only compare that name. Nothing is kept here between calls, so each answer is
 * worked out anew. Without X11 or a window manager the name is empty and those three return false.
 */
#include "platform/app/window_manager.h"

#include "platform/app/x11_properties.h"

#include <QWidget>
#include <algorithm>

namespace {

// The window the window manager names as its own, when it is there; none without one.
xcb_window_t checkWindow(xcb_connection_t* connection)
{
    const xcb_atom_t check = atomNamed(connection, "_NET_SUPPORTING_WM_CHECK");
    const xcb_window_t named = windowValue(connection, rootWindow(connection), check, XCB_ATOM_WINDOW);
    // One that ended leaves its name on the root window, naming a window that is gone.
    return named && windowValue(connection, named, check, XCB_ATOM_WINDOW) == named
               ? named
               : xcb_window_t(XCB_WINDOW_NONE);
}

} // namespace

QByteArray windowManagerName()
{
    xcb_connection_t* connection = x11Connection();
    const xcb_window_t check = connection ? checkWindow(connection) : xcb_window_t(XCB_WINDOW_NONE);
    if (!check) return {};
    return windowProperty(connection, check, atomNamed(connection, "_NET_WM_NAME"),
                          atomNamed(connection, "UTF8_STRING"));
}

bool windowManagerRuns()
{
    xcb_connection_t* connection = x11Connection();
    return connection && checkWindow(connection);
}

bool managedByWindowManager(const QWidget& window)
{
    const Qt::WindowType type = window.windowType();
    return window.isWindow() && type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop &&
           !(window.windowFlags() & Qt::X11BypassWindowManagerHint);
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
    // An atom that could not be had is refused first, since a zero in the list would otherwise
    // match it. With an empty list, first equals last and the answer is false.
    return wanted != XCB_ATOM_NONE && std::find(first, last, wanted) != last;
}

bool closeBoxOnlyAsToolbar()
{
    return windowManagerName() == "Openbox";
}

bool aboveStateLowersFullScreen()
{
    return windowManagerName().startsWith("IceWM");
}

bool ownerLayerOnlyForDialogs()
{
    const QByteArray name = windowManagerName();
    // The prefix also takes longer names, such as Metacity (Marco), while the other two must match
    // in full.
    return name.startsWith("Metacity") || name == "Mutter" || name == "GNOME Shell";
}
