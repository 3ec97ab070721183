#pragma once

// The desktop's own panels and task bars (X windows typed _NET_WM_WINDOW_TYPE_DOCK), hidden while
// the shell runs. Each call works on a connection of its own to $DISPLAY, and a hide or show is
// done on the server when it returns; with no display or no dock they do nothing, quietly.
// Override-redirect windows are never touched: a window manager may keep one typed dock itself.

#include <cstdint>
#include <vector>

// The docks as one look-up found them: a hide and a show made with it act on those windows.
struct Taskbar {
    std::vector<uint32_t> shown;  // mapped, so a hide withdraws them
    std::vector<uint32_t> hidden; // unmapped top-level docks, those this process hid among them
};

// Empty with no display or no dock.
Taskbar findTaskbar();

// Unmaps the docks the look-up found mapped and tells the window manager they are withdrawn; the
// ids are remembered.
void hideTaskbar(const Taskbar& taskbar);
// Maps again the docks the look-up found unmapped: those this process hid, and any other (one
// hidden by an earlier run of the shell that did not get to show it again, for instance).
void showTaskbar(const Taskbar& taskbar);
// Maps again what this process hid and nobody has shown since, and nothing else.
void showWhatWasHidden();

// Hears every change of the docks this process keeps hidden (those it hid, less those its own
// look-ups found shown again or gone), in order, each once it is done on the server.
using HiddenDocksListener = void (*)(const std::vector<uint32_t>& hidden);
void setHiddenDocksListener(HiddenDocksListener listener);

inline void hideTaskbar()
{
    hideTaskbar(findTaskbar());
}
inline void showTaskbar()
{
    showTaskbar(findTaskbar());
}
