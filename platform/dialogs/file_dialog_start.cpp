/*
 * Chooses where a file dialog opens by climbing from the last confirmed file's folder until one
 * resolves to an existing directory.
 */
#include "platform/dialogs/file_dialog_start.h"

#include "platform/system/drives.h"

#include <QFileInfo>

FileDialogStart fileDialogStart(const DriveMap& drives, const QString& lastConfirmed)
{
    const QString current = drives.resolve(drives.currentDirectory()).value_or(QString());
    if (lastConfirmed.isEmpty()) return {current, {}};

    const qsizetype cut = lastConfirmed.lastIndexOf(u'\\');
    const QString own = lastConfirmed.left(cut);
    for (QString folder = own;;) {
        // With its backslash, so that "C:" is the root and not C's current folder.
        const std::optional<QString> found = drives.resolve(folder + u'\\');
        // With "C:\a\b\x.bmp" and b gone, "C:\a\b\" fails and "C:\a\" is returned with the whole
        // path as name; had b been there, the name would be "x.bmp".
        if (found && QFileInfo(*found).isDir())
            return {*found, folder == own ? lastConfirmed.mid(cut + 1) : lastConfirmed};
        const qsizetype up = folder.lastIndexOf(u'\\');
        if (up < 0) break;
        folder = folder.left(up);
    }
    return {current, lastConfirmed};
}
