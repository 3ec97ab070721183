#pragma once

#include <QObject>

// With no window manager, nothing gives the focus to a window the user clicks, nor passes it on
// when the window that had it goes: the shell does both for its own windows. A click in a window
// of the shell that does not have the focus brings it to the front and activates it (one disabled by
// a modal showing brings the modal windows back instead); the active window hidden, the topmost
// window of the shell still shown takes its place.
class FocusWithoutWindowManager : public QObject {
public:
    explicit FocusWithoutWindowManager(QObject* application);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
