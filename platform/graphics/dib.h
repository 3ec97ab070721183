#pragma once

#include <QByteArrayView>
#include <QImage>
#include <array>

// A device-independent bitmap: the header, colour table and pixel rows that a BMP file holds after
// its file header, and that an icon entry holds whole.

[[noreturn]] void failBitmapInvalid();
[[noreturn]] void failStreamRead();

enum class DibCoding { Plain, Rle4, Rle8, Rle24 };

struct ChannelMasks {
    quint32 red = 0;
    quint32 green = 0;
    quint32 blue = 0;
    quint32 alpha = 0;
};

struct DibHeader {
    qint64 width = 0;
    qint64 height = 0; // rows as stored, sign taken off into topDown
    bool topDown = false;
    int bitCount = 0;
    DibCoding coding = DibCoding::Plain;
    ChannelMasks masks;        // 16 and 32 bits a pixel
    qint64 paletteOffset = 0;  // from the header's start: the header and any masks after it
    int paletteEntryBytes = 4; // 3 in the oldest headers
    qint64 paletteEntries = 0; // declared, or implied by the depth
    qint64 imageBytes = 0;     // the header's own count of pixel bytes, 0 when it gives none
    qint64 profileOffset = 0;  // an embedded colour profile, from the header's start; 0 when none
};

// Reads and checks the header at the start of dib. The size is left as stored: callers decide
// what a zero or negative width means for them.
DibHeader readDibHeader(QByteArrayView dib);

// Bytes in one stored row of uncompressed pixels, padding included.
qint64 dibRowBytes(const DibHeader& header);

// The colours a paletted picture may use; an index from `usable` on is damage.
struct DibPalette {
    std::array<QRgb, 256> colours{};
    int usable = 0;
};

// The palette from the stored colour table; declared entries the table doesn't reach are black.
DibPalette readDibPalette(const DibHeader& header, QByteArrayView table);

// Decodes pixel rows that start at the beginning of `pixels`, as Format_RGB32, or Format_ARGB32
// when an alpha mask gives some pixel a non-zero alpha. Checks the size against the decode limit
// before allocating.
QImage decodeDibPixels(const DibHeader& header, const DibPalette& palette, QByteArrayView pixels);
