#include "platform/graphics/metafile/transfer_sources.h"

#include "platform/graphics/decode_limits.h"
#include "platform/graphics/dib.h"

#include <vector>

namespace metafile {

namespace {

constexpr int kOpaque = 255;

qint64 pixelCount(const QImage& image)
{
    return qint64(image.width()) * image.height();
}

// The alpha bytes a 32-bit bitmap stores in its pixels, which decoding reads only when a mask names
// them; empty when the bitmap has none.
std::vector<quint8> storedAlpha(QByteArrayView info, QByteArrayView bits, const QImage& decoded)
{
    const DibHeader header = readDibHeader(info);
    if (header.bitCount != 32 || header.coding != DibCoding::Plain || header.masks.alpha != 0) return {};
    // blendSource indexes the result by the decoded image's width, so the sizes must agree.
    if (header.width != decoded.width() || header.height != decoded.height()) return {};
    const qint64 rowBytes = dibRowBytes(header);
    if (rowBytes * header.height > bits.size()) return {};
    std::vector<quint8> alpha(size_t(header.width * header.height));
    for (qint64 row = 0; row < header.height; ++row) {
        // Bottom-up bitmaps store the last picture row first: of 3 rows, stored row 0 goes to y =
        // 2.
        const qint64 y = header.topDown ? row : header.height - 1 - row;
        for (qint64 x = 0; x < header.width; ++x)
            alpha[size_t(y * header.width + x)] = quint8(bits[row * rowBytes + 4 * x + 3]);
    }
    return alpha;
}

} // namespace

QRectF fromBottom(QRectF source, const QImage& image)
{
    // In an image 100 high, a rectangle 20 high whose bottom lies 10 up gets its top at 70.
    source.moveTop(image.height() - source.top() - source.height());
    return source;
}

QRectF scanSource(QPointF sourceAt, QSizeF size, qint64 firstScan, const QImage& scans)
{
    // The image holds scans from firstScan on: with firstScan 40, y = 50 lies 10 up from its
    // bottom.
    return fromBottom(QRectF(QPointF(sourceAt.x(), sourceAt.y() - double(firstScan)), size), scans);
}

std::optional<QImage> maskOver(const QImage& mask, QPoint maskAt, QSizeF size)
{
    // Sizes and offsets come from the file: compared before any rectangle is made of them.
    if (maskAt.x() < 0 || maskAt.y() < 0 || maskAt.x() + size.width() > mask.width() ||
        maskAt.y() + size.height() > mask.height())
        return std::nullopt;
    // The part copied, then in greys, beside the whole mask.
    const PictureMemory copies = claimWorkingBytes(5 * qint64(size.width()) * qint64(size.height()));
    return mask.copy(QRect(maskAt, size.toSize())).convertToFormat(QImage::Format_Grayscale8);
}

QImage maskedSource(const QImage& source, QPoint sourceAt, const QImage& mask, QPoint maskAt)
{
    // The masked copy beside the source, and the mask in greys.
    const PictureMemory copies = claimWorkingBytes(4 * pixelCount(source) + pixelCount(mask));
    QImage out = source.convertToFormat(QImage::Format_ARGB32);
    const QImage grey = mask.convertToFormat(QImage::Format_Grayscale8);
    const auto wrap = [](qint64 v, int n) { return int((v % n + n) % n); };
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        const uchar* row = grey.constScanLine(wrap(qint64(maskAt.y()) + y - sourceAt.y(), grey.height()));
        for (int x = 0; x < out.width(); ++x)
            if (!maskSet(row[wrap(qint64(maskAt.x()) + x - sourceAt.x(), grey.width())])) line[x] = 0;
    }
    return out;
}

QImage blendSource(const QImage& decoded, QByteArrayView info, QByteArrayView bits, int constantAlpha,
                   bool perPixel)
{
    // Beside the decoded pixels: their alpha bytes, the pixels converted and the blended ones.
    const PictureMemory copies = claimWorkingBytes(9 * pixelCount(decoded));
    const std::vector<quint8> stored = perPixel ? storedAlpha(info, bits, decoded) : std::vector<quint8>();
    const bool ownAlpha = perPixel && decoded.hasAlphaChannel();
    const QImage pixels = decoded.convertToFormat(QImage::Format_ARGB32);
    QImage out(pixels.size(), QImage::Format_ARGB32_Premultiplied);
    if (out.isNull()) return {};
    for (int y = 0; y < out.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const int alpha = !stored.empty() ? stored[size_t(y) * size_t(out.width()) + size_t(x)]
                              : ownAlpha      ? qAlpha(in[x])
                                              : kOpaque;
            // A colour brighter than its alpha is no premultiplied colour; held to the alpha, it
            // cannot overflow into the neighbouring channel when blended.
            const auto weigh = [&](int c) { return std::min(c, alpha) * constantAlpha / kOpaque; };
            line[x] = qRgba(weigh(qRed(in[x])), weigh(qGreen(in[x])), weigh(qBlue(in[x])),
                            alpha * constantAlpha / kOpaque);
        }
    }
    return out;
}

} // namespace metafile
