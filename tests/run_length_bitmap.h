#pragma once

#include <QByteArray>
#include <QRgb>
#include <QtEndian>
#include <algorithm>

// An 8-bit run-length bitmap, `side` pixels square, of 256 colours: its top `paintedRows` rows in
// `colour` (colour 1), the rest left black. With no rows painted its runs end at once: a 10000 x
// 10000 one is 1080 bytes, and 400 MB once decoded.
inline QByteArray runLengthBitmap(int side, int paintedRows = 0, QRgb colour = 0)
{
    QByteArray runs;
    if (paintedRows > 0) {
        // The file's rows start at the picture's bottom: moved up past those left black.
        for (int skipped = 0; skipped < side - paintedRows; skipped += 255)
            runs.append(char(0)).append(char(2)).append(char(0)).append(
                char(std::min(255, side - paintedRows - skipped)));
        for (int row = 0; row < paintedRows; ++row) {
            for (int x = 0; x < side; x += 255)
                runs.append(char(std::min(255, side - x))).append(char(1));
            runs.append(char(0)).append(char(0)); // end of row
        }
    }
    runs.append(char(0)).append(char(1)); // end of bitmap
    QByteArray bytes("BM");
    const auto put = [&](auto value) {
        const auto little = qToLittleEndian(value);
        bytes.append(reinterpret_cast<const char*>(&little), sizeof little);
    };
    const quint32 pixelsAt = 14 + 40 + 256 * 4;
    put(quint32(pixelsAt + runs.size())), put(quint32(0)), put(pixelsAt);
    put(quint32(40)), put(qint32(side)), put(qint32(side)), put(quint16(1)), put(quint16(8));
    put(quint32(1)), put(quint32(runs.size())), put(qint32(0)), put(qint32(0)), put(quint32(256)),
        put(quint32(0));
    put(quint32(0));
    put(quint32(colour & 0xFFFFFF));
    for (int i = 2; i < 256; ++i)
        put(quint32(0));
    return bytes + runs;
}
