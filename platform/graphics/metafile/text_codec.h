#pragma once

#include <QByteArrayView>
#include <QString>

namespace metafile {

// 8-bit text as the Western Windows code page stores it; the other code pages are read as Latin-1,
// which keeps their ASCII part right.
QString decodeAnsi(QByteArrayView bytes);

// UTF-16 text, least significant byte first, of `units` code units.
QString decodeUtf16(QByteArrayView bytes, qsizetype units);

// A NUL-terminated name in a fixed field.
QString fieldName(QString text);

} // namespace metafile
