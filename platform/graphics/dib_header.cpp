/*
 * Turns the header and colour table of a stored bitmap into a DibHeader and a DibPalette, throwing
 * on damage or missing bytes. readDibHeader checks the size field first, since it decides which
 * other fields exist, and settles the coding before it reads any masks. The row size and the
 * palette are then worked out from the header it filled in.
 */
#include "platform/app/failure.h"
#include "platform/graphics/dib.h"
#include "platform/graphics/little_endian.h"

#include <algorithm>

void failBitmapInvalid()
{
    throw Failure(QStringLiteral("Bitmap image is not valid"));
}

void failStreamRead()
{
    throw Failure(QStringLiteral("Stream read error"));
}

namespace {

constexpr qint64 kCoreHeaderBytes = 12;
constexpr qint64 kProfileHeaderBytes = 124;

// 4 is RLE24 in OS/2 headers and JPEG in Windows ones.
enum Compression : quint32 {
    kRgb = 0,
    kRle8 = 1,
    kRle4 = 2,
    kBitfields = 3,
    kRle24 = 4,
    kAlphaBitfields = 6
};

bool isKnownHeaderSize(quint32 size)
{
    for (const quint32 known : {12, 16, 40, 52, 56, 64, 108, 124})
        if (size == known) return true;
    return false;
}

bool isKnownBitCount(int bits)
{
    for (const int known : {1, 2, 4, 8, 16, 24, 32})
        if (bits == known) return true;
    return false;
}

// The 16- and 64-byte headers come from OS/2, where compressions 3 and 4 mean other things.
bool isOs2SecondHeader(quint32 size)
{
    return size == 16 || size == 64;
}

// A compression that does not match the bit depth or the header family leaves the switch and
// fails, so later code can rely on Rle8 meaning 8 bits, Rle4 meaning 4 and Rle24 meaning 24.
DibCoding codingOf(quint32 compression, int bits, bool os2)
{
    switch (compression) {
    case kRgb:
        return DibCoding::Plain;
    case kRle8:
        if (bits == 8) return DibCoding::Rle8;
        break;
    case kRle4:
        if (bits == 4) return DibCoding::Rle4;
        break;
    case kBitfields:
    case kAlphaBitfields:
        if (!os2 && (bits == 16 || bits == 32)) return DibCoding::Plain;
        break;
    case kRle24:
        if (os2 && bits == 24) return DibCoding::Rle24;
        break;
    }
    failBitmapInvalid();
}

ChannelMasks defaultMasks(int bits)
{
    if (bits == 16) return {0x7c00, 0x03e0, 0x001f, 0};
    return {0xff0000, 0x00ff00, 0x0000ff, 0};
}

// Masks come partly in the larger headers and partly right after the header. Returns how many
// mask bytes follow the header.
qint64 readMasks(QByteArrayView dib, quint32 headerSize, bool withAlpha, int bits, ChannelMasks& masks)
{
    const int inHeader = headerSize >= 56 ? 4 : headerSize >= 52 ? 3 : 0;
    // A header that holds four masks has all four read, even when the compression asks for three.
    // A 40-byte header with kBitfields has none inside, so three follow it and 12 bytes are
    // returned.
    const int wanted = std::max(withAlpha ? 4 : 3, inHeader);
    const qint64 after = std::max(0, wanted - inHeader) * 4;
    if (dib.size() < headerSize + after) failStreamRead();
    quint32 values[4] = {};
    for (int i = 0; i < wanted; ++i)
        values[i] = readLe32(dib, i < inHeader ? 40 + 4 * i : headerSize + 4 * (i - inHeader));
    // Bits above a 16-bit pixel can never be set in it, so they are cut off first; a colour mask
    // made of nothing else then counts as missing and fails.
    const quint32 depthBits = bits == 16 ? 0xffff : 0xffffffff;
    masks = {values[0] & depthBits, values[1] & depthBits, values[2] & depthBits, values[3] & depthBits};
    if (!masks.red || !masks.green || !masks.blue) failBitmapInvalid();
    return after;
}

// Pixels a thousand times wider than tall, or the reverse, are a damaged density, not a picture.
void checkDensities(qint32 xPerMetre, qint32 yPerMetre)
{
    constexpr qint64 kMaxAspect = 1000;
    // Zero or negative densities are taken as not given, which also keeps the comparison below to
    // positive numbers.
    if (xPerMetre <= 0 || yPerMetre <= 0) return;
    const qint64 larger = std::max(xPerMetre, yPerMetre);
    const qint64 smaller = std::min(xPerMetre, yPerMetre);
    if (larger > smaller * kMaxAspect) failBitmapInvalid();
}

} // namespace

