#include "platform/dialogs/open_dialog.h"

#include "platform/app/guard.h"
#include "platform/dialogs/drive_file_dialog.h"

bool OpenDialog::Execute() noexcept
{
    bool confirmed = false;
    guarded([&] {
        DriveFileDialog dialog(fileName_);
        const std::optional<QString> chosen = dialog.choose();
        if (!chosen) return;
        fileName_ = *chosen;
        confirmed = true;
    });
    return confirmed;
}
