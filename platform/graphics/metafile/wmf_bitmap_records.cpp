#include "platform/graphics/metafile/dib_image.h"
#include "platform/graphics/metafile/raster_ops.h"
#include "platform/graphics/metafile/transfer_sources.h"
#include "platform/graphics/metafile/wmf_records.h"

namespace metafile {

namespace {

using namespace record;

enum : quint16 {
    kPatBlt = 0x061D,
    kDibBitBlt = 0x0940,
    kDibStretchBlt = 0x0B41,
    kSetDibToDev = 0x0D33,
    kStretchDib = 0x0F43,
};

// Forms of the two blits that carry no bitmap: their parameters have a spare word instead.
constexpr qsizetype kBitBltWithoutBitmap = 18;
constexpr qsizetype kStretchBltWithoutBitmap = 22;

QRectF readRect(ByteReader& r)
{
    const double height = r.i16();
    const double width = r.i16();
    const QPointF at = readYX(r);
    return {at, QSizeF(width, height)};
}

// DIBBitBlt gives one extent for source and destination, in the destination's logical units. A
// bitmap that holds that extent from the source's origin on is copied pixel for pixel; one that
// falls short was recorded at another resolution, and what it holds from the origin on is
// stretched over the destination.
QRectF bitBltSource(QPointF sourceAt, const QRectF& dest, const QImage& image)
{
    const QRectF extent(sourceAt, QSizeF(std::abs(dest.width()), std::abs(dest.height())));
    if (image.isNull() || QRectF(image.rect()).contains(extent)) return QRectF(sourceAt, dest.size());
    return QRectF(sourceAt, QSizeF(image.width() - sourceAt.x(), image.height() - sourceAt.y()));
}

void add(WmfParse& parse, Blit blit)
{
    if (!ropUsesSource(blit.rop)) blit.image = QImage();
    parse.add(std::move(blit));
}

} // namespace

bool readWmfBitmapRecord(WmfParse& parse, quint16 function, ByteReader& r)
{
    switch (function) {
    case kPatBlt: {
        const quint32 rop = r.u32();
        add(parse, Blit{readRect(r), {}, {}, rop});
        return true;
    }
    case kDibBitBlt: {
        const bool withBitmap = r.size() != kBitBltWithoutBitmap;
        const quint32 rop = r.u32();
        const QPointF source = readYX(r);
        if (!withBitmap) r.skip(2);
        const QRectF dest = readRect(r);
        const QImage image = withBitmap ? decodePackedDib(r.take(r.remaining()), kDibRgbColours) : QImage();
        add(parse, Blit{dest, bitBltSource(source, dest, image), image, rop});
        return true;
    }
    case kDibStretchBlt: {
        const bool withBitmap = r.size() != kStretchBltWithoutBitmap;
        const quint32 rop = r.u32();
        const QRectF source = readRect(r);
        if (!withBitmap) r.skip(2);
        const QRectF dest = readRect(r);
        const QImage image = withBitmap ? decodePackedDib(r.take(r.remaining()), kDibRgbColours) : QImage();
        add(parse, Blit{dest, source, image, rop});
        return true;
    }
    case kStretchDib: {
        const quint32 rop = r.u32();
        const int usage = r.u16();
        const QRectF source = readRect(r);
        const QRectF dest = readRect(r);
        const QImage image = decodePackedDib(r.take(r.remaining()), usage);
        add(parse, Blit{dest, fromBottom(source, image), image, rop});
        return true;
    }
    case kSetDibToDev: {
        const int usage = r.u16();
        const int scans = r.u16();
        const int firstScan = r.u16();
        const QPointF source = readYX(r);
        const QRectF dest = readRect(r);
        if (scans == 0) return true;
        // The bits hold `scans` rows from `firstScan` up; the source counts rows of the whole bitmap.
        const QImage image = decodePackedDib(r.take(r.remaining()), usage, scans);
        Blit blit{dest, scanSource(source, dest.size(), firstScan, image), image, kRopSrcCopy};
        blit.pixelSized = true;
        add(parse, std::move(blit));
        return true;
    }
    default:
        return false;
    }
}

} // namespace metafile
