#pragma once

#include <QByteArray>
#include <QImage>

// Decodes a JPEG file with libjpeg, as an RGB32 image. Fails with "JPEG error #N" (libjpeg's
// message code) for damage, "Stream read error" when the file ends before the picture is complete,
// and "Out of memory" for a declared size beyond the decode limit or more memory than libjpeg may
// use for it.
QImage decodeJpeg(const QByteArray& file);
