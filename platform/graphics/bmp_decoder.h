#pragma once

#include <QByteArray>
#include <QImage>

// Decodes a bitmap file (BMP) of any classic form. Fails with "Bitmap image is not valid" for
// damage, "Stream read error" when the file ends before its pixels do, and "Out of memory" for
// a declared size beyond the decode limit.
QImage decodeBmp(const QByteArray& file);
