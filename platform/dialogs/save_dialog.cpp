/*
 * Hands confirmFileName the stored name and a callback that sets the dialog up for saving.
 */
#include "platform/dialogs/save_dialog.h"

#include "platform/dialogs/drive_file_dialog.h"

bool SaveDialog::Execute() noexcept
{
    return confirmFileName(fileName_, [](DriveFileDialog& dialog) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    });
}
