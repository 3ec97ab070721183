#include "platform/dialogs/picture_dialog.h"

#include "platform/dialogs/drive_file_dialog.h"
#include "platform/dialogs/picture_preview.h"

#include <QComboBox>
#include <QGridLayout>

namespace {

struct PictureType {
    QString description;
    QString extension;
};

// "All" first, then one entry a type: "Bitmaps (*.bmp)", the patterns separated by `separator`.
QStringList pictureFilters(QChar separator)
{
    const QList<PictureType> types = {
        {QStringLiteral("JPEG Image File"), QStringLiteral("jpg")},
        {QStringLiteral("JPEG Image File"), QStringLiteral("jpeg")},
        {QStringLiteral("Bitmaps"), QStringLiteral("bmp")},
        {QStringLiteral("Icons"), QStringLiteral("ico")},
        {QStringLiteral("Enhanced Metafiles"), QStringLiteral("emf")},
        {QStringLiteral("Metafiles"), QStringLiteral("wmf")},
    };
    const auto entry = [separator](const QString& description, const QStringList& patterns) {
        return description + QStringLiteral(" (") + patterns.join(separator) + u')';
    };
    QStringList all;
    QStringList filters;
    for (const PictureType& type : types) {
        const QString pattern = QStringLiteral("*.") + type.extension;
        all << pattern;
        filters << entry(type.description, {pattern});
    }
    filters.prepend(entry(QStringLiteral("All"), all));
    return filters;
}

// The list shows the patterns separated by semicolons, "All (*.jpg;*.jpeg;...)". Qt splits the
// patterns of the entries it is given at blanks alone, so it is given them so.
void setPictureTypes(QFileDialog& dialog)
{
    dialog.setNameFilters(pictureFilters(u' '));
    auto* list = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    if (!list) return;
    const QStringList shown = pictureFilters(u';');
    for (int i = 0; i < shown.size() && i < list->count(); ++i)
        list->setItemText(i, shown[i]);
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
        setPictureTypes(dialog);
        addPreview(dialog);
    });
}
