#pragma once

#include <QByteArray>
#include <xcb/xcb.h>

class QWidget;

// The shell's own connection to the X server, Qt's; null off X11.
xcb_connection_t* x11Connection();
xcb_window_t rootWindow(xcb_connection_t* connection);
xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name);
// A property's value as bytes; empty when the window or the property is missing.
QByteArray windowProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name,
                          xcb_atom_t type);

// Qt sends a window request to the X server only with the next request it flushes, which may come
// a second later, after the window manager has acted on what came before.
void flushWindowRequests();

// The name the running window manager gives itself; empty off X11 or without one.
QByteArray windowManagerName();
// Whether the running window manager lists the atom among those it supports.
bool windowManagerSupports(const char* atom);

// Tells the window manager that a shown top-level window belongs above another one, which it then
// keeps below it (the standard transient-for hint), or, without one, above none of the
// application's windows. Qt writes the hint anew at each showing, so this is called after it.
void setTransientFor(QWidget& window, const QWidget* owner);
