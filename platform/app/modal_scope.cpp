/*
 * Disables the shell's other usable forms while one window is modal, then undoes it. The
 * constructor records each form it disables with its focused control, registers the window with
 * Application and watches it for being minimised; end() reverses this, at the latest from the
 * destructor.
 */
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

} // namespace

ModalScope::ModalScope(QWidget* modalWindow)
    : active_(QApplication::activeWindow()), minimiseRefusal_(std::make_unique<MinimiseRefusal>())
{
    for (TForm* form : Application->Forms()) {
        // A form that is already disabled, as by an outer modal scope, is not recorded, so ending
        // this scope leaves it disabled.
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
    Application->updateStayOnTop();
    if (active_ && active_->isVisible())
        Application->activateAboveModalWindows(*active_);
    else
        Application->raiseModalWindows();
}
