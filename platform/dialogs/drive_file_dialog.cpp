#include "platform/dialogs/drive_file_dialog.h"

#include "platform/app/guard.h"
#include "platform/dialogs/drive_places.h"
#include "platform/dialogs/file_dialog_fit.h"
#include "platform/dialogs/file_dialog_start.h"
#include "platform/dialogs/modal_run.h"
#include "platform/dialogs/typed_name.h"
#include "platform/system/drives.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QShowEvent>

DriveFileDialog::DriveFileDialog(QString lastConfirmed) : lastConfirmed_(std::move(lastConfirmed))
{
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptOpen);
    // Qt would judge typed names as Linux paths: they are judged here, in accept().
    setFileMode(QFileDialog::AnyFile);
    // Drives ignore case, so the file types do too, whatever the platform's default.
    setFilter(filter() & ~QDir::CaseSensitive);
    presentDrives(*this);
}

std::optional<QString> DriveFileDialog::choose()
{
    const DriveMap& drives = DriveMap::instance();
    const FileDialogStart start = fileDialogStart(drives, lastConfirmed_);
    if (!start.folder.isEmpty()) setDirectory(start.folder);
    if (!start.name.isEmpty()) preset(start.name);
    typedFile_.reset();
    if (!execModal(*this)) return std::nullopt;
    if (typedFile_) return typedFile_;
    // Through "Z:" every file lies on a drive; without it one outside them all is refused.
    return drives.windowsPath(selectedFiles().value(0));
}

void DriveFileDialog::preset(const QString& name)
{
    selectFile(name);
    // The file selected becomes the current one too, so what follows the current file (a preview)
    // shows it.
    auto* list = findChild<QListView*>(QStringLiteral("listView"));
    if (!list) return;
    const QModelIndexList selected = list->selectionModel()->selectedRows();
    if (!selected.isEmpty())
        list->selectionModel()->setCurrentIndex(selected.first(), QItemSelectionModel::NoUpdate);
}

void DriveFileDialog::accept()
{
    auto* nameField = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const std::optional<QString> typed = typedName(nameField ? nameField->text() : QString());
    if (!typed || typed->isEmpty()) return;
    const DriveMap& drives = DriveMap::instance();
    const std::optional<QString> shown = drives.windowsPath(directory().absolutePath());
    if (!shown) return;
    const QString named = drives.windowsPathIn(*shown, *typed);
    if (const std::optional<QString> folder = drives.resolve(named); folder && QFileInfo(*folder).isDir()) {
        setDirectory(*folder);
        nameField->clear();
        return;
    }
    typedFile_ = named;
    QDialog::accept();
}

void DriveFileDialog::showEvent(QShowEvent* event)
{
    // Widened before the dialog is placed, so that it is placed at its new width.
    if (!event->spontaneous()) fitToItsTexts(*this);
    QFileDialog::showEvent(event);
}

bool confirmFileName(QString& fileName, const std::function<void(DriveFileDialog&)>& setUp) noexcept
{
    bool confirmed = false;
    guarded([&] {
        DriveFileDialog dialog(fileName);
        setUp(dialog);
        const std::optional<QString> chosen = dialog.choose();
        if (!chosen) return;
        fileName = *chosen;
        confirmed = true;
    });
    return confirmed;
}
