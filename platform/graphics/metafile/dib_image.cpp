#include "platform/graphics/metafile/dib_image.h"

#include "platform/app/failure.h"
#include "platform/graphics/decode_limits.h"
#include "platform/graphics/dib.h"
#include "platform/graphics/jpeg_decoder.h"
#include "platform/graphics/metafile/byte_reader.h"
#include "platform/graphics/png_chunks.h"

namespace metafile {

namespace {

constexpr quint32 kCompressionJpeg = 4;
constexpr quint32 kCompressionPng = 5;
constexpr qsizetype kInfoHeaderBytes = 40;

// JPEG and PNG bitmaps: a DIB header whose rows are a whole compressed file.
QImage decodeEmbeddedFile(quint32 compression, QByteArrayView bits)
{
    const QByteArray file = bits.toByteArray();
    if (compression == kCompressionJpeg) return decodeJpeg(file);
    const PngHeader png = checkPngChunks(bits);
    checkDecodedSize(png.width, png.height);
    QImage image = QImage::fromData(file, "PNG");
    if (image.isNull()) failInvalid();
    return image.convertToFormat(QImage::Format_ARGB32);
}

// A colour table of palette indices, read as greys so the picture keeps its shapes.
QByteArray greyTableFor(const DibHeader& header, QByteArrayView info)
{
    QByteArray table;
    ByteReader r(info);
    r.seek(header.paletteOffset);
    for (qint64 i = 0; i < header.paletteEntries && r.remaining() >= 2; ++i) {
        const char grey = char(r.u16() & 0xFF);
        table.append(grey).append(grey).append(grey).append('\0');
    }
    return table;
}

// The compression of a header that carries a whole JPEG or PNG file, 0 for any other.
quint32 embeddedCompression(QByteArrayView info)
{
    if (info.size() < kInfoHeaderBytes) return 0;
    ByteReader r(info);
    if (r.u32() < kInfoHeaderBytes) return 0;
    r.seek(16);
    const quint32 compression = r.u32();
    return compression == kCompressionJpeg || compression == kCompressionPng ? compression : 0;
}

QImage decodeChecked(QByteArrayView info, QByteArrayView bits, int usage)
{
    if (const quint32 compression = embeddedCompression(info)) return decodeEmbeddedFile(compression, bits);
    const DibHeader header = readDibHeader(info);
    if (header.width <= 0 || header.height <= 0) failInvalid();
    checkDecodedSize(header.width, header.height);
    const qint64 tableBytes =
        usage == kDibPaletteIndices ? 2 * header.paletteEntries : header.paletteEntries * header.paletteEntryBytes;
    if (header.paletteOffset > info.size()) failInvalid();
    const QByteArrayView table = info.sliced(header.paletteOffset, std::min(tableBytes, info.size() - header.paletteOffset));
    const DibPalette palette = usage == kDibPaletteIndices
                                   ? readDibPalette(header, greyTableFor(header, info))
                                   : readDibPalette(header, table);
    return decodeDibPixels(header, palette, bits);
}

} // namespace

QImage decodeDib(QByteArrayView info, QByteArrayView bits, int usage)
{
    try {
        QImage image = decodeChecked(info, bits, usage);
        if (image.isNull()) failInvalid();
        return image;
    } catch (const Failure&) {
        // Whatever the bitmap's own fault, for the viewer the metafile is damaged.
        failInvalid();
    }
}

QImage decodePackedDib(QByteArrayView packed, int usage)
{
    try {
        if (embeddedCompression(packed)) {
            const qint64 headerBytes = ByteReader(packed).u32();
            if (headerBytes > packed.size()) failInvalid();
            return decodeDib(packed.first(headerBytes), packed.sliced(headerBytes), usage);
        }
        const DibHeader header = readDibHeader(packed);
        const qint64 entryBytes = usage == kDibPaletteIndices ? 2 : header.paletteEntryBytes;
        if (header.paletteEntries > packed.size()) failInvalid();
        const qint64 bitsAt = header.paletteOffset + header.paletteEntries * entryBytes;
        if (bitsAt > packed.size()) failInvalid();
        return decodeDib(packed.first(bitsAt), packed.sliced(bitsAt), usage);
    } catch (const Failure&) {
        failInvalid();
    }
}

} // namespace metafile
