#include "platform/app/modal_scope.h"

#include "platform/app/application.h"
#include "platform/app/form.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

namespace {

// Minimised all the same (a window manager's key), a modal window would leave the shell
// disabled with nothing to click, so it comes straight back.
class MinimiseRefusal : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The restore waits for the next turn of the event loop; with the filter as its context,
        // it is dropped once the scope has ended.
        if (event->type() == QEvent::WindowStateChange && static_cast<QWidget*>(watched)->isMinimized())
            QTimer::singleShot(0, this, [] { Application->bringBackModalWindows(); });
        return false;
    }
};

// The window the user works in. Qt learns of a change of activation from the window manager a
// moment later, so a window just hidden may still be named; the shell's focused window is then the
// one the activation is on its way back to.
QWidget* activeOrFocusedWindow()
{
    QWidget* active = QApplication::activeWindow();
    return active && active->isVisible() ? active : Application->FocusedForm();
}

} // namespace

ModalScope::ModalScope(QWidget* modalWindow)
    : active_(activeOrFocusedWindow()), minimiseRefusal_(std::make_unique<MinimiseRefusal>())
{
    for (TForm* form : Application->Forms()) {
        if (form != modalWindow && form->isVisible() && form->isEnabled()) {
            disabled_.append({form, form->focusWidget()});
            form->setEnabled(false);
        }
    }
    Application->pushModal(modalWindow);
    Application->updateStayOnTop();
    modalWindow->installEventFilter(minimiseRefusal_.get());
}

void ModalScope::end()
{
    if (ended_) return;
    ended_ = true;
    minimiseRefusal_.reset();
    Application->popModal();
    for (const Disabled& d : disabled_) {
        if (!d.form) continue;
        d.form->setEnabled(true);
        if (d.focus && d.focus->window() == d.form && d.focus->isVisible()) d.focus->setFocus();
    }
    const bool giveBack = active_ && active_->isVisible();
    // Always on top again at once when the activation goes back to it.
    Application->updateStayOnTop(giveBack ? active_.data() : TApplication::activeWindow());
    if (giveBack)
        Application->activateAboveModalWindows(*active_);
    else
        Application->raiseModalWindows();
}
