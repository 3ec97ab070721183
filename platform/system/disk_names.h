#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// File names as the disk holds them: bytes, usually UTF-8 but not always. A byte that is not part
// of valid UTF-8 is kept as the lone surrogate U+DC00 + byte, so every name read comes back to the
// same bytes and the file it names opens, whatever its encoding.
QString nameFromDisk(QByteArrayView bytes);
QByteArray nameOnDisk(const QString& name);

// A name as the user sees it: each kept byte shown as its Windows-1252 character.
QString shownName(const QString& name);

// Whether a path, as nameOnDisk takes it, leads to a folder or to a regular file (links followed).
bool isFolderOnDisk(const QString& path);
bool isFileOnDisk(const QString& path);
