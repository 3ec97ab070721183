/*
 * Lists the files of the drive map's current folder that match the given types. Rows show one form
 * of each name while names_ keeps the other, in the same order, so FileName() can build a path
 * from the selected row.
 */
#include "platform/controls/file_list_box.h"

#include "platform/system/drives.h"

TFileListBox::TFileListBox(QWidget* parent, const QRect& bounds, const FileTypes& shown, int rowHeight)
    : TRowList(parent, bounds, rowHeight), shown_(shown), folder_(DriveMap::instance().currentDirectory())
{
    read();
}

void TFileListBox::setDirectory(const QString& windowsPath)
{
    DriveMap& drives = DriveMap::instance();
    drives.setCurrentDirectory(windowsPath);
    folder_ = drives.currentDirectory();
    read();
}

void TFileListBox::setDrive(QChar letter)
{
    if (letter.toLower() == Drive()) return;
    setDirectory(DriveMap::instance().currentFolderOn(letter));
}

QString TFileListBox::FileName() const
{
    const int row = ItemIndex();
    if (row < 0) return {};
    // Only a drive's root already ends in a backslash.
    return folder_ + (folder_.endsWith(u'\\') ? QString() : QStringLiteral("\\")) + names_[row];
}

void TFileListBox::read()
{
    const std::optional<QString> folder = DriveMap::instance().resolve(folder_);
    // A path of three characters, such as "c:\", is a drive's root.
    ListRows rows = folder ? fileRows(*folder, shown_, folder_.size() == 3) : ListRows();
    names_ = std::move(rows.names);
    setRows(rows.shown);
}
