/*
 * Decodes a bitmap's pixels into a 32-bit image. decodeDibPixels claims the memory, checks that
 * plain rows are all present, allocates, and then hands the pixels to the plain row readers or to
 * the run decoder. Plain rows are read by depth: palette indices, 24-bit colours, or 16- and
 * 32-bit pixels split by masks. The row readers check no source bounds themselves, so the presence
 * check has to come first.
 */
#include "platform/app/failure.h"
#include "platform/graphics/decode_limits.h"
#include "platform/graphics/decoded_image.h"
#include "platform/graphics/dib.h"
#include "platform/graphics/dib_rle.h"

#include <bit>

namespace {

// One colour channel of a 16- or 32-bit pixel, scaled to 8 bits whatever the mask's width.
class Channel {
public:
    // A zero mask needs its own case: it has 32 trailing zeros, and shifting a 32-bit value that
    // far is undefined.
    explicit Channel(quint32 mask)
        : mask_(mask), shift_(mask ? std::countr_zero(mask) : 0), max_(mask >> shift_)
    {
    }

    quint32 operator()(quint32 pixel) const
    {
        const quint32 value = (pixel & mask_) >> shift_;
        if (max_ == 255) return value;
        // A channel without a mask reads as full, which makes pixels opaque when there is no alpha
        // mask.
        if (max_ == 0) return 255;
        // Rounded to nearest: 16 in a 5-bit channel gives (4080 + 15) / 31 = 132. The product
        // needs 64 bits when the mask is wide.
        return quint32((quint64(value) * 255 + max_ / 2) / max_);
    }

private:
    // The order of these members matters: max_ is initialised from shift_, so it must be declared
    // after it.
    quint32 mask_;
    int shift_;
    quint32 max_;
};

struct PixelFormat {
    Channel red, green, blue, alpha;

    explicit PixelFormat(const ChannelMasks& m) : red(m.red), green(m.green), blue(m.blue), alpha(m.alpha) {}

    QRgb operator()(quint32 pixel) const
    {
        return qRgba(red(pixel), green(pixel), blue(pixel), alpha(pixel));
    }
};

QRgb colourAt(const DibPalette& palette, int index)
{
    if (index >= palette.usable) failBitmapInvalid();
    return palette.colours[index];
}

void paletteRow(const uchar* src, QRgb* dst, qint64 width, int bits, const DibPalette& palette)
{
    if (bits == 8) {
        for (qint64 x = 0; x < width; ++x)
            dst[x] = colourAt(palette, src[x]);
        return;
    }
    const int perByte = 8 / bits;
    const int indexMask = (1 << bits) - 1;
    for (qint64 x = 0; x < width; ++x) {
        // The leftmost pixel lies in the highest bits: at 4 bits, x = 0 shifts by 4 and x = 1 by
        // 0.
        const int shift = 8 - bits * (1 + int(x % perByte));
        dst[x] = colourAt(palette, (src[x / perByte] >> shift) & indexMask);
    }
}

void bgrRow(const uchar* src, QRgb* dst, qint64 width)
{
    for (qint64 x = 0; x < width; ++x, src += 3)
        dst[x] = 0xff000000u | quint32(src[2]) << 16 | quint32(src[1]) << 8 | src[0];
}

void maskedRow(const uchar* src, QRgb* dst, qint64 width, int bits, const PixelFormat& format)
{
    if (bits == 16) {
        for (qint64 x = 0; x < width; ++x, src += 2)
            dst[x] = format(quint32(src[0]) | quint32(src[1]) << 8);
    } else {
        for (qint64 x = 0; x < width; ++x, src += 4)
            dst[x] = format(quint32(src[0]) | quint32(src[1]) << 8 | quint32(src[2]) << 16 |
                            quint32(src[3]) << 24);
    }
}

void decodePlainRows(const DibHeader& header, const DibPalette& palette, QByteArrayView pixels, QImage& image)
{
    const qint64 rowBytes = dibRowBytes(header);
    const PixelFormat format(header.masks);
    const auto* data = reinterpret_cast<const uchar*>(pixels.data());
    for (qint64 row = 0; row < header.height; ++row) {
        const uchar* src = data + row * rowBytes;
        // Rows not marked top-down are stored bottom row first, so stored row 0 goes to the last
        // line of the image.
        auto* dst =
            reinterpret_cast<QRgb*>(image.scanLine(int(header.topDown ? row : header.height - 1 - row)));
        if (header.bitCount <= 8)
            paletteRow(src, dst, header.width, header.bitCount, palette);
        else if (header.bitCount == 24)
            bgrRow(src, dst, header.width);
        else
            maskedRow(src, dst, header.width, header.bitCount, format);
    }
}

// An alpha mask whose samples are all zero marks no transparency: such files are opaque.
void dropEmptyAlpha(QImage& image)
{
    // The first pass only looks, and leaves the image untouched at the first non-zero alpha.
    // Otherwise every alpha is set to 255 before the format changes, as Format_RGB32 expects.
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(row[x]) != 0) return;
    }
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            row[x] |= 0xff000000u;
    }
    image.reinterpretAsFormat(QImage::Format_RGB32);
}

// The last row may go without its padding: some writers stop at its last pixel.
void checkPlainRowsPresent(const DibHeader& header, QByteArrayView pixels)
{
    // Three 24-bit pixels need 9 bytes here, against 12 for a padded row.
    const qint64 lastRowBytes = (header.width * header.bitCount + 7) / 8;
    if (pixels.size() < dibRowBytes(header) * (header.height - 1) + lastRowBytes) failStreamRead();
}

} // namespace

QImage decodeDibPixels(const DibHeader& header, const DibPalette& palette, QByteArrayView pixels)
{
    if (header.width <= 0 || header.height <= 0) failBitmapInvalid();
    // This comes before the allocation and also bounds both sides, so the conversions to int below
    // lose nothing.
    claimDecodedSize(header.width, header.height);
    // Run-length data has no size known in advance; its decoder finds a short stream as it reads.
    if (header.coding == DibCoding::Plain) checkPlainRowsPresent(header, pixels);
    const bool alpha = header.coding == DibCoding::Plain && header.bitCount >= 16 && header.bitCount != 24 &&
                       header.masks.alpha != 0;
    QImage image = allocateDecodedImage(int(header.width), int(header.height),
                                        alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull()) throw Failure(QStringLiteral("Out of memory"));
    if (header.coding == DibCoding::Plain)
        decodePlainRows(header, palette, pixels, image);
    else
        decodeDibRuns(header, palette, pixels, image);
    if (alpha) dropEmptyAlpha(image);
    return image;
}
