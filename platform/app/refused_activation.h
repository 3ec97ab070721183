#pragma once

#include <QAbstractNativeEventFilter>
#include <xcb/xcb.h>

// A window manager's focus-stealing prevention is meant for other programs, yet one may take a
// window the shell shows over its own active window for such a program: fluxbox does when it reads
// the window's owner before the shell has named it, which Qt lets the shell do only once the window
// is mapped. It then marks the window as demanding attention and leaves it below. Refused that way
// while the user works in the shell, a window of the shell is activated on the user's behalf, as a
// taskbar does.
class RefusedActivation : public QAbstractNativeEventFilter {
public:
    RefusedActivation();
    ~RefusedActivation() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    xcb_connection_t* connection_ = nullptr;
    xcb_atom_t stateAtom_ = XCB_ATOM_NONE;
};
