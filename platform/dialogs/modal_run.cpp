#include "platform/dialogs/modal_run.h"

#include "platform/app/application.h"
#include "platform/app/close_box_only.h"
#include "platform/app/modal_scope.h"

#include <QDialog>

bool execModal(QDialog& dialog)
{
    if (Application->Terminated()) return false;
    // Minimising a modal dialog would leave the shell disabled with nothing to come back to.
    offerOnlyTheCloseBox(dialog);
    ModalScope scope(&dialog);
    return dialog.exec() == QDialog::Accepted;
}
