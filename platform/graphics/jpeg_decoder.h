#pragma once

#include <QByteArray>
#include <QImage>

// Decodes a JPEG file with libjpeg, as RGB. Fails with "JPEG error #N" (libjpeg's message code)
// for damage, "Stream read error" when the file ends before the picture is complete, and
// "Out of memory" for a declared size beyond the decode limit.
QImage decodeJpeg(const QByteArray& file);
