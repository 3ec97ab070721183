/*
 * Runs the shared drive file dialog with nothing added to it.
 */
#include "platform/dialogs/open_dialog.h"

#include "platform/dialogs/drive_file_dialog.h"

bool OpenDialog::Execute() noexcept
{
    return confirmFileName(fileName_, [](DriveFileDialog&) {});
}
