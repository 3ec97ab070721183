#pragma once

#include <QByteArrayView>
#include <QImage>

struct PngHeader {
    qint64 width = 0;
    qint64 height = 0;
    int bitsPerPixel = 0;
};

bool startsWithPngSignature(QByteArrayView data);

// Reads the size and depth from the IHDR chunk, after checking that every chunk up to IEND is
// whole and matches its CRC. Fails with "Icon image is not valid".
PngHeader checkPngChunks(QByteArrayView data);

// A PNG of the size its header gives, decoded by Qt's reader into 32-bit ARGB; null when the reader
// cannot make it. Its pixels, and the image the reader makes first, are claimed from the budget of
// the picture being decoded.
QImage decodePng(QByteArrayView data, qint64 width, qint64 height);
