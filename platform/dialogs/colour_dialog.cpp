#include "platform/dialogs/colour_dialog.h"

#include "platform/app/guard.h"
#include "platform/dialogs/modal_run.h"

#include <QColorDialog>

bool ColourDialog::Execute() noexcept
{
    bool confirmed = false;
    guarded([&] {
        // The platform keeps one set of custom colours for every dialog: each dialog puts its own there.
        for (int i = 0; i < QColorDialog::customCount(); ++i)
            QColorDialog::setCustomColor(i, customColours_.value(i, Qt::white));
        QColorDialog dialog;
        dialog.setOption(QColorDialog::DontUseNativeDialog);
        dialog.setCurrentColor(colour_);
        confirmed = execModal(dialog);
        if (!confirmed) return;
        colour_ = dialog.currentColor();
        customColours_.clear();
        for (int i = 0; i < QColorDialog::customCount(); ++i)
            customColours_ << QColorDialog::customColor(i);
    });
    return confirmed;
}
