#pragma once

#include <QObject>

// Alt+F4 closes the window it is pressed in, as the platform's own windows do: a form as its close
// box does, a dialog as its cancel does. A window manager that binds the key takes it before any
// window sees it, so this acts only where none does (no window manager at all, or one without
// that key).
class CloseKey : public QObject {
public:
    explicit CloseKey(QObject* application);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
