#pragma once

#include <QByteArray>

class QWidget;

// The window manager the shell runs under, as far as the shell needs to know it. The shell keeps to
// the standard hints (EWMH, ICCCM); what one window manager does otherwise, and what the shell does
// about it, is told here alone, by the name the window manager gives itself.

// The name the running window manager gives itself; empty off X11 or without one.
QByteArray windowManagerName();
// Whether a window manager runs: the window it names on the root window (_NET_SUPPORTING_WM_CHECK)
// is there and names itself. Without one, the shell gives the focus and stacks its windows itself.
bool windowManagerRuns();
// Whether a window of the shell is one a window manager stacks and focuses: a top-level window, not
// a menu, a tip or one that bypasses it.
bool managedByWindowManager(const QWidget& window);
// Whether the running window manager lists the atom among those it supports.
bool windowManagerSupports(const char* atom);

// Openbox offers minimise and maximise whatever the Motif hints say, and withholds them only from
// the kinds of window it never minimises, such as a toolbar, whose frame keeps its title bar and
// close box; others draw some of those kinds with no frame at all.
bool closeBoxOnlyAsToolbar();

// IceWM takes the "above" state as a layer of its own, below its task bar, which then outranks the
// layer it raises an active full-screen window to: such a window covers the others and the task
// bar there only without that state.
bool aboveStateLowersFullScreen();

// Metacity and the window managers made from it (marco, mutter) keep a window above its owner only
// in the owner's layer, and raise to the layer of an active full-screen owner only the windows of a
// dialog's kind: there the shell's plain windows are dialogs while they name the desktop as their
// owner, and normal windows again, which those window managers read anew, once they name none, for
// a dialog naming no owner stands above every window of the shell.
bool ownerLayerOnlyForDialogs();
