#include "platform/dialogs/colour_dialog.h"

#include "platform/app/guard.h"
#include "platform/dialogs/modal_run.h"

#include <QColorDialog>

bool ColourDialog::Execute() noexcept
{
    bool confirmed = false;
    guarded([&] {
        QColorDialog dialog;
        dialog.setOption(QColorDialog::DontUseNativeDialog);
        dialog.setCurrentColor(colour_);
        confirmed = execModal(dialog);
        if (confirmed) colour_ = dialog.currentColor();
    });
    return confirmed;
}
