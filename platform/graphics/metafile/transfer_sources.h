#pragma once

#include <QByteArrayView>
#include <QImage>
#include <optional>

// What block transfers take from the bitmaps their records carry: which rows, which pixels a mask
// lets through, and how much of the source shows through a blend.
namespace metafile {

// Source rectangles of the DIB records count rows from the bitmap's bottom.
QRectF fromBottom(QRectF source, const QImage& image);

// SetDIBitsToDevice: `scans` holds the scan lines from `firstScan` up (counted from the bitmap's
// bottom, as the source's origin is); the part of the image the source takes.
QRectF scanSource(QPointF sourceAt, QSizeF size, qint64 firstScan, const QImage& scans);

// Whether a pixel of a mask in greys is set: it shows white, as a mask turned into a device bitmap
// does.
inline bool maskSet(uchar grey)
{
    return grey >= 128;
}

// MaskBlt: the mask's pixels from `maskAt` on, `size` of them, in greys. None when the mask does
// not cover them: the transfer then fails.
std::optional<QImage> maskOver(const QImage& mask, QPoint maskAt, QSizeF size);

// PlgBlt: the source with its pixels made transparent where the mask is clear, the mask's `maskAt`
// over the source's `sourceAt`; a mask smaller than the source repeats.
QImage maskedSource(const QImage& source, QPoint sourceAt, const QImage& mask, QPoint maskAt);

// AlphaBlend: the source as premultiplied pixels weighed by the constant alpha (0-255). With
// `perPixel`, the alpha bytes of a 32-bit bitmap's stored pixels, already premultiplied into their
// colours, weigh each pixel too.
QImage blendSource(const QImage& decoded, QByteArrayView info, QByteArrayView bits, int constantAlpha,
                   bool perPixel);

} // namespace metafile
