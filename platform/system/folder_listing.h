#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// What the file and folder lists show of a folder, read straight from the disk. Hidden is a name
// starting with "."; system is anything neither a regular file nor a folder once links are
// followed (device, socket, pipe, a link to nothing or a link loop); read-only is not writable by
// the user.

// The names of a folder's entries but "." and "..", as nameFromDisk() gives them, in the disk's
// order; empty when the folder cannot be read.
QStringList entryNames(const QString& linuxFolder);

// Which entries a file list shows besides plain files.
struct FileTypes {
    bool readOnly = true;
    bool hidden = false;
    bool system = false;
    // Sub-folders as "[name]", with "[.]" and "[..]" below a drive's root.
    bool folders = false;
};

// Rows in the user's name order (NameOrder) of the text shown: that text for each, and the
// entry's name.
struct ListRows {
    QStringList shown;
    QStringList names;
};

ListRows fileRows(const QString& linuxFolder, const FileTypes& types, bool atDriveRoot);
// The sub-folders a folder list offers: neither hidden nor system.
ListRows folderRows(const QString& linuxFolder);
