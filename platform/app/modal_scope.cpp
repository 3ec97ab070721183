#include "platform/app/modal_scope.h"

#include "platform/app/application.h"
#include "platform/app/form.h"

#include <QApplication>

ModalScope::ModalScope(QWidget* modalWindow) : active_(QApplication::activeWindow())
{
    for (TForm* form : Application->Forms()) {
        if (form != modalWindow && form->isVisible() && form->isEnabled()) {
            form->setEnabled(false);
            disabled_.append(form);
        }
    }
    Application->pushModal(modalWindow);
    Application->updateStayOnTop();
}

ModalScope::~ModalScope()
{
    Application->popModal();
    for (const QPointer<TForm>& form : disabled_)
        if (form) form->setEnabled(true);
    Application->updateStayOnTop();
    Application->raiseModalWindows();
    if (active_ && active_->isVisible()) active_->activateWindow();
}
