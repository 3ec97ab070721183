#pragma once

// The desktop's own panels and task bars (X windows typed _NET_WM_WINDOW_TYPE_DOCK), hidden while
// the shell runs. Both calls work on a connection of their own to $DISPLAY and are done on the
// server when they return; with no display or no dock they do nothing, quietly.
// Override-redirect windows are never touched: a window manager may keep one typed dock itself.

// Unmaps every mapped dock and tells the window manager it is withdrawn; the ids are remembered.
void hideTaskbar();

// Maps again the docks this process hid, and any other unmapped top-level dock (one hidden by an
// earlier run of the shell that did not get to show it again, for instance).
void showTaskbar();
