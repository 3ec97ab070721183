#include "platform/dialogs/modal_run.h"

#include "platform/app/application.h"
#include "platform/app/modal_scope.h"

#include <QDialog>

bool execModal(QDialog& dialog)
{
    if (Application->Terminated()) return false;
    ModalScope scope(&dialog);
    return dialog.exec() == QDialog::Accepted;
}
