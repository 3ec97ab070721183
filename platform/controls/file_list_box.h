#pragma once

#include "platform/controls/row_list.h"
#include "platform/system/folder_listing.h"

// The entries of one folder of the drive map, in the user's name order, filtered by
// the types it is given. It starts on the shell's current directory and is read again only when
// it enters a folder, never when its window shows again.
class TFileListBox : public TRowList {
    Q_OBJECT
public:
    TFileListBox(QWidget* parent, const QRect& bounds, const FileTypes& shown, int rowHeight);

    // Its folder as a Windows path, spelled as on disk ("C:\orvik").
    const QString& Directory() const { return folder_; }
    // Enters a folder: it becomes the shell's current directory and the list is read again.
    // Fails as DriveMap::setCurrentDirectory() does, keeping the folder and rows it had.
    void setDirectory(const QString& windowsPath);
    // The drive of its folder, lower case.
    QChar Drive() const { return folder_[0].toLower(); }
    // Another letter enters the current folder of that drive; the same letter does nothing.
    void setDrive(QChar letter);
    // The selected entry's full Windows path, or "" when none is selected.
    QString FileName() const;

private:
    void read();

    FileTypes shown_;
    QString folder_;
    QStringList names_; // each row's entry name, as the disk holds it
};
