/*
 * Turns images into the parts of a Windows bitmap: header, palette, pixel rows and a one-bit
 * transparency mask. Both conversions fill a Dib, and dibHeaderAndPalette then writes the part
 * that comes before the pixels, leaving pixels and mask for the caller to append. Rows run bottom
 * up and are padded to four bytes.
 */
#include "dib.h"

namespace {

constexpr quint32 kPixelsPerMetre = 3780; // 96 pixels per inch, the windows' design resolution

int rowBytes(int width, int bitsPerPixel)
{
    // Rounds up to whole 32-bit units: 33 one-bit pixels need (33 + 31) / 32 * 4 = 8 bytes.
    return (width * bitsPerPixel + 31) / 32 * 4;
}

// For depths of 1, 4 or 8, where no pixel straddles two bytes. A value too big for its depth would
// spill into the neighbouring pixel.
QByteArray packBits(int width, int height, int bitsPerPixel, auto valueAt)
{
    const int stride = rowBytes(width, bitsPerPixel);
    QByteArray rows(stride * height, '\0');
    for (int y = 0; y < height; ++y) {
        char* row = rows.data() + (height - 1 - y) * stride;
        for (int x = 0; x < width; ++x) {
            const int bit = x * bitsPerPixel;
            // The leftmost pixel takes the highest bits: at 4 bits, pixel 0 shifts by 4 and pixel
            // 1 by 0.
            const int shift = 8 - bitsPerPixel - bit % 8;
            row[bit / 8] = char(quint8(row[bit / 8]) | (valueAt(x, y) << shift));
        }
    }
    return rows;
}

QByteArray maskOf(const IndexedImage& image)
{
    return packBits(image.width, image.height, 1,
                    [&](int x, int y) { return image.opaque[y * image.width + x] ? 0 : 1; });
}

} // namespace

void appendLe16(QByteArray& out, quint16 value)
{
    out.append(char(value & 0xff));
    out.append(char(value >> 8));
}

void appendLe32(QByteArray& out, quint32 value)
{
    appendLe16(out, quint16(value & 0xffff));
    appendLe16(out, quint16(value >> 16));
}

Dib dibFromIndexed(const IndexedImage& image, int bitsPerPixel)
{
    Dib dib{image.width, image.height, bitsPerPixel, image.palette, {}, maskOf(image)};
    // Pads with black to the full table, 16 entries at 4 bits.
    dib.palette.resize(1 << bitsPerPixel, qRgb(0, 0, 0));
    dib.pixels = packBits(image.width, image.height, bitsPerPixel,
                          [&](int x, int y) { return image.indices[y * image.width + x]; });
    return dib;
}

Dib dibFromImage(const QImage& source, int bitsPerPixel)
{
    // Also undoes premultiplied alpha, so colours are stored at full strength.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    // Expects 24 or 32 bits.
    const int bytesPerPixel = bitsPerPixel / 8;
    const int stride = rowBytes(image.width(), bitsPerPixel);
    Dib dib{image.width(), image.height(), bitsPerPixel, {}, QByteArray(stride * image.height(), '\0'), {}};
    for (int y = 0; y < image.height(); ++y) {
        char* row = dib.pixels.data() + (image.height() - 1 - y) * stride;
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            char* out = row + x * bytesPerPixel;
            out[0] = char(qBlue(pixel));
            out[1] = char(qGreen(pixel));
            out[2] = char(qRed(pixel));
            if (bytesPerPixel == 4) out[3] = char(qAlpha(pixel));
        }
    }
    dib.mask = packBits(image.width(), image.height(), 1,
                        [&](int x, int y) { return qAlpha(image.pixel(x, y)) < 128 ? 1 : 0; });
    return dib;
}

QByteArray dibHeaderAndPalette(const Dib& dib, int declaredHeight)
{
    QByteArray out;
    appendLe32(out, 40);
    appendLe32(out, quint32(dib.width));
    appendLe32(out, quint32(declaredHeight));
    appendLe16(out, 1);
    appendLe16(out, quint16(dib.bitsPerPixel));
    appendLe32(out, 0); // BI_RGB: no compression
    // Icons declare double height to count the mask, so its bytes are added: 512 + 128 for 32 x 32
    // at 4 bits.
    appendLe32(out, quint32(dib.pixels.size() + (declaredHeight == dib.height ? 0 : dib.mask.size())));
    appendLe32(out, kPixelsPerMetre);
    appendLe32(out, kPixelsPerMetre);
    appendLe32(out, quint32(dib.palette.size()));
    appendLe32(out, 0);
    for (QRgb colour : dib.palette) {
        out.append(char(qBlue(colour)));
        out.append(char(qGreen(colour)));
        out.append(char(qRed(colour)));
        out.append('\0');
    }
    return out;
}
