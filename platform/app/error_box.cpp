#include "platform/app/error_box.h"

#include "platform/app/application.h"
#include "platform/app/close_box_only.h"
#include "platform/app/error_text.h"
#include "platform/app/modal_scope.h"

#include <QMessageBox>

void showErrorBox(const QString& message)
{
    // Nobody is left to read it once the shell is ending.
    if (!Application || Application->Terminated()) return;
    QMessageBox box(QMessageBox::Critical, Application->Title, errorBoxText(message), QMessageBox::Ok);
    box.setObjectName(QStringLiteral("ErrorBox"));
    offerOnlyTheCloseBox(box);
    ModalScope scope(&box);
    box.exec();
}
