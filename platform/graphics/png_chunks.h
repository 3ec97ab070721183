#pragma once

#include <QByteArrayView>

struct PngHeader {
    qint64 width = 0;
    qint64 height = 0;
    int bitsPerPixel = 0;
};

bool startsWithPngSignature(QByteArrayView data);

// Reads the size and depth from the IHDR chunk, after checking that every chunk up to IEND is
// whole and matches its CRC. Fails with "Icon image is not valid".
PngHeader checkPngChunks(QByteArrayView data);
