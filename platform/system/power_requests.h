#pragma once

// Asks the login manager on the system bus ($DBUS_SYSTEM_BUS_ADDRESS) to turn the computer off or
// to restart it, without interactive authorisation. The request is sent by a program of its own
// (dbus-send), started detached: the call returns at once, never waits for the bus or for a reply,
// and a refusal, a missing bus or a missing dbus-send goes unseen. A sender still waiting on a hung
// bus is ended after kOwnWorkSeconds.
void requestPowerOff();
void requestReboot();
