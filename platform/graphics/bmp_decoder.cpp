#include "platform/graphics/bmp_decoder.h"

#include "platform/graphics/decode_limits.h"
#include "platform/graphics/dib.h"
#include "platform/graphics/little_endian.h"

namespace {

constexpr qint64 kFileHeaderBytes = 14;

// Where the pixels start. An offset inside the headers, or one that leaves no room at all for a
// declared palette, is wrong: the pixels then follow the palette.
qint64 pixelStart(qint64 declaredOffset, qint64 headerEnd, qint64 paletteBytes)
{
    const bool insideHeaders =
        declaredOffset < headerEnd || (declaredOffset == headerEnd && paletteBytes > 0);
    return insideHeaders ? headerEnd + paletteBytes : declaredOffset;
}

// A size the headers claim beyond both the file and what the picture needs is damage; one beyond
// the file only is a cut file, left to the pixel reading.
void checkDeclaredSizes(QByteArrayView file, const DibHeader& header, qint64 pixelsAt)
{
    const bool plain = header.coding == DibCoding::Plain;
    const qint64 pixelBytes = plain ? dibRowBytes(header) * header.height : header.imageBytes;
    const qint64 fileBytes = readLe32(file, 2);
    if (fileBytes > file.size() && fileBytes > pixelsAt + pixelBytes) failBitmapInvalid();
    if (plain && header.imageBytes > file.size() && header.imageBytes > pixelBytes) failBitmapInvalid();
}

} // namespace

QImage decodeBmp(const QByteArray& file)
{
    const DecodeBudget budget;
    const QByteArrayView data(file);
    if (data.size() < kFileHeaderBytes || data[0] != 'B' || data[1] != 'M') failBitmapInvalid();
    const DibHeader header = readDibHeader(data.sliced(kFileHeaderBytes));
    if (header.width <= 0 || header.height <= 0) failBitmapInvalid();
    checkDecodedSize(header.width, header.height);

    const qint64 paletteBytes = header.paletteEntries * header.paletteEntryBytes;
    if (paletteBytes > data.size()) failBitmapInvalid();
    const qint64 headerEnd = kFileHeaderBytes + header.paletteOffset;
    const qint64 pixelsAt = pixelStart(readLe32(data, 10), headerEnd, paletteBytes);
    checkDeclaredSizes(data, header, pixelsAt);

    const QByteArrayView table = clampedSpan(data, headerEnd, std::min(headerEnd + paletteBytes, pixelsAt));
    return decodeDibPixels(header, readDibPalette(header, table), clampedSpan(data, pixelsAt, data.size()));
}
