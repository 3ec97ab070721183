#include "platform/app/error_box.h"

#include "platform/app/application.h"
#include "platform/app/close_box_only.h"
#include "platform/app/error_text.h"
#include "platform/app/modal_scope.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>

namespace {

// Ctrl+C puts the box on the clipboard as text, caption, message and button between rules, so a
// user can pass the message on.
void copyOnCtrlC(QMessageBox& box)
{
    auto* copy = new QShortcut(QKeySequence::Copy, &box);
    QObject::connect(copy, &QShortcut::activated, &box, [&box] {
        const QString rule = QStringLiteral("---------------------------\n");
        const QString button = box.button(QMessageBox::Ok)->text().remove(u'&');
        QGuiApplication::clipboard()->setText(rule + box.windowTitle() + u'\n' + rule + box.text() + u'\n' +
                                              rule + button + u'\n' + rule);
    });
}

} // namespace

void showErrorBox(const QString& message)
{
    // Nobody is left to read it once the shell is ending.
    if (!Application || Application->Terminated()) return;
    QMessageBox box(QMessageBox::Critical, Application->Title, errorBoxText(message), QMessageBox::Ok);
    box.setObjectName(QStringLiteral("ErrorBox"));
    copyOnCtrlC(box);
    offerOnlyTheCloseBox(box);
    ModalScope scope(&box);
    box.exec();
}
