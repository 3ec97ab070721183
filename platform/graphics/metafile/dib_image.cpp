#include "platform/graphics/metafile/dib_image.h"

#include "platform/app/failure.h"
#include "platform/graphics/decode_limits.h"
#include "platform/graphics/decoded_image.h"
#include "platform/graphics/dib.h"
#include "platform/graphics/jpeg_decoder.h"
#include "platform/graphics/metafile/byte_reader.h"
#include "platform/graphics/png_chunks.h"

namespace metafile {

namespace {

constexpr quint32 kCompressionJpeg = 4;
constexpr quint32 kCompressionPng = 5;
constexpr qsizetype kInfoHeaderBytes = 40;

// JPEG and PNG bitmaps: a DIB header whose rows are a whole compressed file. Screens never drew
// these (they were for printers), so one that does not decode is left out rather than failing
// the picture; real writers end their PNGs carelessly. One past the picture's budget fails it.
QImage decodeEmbeddedFile(QByteArrayView info, quint32 compression, QByteArrayView bits)
{
    // The header's image size is the file's; the bits may run on with padding.
    ByteReader r(info);
    r.seek(20);
    const qint64 fileBytes = r.u32();
    if (fileBytes > 0 && fileBytes < bits.size()) bits = bits.first(fileBytes);
    try {
        if (compression == kCompressionJpeg) return decodeJpeg(bits.toByteArray());
        const PngHeader png = checkPngChunks(bits);
        return decodePng(bits, png.width, png.height);
    } catch (const Failure& failure) {
        if (isOutOfMemory(failure)) throw;
        return {};
    }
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

QImage decodeChecked(QByteArrayView info, QByteArrayView bits, int usage, qint64 rows)
{
    if (const quint32 compression = embeddedCompression(info))
        return decodeEmbeddedFile(info, compression, bits);
    DibHeader header = readDibHeader(info);
    if (rows > 0 && rows < header.height) header.height = rows;
    if (header.width <= 0 || header.height <= 0) failInvalid();
    checkDecodedSize(header.width, header.height);
    const qint64 tableBytes = usage == kDibPaletteIndices ? 2 * header.paletteEntries
                                                          : header.paletteEntries * header.paletteEntryBytes;
    if (header.paletteOffset > info.size()) failInvalid();
    const QByteArrayView table =
        info.sliced(header.paletteOffset, std::min(tableBytes, info.size() - header.paletteOffset));
    const DibPalette palette = usage == kDibPaletteIndices
                                   ? readDibPalette(header, greyTableFor(header, info))
                                   : readDibPalette(header, table);
    QImage image = decodeDibPixels(header, palette, bits);
    if (image.isNull()) failInvalid();
    return image;
}

} // namespace

QImage decodeDeviceBitmap(QByteArrayView bitmap)
{
    ByteReader r(bitmap);
    r.skip(2); // type
    const int width = r.i16();
    const int height = r.i16();
    const int rowBytes = r.i16();
    r.skip(1); // planes
    const int bits = r.u8();
    if (width <= 0 || height <= 0 || rowBytes <= 0 || (bits != 1 && bits != 24 && bits != 32)) failInvalid();
    if (qint64(width) * bits > qint64(rowBytes) * 8) failInvalid();
    claimDecodedSize(width, height);
    QImage image = allocateDecodedImage(width, height, QImage::Format_RGB32);
    if (image.isNull()) failInvalid();
    // Rows run top to bottom; writers leave out trailing rows, which read as black.
    const QByteArrayView rows = bitmap.sliced(r.position());
    image.fill(qRgb(0, 0, 0));
    const qint64 storedRows = std::min<qint64>(height, (rows.size() + rowBytes - 1) / rowBytes);
    for (int y = 0; y < storedRows; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const qint64 at = qint64(y) * rowBytes + (bits == 1 ? x / 8 : qint64(x) * (bits / 8));
            const auto byte = [&](qint64 i) { return i < rows.size() ? quint8(rows[i]) : quint8(0); };
            line[x] = bits == 1 ? (byte(at) >> (7 - x % 8) & 1 ? qRgb(255, 255, 255) : qRgb(0, 0, 0))
                                : qRgb(byte(at + 2), byte(at + 1), byte(at));
        }
    }
    return image;
}

QImage decodeDib(QByteArrayView info, QByteArrayView bits, int usage, qint64 rows)
{
    try {
        return decodeChecked(info, bits, usage, rows);
    } catch (const Failure& failure) {
        // Whatever the bitmap's own fault, for the viewer the metafile is damaged; a bitmap past
        // the picture's budget is a picture too large.
        if (isOutOfMemory(failure)) throw;
        failInvalid();
    }
}

QImage decodePackedDib(QByteArrayView packed, int usage, qint64 rows)
{
    try {
        if (embeddedCompression(packed)) {
            const qint64 headerBytes = ByteReader(packed).u32();
            if (headerBytes > packed.size()) failInvalid();
            return decodeDib(packed.first(headerBytes), packed.sliced(headerBytes), usage, rows);
        }
        const DibHeader header = readDibHeader(packed);
        const qint64 entryBytes = usage == kDibPaletteIndices ? 2 : header.paletteEntryBytes;
        if (header.paletteEntries > packed.size()) failInvalid();
        qint64 bitsAt = header.paletteOffset + header.paletteEntries * entryBytes;
        // Some writers give no colour count and store fewer colours than the depth allows: the
        // rows then end the block, and the colours are what lies before them.
        const qint64 rowBytes = header.coding == DibCoding::Plain ? dibRowBytes(header) : 0;
        const qint64 storedRows = rows > 0 && rows < header.height ? rows : header.height;
        if (rowBytes > 0 && storedRows <= packed.size() / rowBytes &&
            bitsAt + rowBytes * storedRows > packed.size())
            bitsAt = std::max(header.paletteOffset, packed.size() - rowBytes * storedRows);
        if (bitsAt > packed.size()) failInvalid();
        return decodeDib(packed.first(bitsAt), packed.sliced(bitsAt), usage, rows);
    } catch (const Failure& failure) {
        if (isOutOfMemory(failure)) throw;
        failInvalid();
    }
}

} // namespace metafile
