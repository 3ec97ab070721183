#pragma once

#include <QByteArrayView>
#include <QString>

namespace metafile {

// 8-bit text as the Western Windows code page stores it; the other code pages are read as Latin-1,
// which keeps their ASCII part right.
QString decodeAnsi(QByteArrayView bytes);

// UTF-16 text, least significant byte first, of `units` code units. A surrogate without its
// partner is damage: the text fails the metafile.
QString decodeUtf16(QByteArrayView bytes, qsizetype units);

// Names in fixed fields, up to their NUL; what follows it is the writer's leftovers.
QString ansiField(QByteArrayView bytes);
QString utf16Field(QByteArrayView bytes);

} // namespace metafile