DibHeader readDibHeader(QByteArrayView dib)
{
    if (dib.size() < 4) failStreamRead();
    const quint32 size = readLe32(dib, 0);
    if (!isKnownHeaderSize(size)) failBitmapInvalid();
    if (dib.size() < size) failStreamRead();

    DibHeader header;
    qint64 storedHeight = 0;
    int planes = 0;
    quint32 compression = kRgb;
    qint64 coloursUsed = 0;
    // The 12-byte header stores its size as unsigned 16-bit numbers, so it is never top-down. It
    // has no compression or colour count, and the defaults above stand.
    if (size == kCoreHeaderBytes) {
        header.width = readLe16(dib, 4);
        storedHeight = readLe16(dib, 6);
        planes = readLe16(dib, 8);
        header.bitCount = readLe16(dib, 10);
        header.paletteEntryBytes = 3;
    } else {
        header.width = qint32(readLe32(dib, 4));
        storedHeight = qint32(readLe32(dib, 8));
        planes = readLe16(dib, 12);
        header.bitCount = readLe16(dib, 14);
        // The 16-byte header ends before these fields and keeps the defaults: plain pixels and a
        // palette size implied by the depth.
        if (size >= 40) {
            compression = readLe32(dib, 16);
            header.imageBytes = readLe32(dib, 20);
            checkDensities(qint32(readLe32(dib, 24)), qint32(readLe32(dib, 28)));
            coloursUsed = readLe32(dib, 32);
        }
        // The profile's offset counts only when its size field, at 116, is not zero.
        if (size >= kProfileHeaderBytes && readLe32(dib, 116) != 0) header.profileOffset = readLe32(dib, 112);
    }
    if (planes != 1 || !isKnownBitCount(header.bitCount)) failBitmapInvalid();
    header.topDown = storedHeight < 0;
    // The height is held in 64 bits, so even the lowest 32-bit value can be negated.
    header.height = header.topDown ? -storedHeight : storedHeight;
    header.coding = codingOf(compression, header.bitCount, isOs2SecondHeader(size));
    // Run-length pictures are stored bottom-up only.
    if (header.coding != DibCoding::Plain && header.topDown) failBitmapInvalid();

    header.masks = defaultMasks(header.bitCount);
    header.paletteOffset = size;
    // Masks stored after the header push the palette further on. codingOf has already refused them
    // for depths other than 16 and 32 and for OS/2 headers.
    if (compression == kBitfields || compression == kAlphaBitfields)
        header.paletteOffset +=
            readMasks(dib, size, compression == kAlphaBitfields, header.bitCount, header.masks);

    // A count of zero at 8 bits or fewer means a full palette, 16 entries for 4 bits. Deeper
    // pictures keep the declared count, because such a table still takes up room before the
    // pixels.
    header.paletteEntries = header.bitCount <= 8 && coloursUsed == 0 ? 1 << header.bitCount : coloursUsed;
    return header;
}

qint64 dibRowBytes(const DibHeader& header)
{
    // Rows are padded to whole 32-bit words: three 24-bit pixels are 72 bits, which take 12 bytes.
    return (header.width * header.bitCount + 31) / 32 * 4;
}

DibPalette readDibPalette(const DibHeader& header, QByteArrayView table)
{
    DibPalette palette;
    palette.colours.fill(qRgb(0, 0, 0));
    if (header.bitCount > 8) return palette;
    // Capped by the depth, so a declared 300 at 8 bits gives 256 and an index below usable always
    // lies inside the array.
    palette.usable = int(std::min<qint64>(header.paletteEntries, 1 << header.bitCount));
    const qint64 stored = std::min<qint64>(palette.usable, table.size() / header.paletteEntryBytes);
    for (qint64 i = 0; i < stored; ++i) {
        const qint64 at = i * header.paletteEntryBytes;
        // Entries are stored blue, green, red; a fourth byte, where there is one, is ignored.
        palette.colours[i] = qRgb(quint8(table[at + 2]), quint8(table[at + 1]), quint8(table[at]));
    }
    return palette;
}
