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
// The bytes go into a new file beside it that is renamed over it, taking the old file's owner,
// group and mode. A file with more than one link, or whose owner or group a new file cannot be
// given, stays the same file: it is written in place once a copy of its bytes is on disk beside it
// (".NAME.copia-XXXXXX"), and a failed write puts them back from that copy. A symbolic link stays
// a link to the saved file. After NotWritten the file holds its old bytes, or, only when putting
// them back failed too, the copy beside it does and is kept; or, when only syncing the folder after
// the rename failed, the new bytes are in place but their name may not be on disk.
SaveOutcome saveFile(const QString& path, const QByteArray& bytes);
