#pragma once

#include <QList>
#include <QPointer>
#include <memory>

class QObject;
class QWidget;
class TForm;

// While a window is shown modally (a form, a platform dialog or the error box), every other
// window of the shell that is visible takes no input and the desktop gives up its always-on-top
// place. The modal window cannot stay minimised. Leaving the scope enables the others again, each
// with the focus on the control that had it, and gives the activation back.
class ModalScope {
public:
    explicit ModalScope(QWidget* modalWindow);
    ~ModalScope() { end(); }
    // Enables the others and gives the activation back now; once only.
    void end();
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

private:
    struct Disabled {
        QPointer<TForm> form;
        QPointer<QWidget> focus; // disabling a window takes the focus from its control
    };
    QList<Disabled> disabled_;
    QPointer<QWidget> active_;
    std::unique_ptr<QObject> minimiseRefusal_;
    bool ended_ = false;
};
