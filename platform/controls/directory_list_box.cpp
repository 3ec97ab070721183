/*
 * Shows one folder as a list of rows: the root, the chain of parents, the folder itself, then its
 * sub-folders. Entering a row turns it into a Windows path and passes it to setDirectory(), which
 * moves the drive map's current directory and rebuilds the rows through read().
 */
#include "platform/controls/directory_list_box.h"

#include "platform/app/guard.h"
#include "platform/system/disk_names.h"
#include "platform/system/drives.h"
#include "platform/system/folder_listing.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {

// Each level of the chain stands in this much further, sub-folders one level below the current.
constexpr int kIndentPerLevel = 8;

} // namespace

TDirectoryListBox::TDirectoryListBox(QWidget* parent, const QRect& bounds, int rowHeight)
    : TRowList(parent, bounds, rowHeight), folder_(DriveMap::instance().currentDirectory())
{
    read();
}

void TDirectoryListBox::setDirectory(const QString& windowsPath)
{
    DriveMap& drives = DriveMap::instance();
    // This comes first because a failure here must leave before folder_ or the rows change.
    drives.setCurrentDirectory(windowsPath);
    const QString before = folder_;
    folder_ = drives.currentDirectory();
    read();
    if (folder_ != before && OnChange) OnChange();
}

void TDirectoryListBox::setDrive(QChar letter)
{
    if (letter.toLower() == Drive()) return;
    setDirectory(DriveMap::instance().currentFolderOn(letter));
}

int TDirectoryListBox::rowIndent(int row) const
{
    // With a chain of two, rows 0, 1 and 2 stand in by 0, 8 and 16 pixels, and each sub-folder by
    // 24.
    return kIndentPerLevel * std::min<int>(row, chain_.size() + 1);
}

void TDirectoryListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex row = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && row.isValid())
        enterRow(row.row());
    else
        TRowList::mouseDoubleClickEvent(event);
}

void TDirectoryListBox::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && ItemIndex() >= 0) {
        enterRow(ItemIndex());
        return;
    }
    TRowList::keyPressEvent(event);
}

void TDirectoryListBox::read()
{
    // The first three characters are the root, so "c:\a\b" gives the chain a, b, and "c:\" gives
    // an empty one.
    chain_ = folder_.mid(3).split(u'\\', Qt::SkipEmptyParts);
    const std::optional<QString> folder = DriveMap::instance().resolve(folder_);
    folders_ = folder ? folderRows(*folder).names : QStringList();
    QStringList shown{folder_.left(3)};
    for (const QString& name : chain_ + folders_)
        shown += shownName(name);
    setRows(shown);
    // The current folder's row follows its parents; with an empty chain that is row 0, the root.
    setItemIndex(chain_.size());
}

QString TDirectoryListBox::rowPath(int row) const
{
    const QString root = folder_.left(3);
    // For "c:\a\b", row 1 gives "c:\a", while row 3 is the first sub-folder, at index 3 - 2 - 1 =
    // 0.
    if (row <= chain_.size()) return root + chain_.first(row).join(u'\\');
    return folder_ + (chain_.isEmpty() ? QString() : QStringLiteral("\\")) +
           folders_[row - chain_.size() - 1];
}

void TDirectoryListBox::enterRow(int row)
{
    guarded([this, row] { setDirectory(rowPath(row)); });
}
