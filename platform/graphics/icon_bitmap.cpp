#include "platform/graphics/icon_bitmap.h"

#include <algorithm>

namespace {

qint64 maskRowBytes(qint64 width)
{
    return (width + 31) / 32 * 4;
}

// The stored height counts the picture and its mask; an odd one can only be the picture's.
qint64 pictureRows(qint64 storedHeight)
{
    return storedHeight % 2 ? storedHeight : storedHeight / 2;
}

// Takes `rows` rows of `rowBytes` from the front of rest; fails when rest holds fewer.
QByteArrayView takeRows(QByteArrayView& rest, qint64 rowBytes, qint64 rows)
{
    if (rows > 0 && rowBytes > rest.size() / rows) failStreamRead();
    const QByteArrayView taken = rest.first(rowBytes * rows);
    rest = rest.sliced(taken.size());
    return taken;
}

void applyMask(QImage& image, QByteArrayView mask, const DibHeader& header)
{
    const qint64 rowBytes = maskRowBytes(header.width);
    for (qint64 row = 0; row < header.height; ++row) {
        const auto* bits = reinterpret_cast<const uchar*>(mask.data() + row * rowBytes);
        auto* dst =
            reinterpret_cast<QRgb*>(image.scanLine(int(header.topDown ? row : header.height - 1 - row)));
        for (qint64 x = 0; x < header.width; ++x)
            if (bits[x / 8] & (0x80 >> (x % 8))) dst[x] = 0;
    }
}

} // namespace

IconBitmap readIconBitmap(QByteArrayView entry, int directoryWidth, int directoryHeight)
{
    IconBitmap bitmap;
    DibHeader& header = bitmap.header;
    header = readDibHeader(entry);
    // Nothing writes compressed icon bitmaps; their mask could not be found anyway.
    if (header.coding != DibCoding::Plain) failBitmapInvalid();
    if (header.width == 0 && header.height == 0) {
        header.width = directoryWidth;
        header.height = directoryHeight;
    } else {
        header.height = pictureRows(header.height);
    }
    if (header.width <= 0 || header.height <= 0) failBitmapInvalid();
    // Icons keep their alpha in the byte that plain 32-bit bitmaps leave unused.
    if (header.bitCount == 32 && header.masks.alpha == 0 && header.masks.red == 0xff0000 &&
        header.masks.green == 0xff00 && header.masks.blue == 0xff)
        header.masks.alpha = 0xff000000;

    const qint64 tableBytes = header.paletteEntries * header.paletteEntryBytes;
    if (tableBytes > entry.size() - header.paletteOffset) failStreamRead();
    bitmap.colourTable = entry.sliced(header.paletteOffset, tableBytes);
    QByteArrayView rest = entry.sliced(header.paletteOffset + tableBytes);
    bitmap.pixels = takeRows(rest, dibRowBytes(header), header.height);
    // An embedded colour profile after the pixels leaves no room for a mask before it.
    const qint64 pixelsEnd = entry.size() - rest.size();
    if (header.profileOffset >= pixelsEnd)
        rest.truncate(std::min(rest.size(), header.profileOffset - pixelsEnd));
    const qint64 maskBytes = maskRowBytes(header.width) * header.height;
    if (rest.size() >= maskBytes) bitmap.mask = rest.first(maskBytes);
    return bitmap;
}

QImage decodeIconBitmap(const IconBitmap& bitmap)
{
    QImage image =
        decodeDibPixels(bitmap.header, readDibPalette(bitmap.header, bitmap.colourTable), bitmap.pixels);
    if (image.format() == QImage::Format_ARGB32) return image;
    image.reinterpretAsFormat(QImage::Format_ARGB32);
    if (!bitmap.mask.isEmpty()) applyMask(image, bitmap.mask, bitmap.header);
    return image;
}
