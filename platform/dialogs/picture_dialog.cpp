/*
 * Runs the shared file dialog with picture filters and a preview pane added. confirmFileName()
 * applies these after building the dialog and before choose() presets the last confirmed file, so
 * the pane is already connected when that file becomes the current one.
 */
#include "platform/dialogs/picture_dialog.h"

#include "platform/dialogs/drive_file_dialog.h"
#include "platform/dialogs/picture_preview.h"

#include <QGridLayout>

namespace {

struct PictureType {
    QString description;
    QString extension;
};

// "All" first, then one entry a type: "Bitmaps (*.bmp)".
QStringList pictureFilters()
{
    const QList<PictureType> types = {
        {QStringLiteral("JPEG Image File"), QStringLiteral("jpg")},
        {QStringLiteral("JPEG Image File"), QStringLiteral("jpeg")},
        {QStringLiteral("Bitmaps"), QStringLiteral("bmp")},
        {QStringLiteral("Icons"), QStringLiteral("ico")},
        {QStringLiteral("Enhanced Metafiles"), QStringLiteral("emf")},
        {QStringLiteral("Metafiles"), QStringLiteral("wmf")},
    };
    const auto entry = [](const QString& description, const QStringList& patterns) {
        return description + QStringLiteral(" (") + patterns.join(u' ') + u')';
    };
    QStringList all;
    QStringList filters;
    for (const PictureType& type : types) {
        const QString pattern = QStringLiteral("*.") + type.extension;
        all << pattern;
        filters << entry(type.description, {pattern});
    }
    // Added last because its pattern list is complete only after the loop, and put first because
    // the dialog starts on its first filter: "All (*.jpg *.jpeg *.bmp *.ico *.emf *.wmf)".
    filters.prepend(entry(QStringLiteral("All"), all));
    return filters;
}

// The picture pane goes in a column of its own beside the dialog's controls.
void addPreview(QFileDialog& dialog)
{
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    // Without a grid layout the dialog still runs, just with no preview.
    if (!grid) return;
    auto* preview = new PicturePreview;
    // columnCount() is the index just past the last column, and the row span gives the pane the
    // grid's full height. Adding it to the layout also makes the dialog its owner.
    grid->addWidget(preview, 0, grid->columnCount(), grid->rowCount(), 1);
    QObject::connect(&dialog, &QFileDialog::currentChanged, preview, &PicturePreview::showFile);
}

} // namespace

bool PictureDialog::Execute() noexcept
{
    return confirmFileName(fileName_, [](DriveFileDialog& dialog) {
        dialog.setNameFilters(pictureFilters());
        addPreview(dialog);
    });
}
