#pragma once

#include <QByteArray>
#include <QString>

enum class SaveOutcome {
    Saved,
    NotCreated, // nothing could be created or opened for writing; nothing was touched
    NotWritten, // writing, syncing or renaming failed
};

// Gives the file at path (an existing file, or a new name in an existing folder) exactly these
// bytes, on disk before the call returns, without losing the old ones to a failure.
//
// The bytes go into a new file beside it, with no name until it is whole where the file system
// allows, that is moved over it, taking the old file's owner, group and mode: whatever ends the
// save, even a kill, the file holds its old bytes or the new ones, and nothing else is left. A
// file with more than one link, or whose owner or group a new file cannot be given, stays the same
// file: it is written in place once a copy of its bytes is on disk beside it (".NAME.copia-PID-X"),
// and a failed write puts them back from that copy. A symbolic link stays a link to the saved file.
// After NotWritten the file holds its old bytes, or, only when putting them back failed too, the
// copy beside it does and is kept; or, when only syncing the folder after the rename failed, the
// new bytes are in place but their name may not be on disk.
//
// Each save first removes what killed saves of the same file left beside it: a file being made
// under a name (".NAME.nuevo-PID-X", on file systems that cannot make a file without one), and a
// copy that the file holds the bytes of again. A copy that differs is kept: it may be the only
// whole old text of a file killed while rewritten in place.
//
// A save is unfinished work (see UnfinishedWork): the process's forced end after a signal waits
// for it.
SaveOutcome saveFile(const QString& path, const QByteArray& bytes);
