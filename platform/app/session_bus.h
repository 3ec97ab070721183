#pragma once

// Starts connecting to the session bus on a thread of its own. The first control that has a
// name makes the accessibility support ask that bus, and waits for it (or for the attempt to
// start one) on the user-interface thread; begun here, the wait overlaps building the windows.
void connectSessionBusMeanwhile();
