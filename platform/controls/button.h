#pragma once

#include <QPushButton>
#include <functional>

// A push button. "&" marks its accelerator, pressed with Alt; Space, Enter and Return press it
// while it has the focus. It is never a window's default or cancel button, so Enter elsewhere and
// Esc do not press it. OnClick runs through the handler guard.
class TButton : public QPushButton {
    Q_OBJECT
public:
    TButton(QWidget* parent, const QRect& bounds, const QString& caption);

    std::function<void()> OnClick;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
};
