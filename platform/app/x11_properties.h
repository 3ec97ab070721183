#pragma once

#include <QByteArray>
#include <array>
#include <xcb/xcb.h>

class QWidget;

// The shell's own connection to the X server, Qt's; null off X11.
xcb_connection_t* x11Connection();
xcb_window_t rootWindow(xcb_connection_t* connection);
xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name);
// A property's value as bytes; empty when the window or the property is missing.
QByteArray windowProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name,
                          xcb_atom_t type);

// Sends the window manager a request about a window (a client message to the root window), and
// flushes it.
void askWindowManager(xcb_connection_t* connection, xcb_window_t window, const char* request,
                      std::array<uint32_t, 5> data);

// Qt sends a window request to the X server only with the next request it flushes, which may come
// a second later, after the window manager has acted on what came before.
void flushWindowRequests();

// A window's one window-id or cardinal value; none (0) when it has none.
uint32_t windowValue(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name, xcb_atom_t type);

// Tells the window manager that a shown top-level window belongs above another one, which it then
// keeps below it (the standard transient-for hint), or, without one, above none of the
// application's windows: a plain window then names none, one of a kind that belongs to others the
// application's leader window. Where the window manager needs it, a plain window's kind follows. Qt writes
// the hint anew at each showing, so this is called after it.
void setTransientFor(QWidget& window, const QWidget* owner);

// The window the window manager has made active, whoever's it is; none without one.
xcb_window_t activeWindowOnTheScreen();
// Asks the window manager to put a shown window right above or below another one, or with none on
// top of or under all others of its kind, as a pager does (_NET_RESTACK_WINDOW); where it does not
// take that request, the window itself is raised or lowered.
void restack(QWidget& window, xcb_window_t sibling, bool above);

// The time of the user's last action in the shell's active window, as Qt keeps it there; none when
// the shell is not active.
uint32_t userTimeInTheShell(xcb_connection_t* connection);

// Asks the window manager to activate a window on the user's behalf, as a taskbar does
// (_NET_ACTIVE_WINDOW from a pager, stamped with the time of the user's action), which
// focus-stealing prevention leaves alone.
void activateOnUsersBehalf(xcb_window_t window, uint32_t userTime);
