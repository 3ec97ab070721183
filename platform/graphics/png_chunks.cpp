/*
 * Walks the chunks of a PNG to check their bounds and checksums and learn its size and depth, and
 * separately has Qt decode one. The decode trusts the width and height it is passed and claims
 * memory by them before reading, so they must be those the walk returned.
 */
#include "platform/graphics/png_chunks.h"

#include "platform/app/failure.h"
#include "platform/graphics/decode_limits.h"

#include <zlib.h>

namespace {

constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
constexpr qint64 kSignatureBytes = 8;
constexpr qint64 kHeaderDataBytes = 13;

[[noreturn]] void failIcon()
{
    throw Failure(QStringLiteral("Icon image is not valid"));
}

quint32 readBe32(QByteArrayView data, qint64 at)
{
    // Goes through quint8 because char may be signed, and a byte such as 0x89 would smear ones
    // over the higher bits. Bounds are the caller's duty.
    return quint32(quint8(data[at])) << 24 | quint32(quint8(data[at + 1])) << 16 |
           quint32(quint8(data[at + 2])) << 8 | quint8(data[at + 3]);
}

int channelsOf(int colourType)
{
    switch (colourType) {
    case 0:
        return 1; // grey
    case 2:
        return 3; // RGB
    case 3:
        return 1; // palette
    case 4:
        return 2; // grey and alpha
    case 6:
        return 4; // RGBA
    }
    failIcon();
}

} // namespace

bool startsWithPngSignature(QByteArrayView data)
{
    return data.startsWith(QByteArrayView(kSignature, kSignatureBytes));
}

PngHeader checkPngChunks(QByteArrayView data)
{
    if (!startsWithPngSignature(data)) failIcon();
    PngHeader header;
    for (qint64 at = kSignatureBytes;;) {
        // A chunk takes 12 bytes besides its data: length, type and CRC, 4 each. Data that ends
        // without IEND fails here.
        if (data.size() - at < 12) failIcon();
        const qint64 length = readBe32(data, at);
        // Must precede the slice and the CRC, which read that far. In a 33-byte file the first
        // chunk, at 8, may hold up to 33 - 8 - 12 = 13 bytes.
        if (length > data.size() - at - 12) failIcon();
        const QByteArrayView type = data.sliced(at + 4, 4);
        const auto* typeAndData = reinterpret_cast<const Bytef*>(data.data() + at + 4);
        // The CRC covers the type and the data but not the length, hence length + 4.
        if (crc32(0, typeAndData, uInt(length + 4)) != readBe32(data, at + 8 + length)) failIcon();
        // The header must be the first chunk, so no return can leave its fields unset.
        if (at == kSignatureBytes) {
            if (type != "IHDR" || length != kHeaderDataBytes) failIcon();
            header.width = readBe32(data, at + 8);
            header.height = readBe32(data, at + 12);
            // Depth is per channel: 8 bits with colour type 6 make 8 * 4 = 32.
            header.bitsPerPixel = quint8(data[at + 16]) * channelsOf(quint8(data[at + 17]));
            if (header.width == 0 || header.height == 0) failIcon();
        }
        if (type == "IEND") return header;
        // Advances by at least 12, so even empty chunks cannot stall the loop.
        at += 12 + length;
    }
}

QImage decodePng(QByteArrayView data, qint64 width, qint64 height)
{
    claimDecodedSize(width, height);
    // The reader's own image, held only until it is converted, takes up to 8 bytes a pixel (16 bits
    // a channel); the size fits the budget, so this cannot overflow.
    const PictureMemory read = claimWorkingBytes(8 * width * height);
    return QImage::fromData(data, "PNG").convertToFormat(QImage::Format_ARGB32);
}
