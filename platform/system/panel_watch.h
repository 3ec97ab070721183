#pragma once

// The panels the shell hides come back however it ends. A program of our own, the panel watcher,
// is started at the first hide, in a session of its own (so the signals of the shell's terminal
// never reach it), holding one end of a socket whose other end only the shell holds. It hears
// every change of what the shell keeps hidden, and once that socket closes, the shell gone however
// it died, it maps those docks again: those that stayed unmapped since the shell hid them, still
// exist and are still docks. A panel shown again by anyone since, or closed by its own program, is
// not the shell's to bring back. Called on the shell's user-interface thread.

// From now on the docks this process hides are watched over.
void watchHiddenPanels();

// Shows again what the shell keeps hidden, before it ends: asks the watcher and waits for it, a
// moment at most, or shows them itself where there is no watcher. Nothing is watched after it.
void bringHiddenPanelsBack();

// For the end of an orderly close, whose exit companion shows the panels: what is hidden now stays
// as it is, and the watcher ends with this process without touching it.
void leaveHiddenPanelsAsTheyAre();
