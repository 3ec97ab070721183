/*
 * Turns the EMF records that move bitmaps, fill gradients or paint regions into Blit, Gradient and
 * PaintRegion entries of the parse's record list. The dispatcher at the end picks a helper by
 * record type, and the helper reads its fields in stored order from one cursor, so each read or
 * skip fixes where the next one lands. Bitmaps lie elsewhere in the record and are fetched through
 * a second reader by offset. A transfer that comes to nothing, such as one whose corners lie on a
 * line, adds no entry, yet its type still counts as handled.
 */
#include "platform/graphics/decode_limits.h"
#include "platform/graphics/metafile/emf_records.h"
#include "platform/graphics/metafile/raster_ops.h"
#include "platform/graphics/metafile/transfer_sources.h"

namespace metafile {

namespace {

using namespace record;

enum : quint32 {
    kFillRgn = 71,
    kFrameRgn = 72,
    kInvertRgn = 73,
    kPaintRgn = 74,
    kBitBlt = 76,
    kStretchBlt = 77,
    kMaskBlt = 78,
    kPlgBlt = 79,
    kSetDiBitsToDevice = 80,
    kStretchDiBits = 81,
    kAlphaBlend = 114,
    kTransparentBlt = 116,
    kGradientFill = 118,
};

// Two 32-bit coordinates, three 16-bit colour channels and two skipped bytes: 8 + 6 + 2.
constexpr qint64 kVertexBytes = 16;

struct BitmapFields {
    quint32 usage, offInfo, infoBytes, offBits, bitsBytes;
};

// With usageFirst false, usage stays 0 until the caller fills it, as the DIB records store it
// behind these four fields.
BitmapFields readBitmapFields(ByteReader& r, bool usageFirst)
{
    BitmapFields f{};
    if (usageFirst) f.usage = r.u32();
    f.offInfo = r.u32();
    f.infoBytes = r.u32();
    f.offBits = r.u32();
    f.bitsBytes = r.u32();
    return f;
}

// The bitmap of a transfer; none when the record carries none, which only a transfer that ignores
// its source may do.
QImage bitmapOf(const ByteReader& record, const BitmapFields& f, quint32 rop)
{
    if (f.infoBytes == 0) {
        if (ropUsesSource(rop)) failInvalid();
        return {};
    }
    return readRecordBitmap(record, f.offInfo, f.infoBytes, f.offBits, f.bitsBytes, f.usage);
}

// The mask MaskBlt and PlgBlt carry after their source bitmap; a null image when they carry none.
struct Mask {
    QPoint at;
    QImage image;
};

// Moves r past the position and all five bitmap fields even when there is no mask, so it has to be
// called right where they begin.
Mask readMask(const ByteReader& record, ByteReader& r)
{
    Mask mask;
    const QPointF at = readPointL(r);
    mask.at = at.toPoint();
    const BitmapFields f = readBitmapFields(r, true);
    if (f.infoBytes != 0)
        mask.image = readRecordBitmap(record, f.offInfo, f.infoBytes, f.offBits, f.bitsBytes, f.usage);
    return mask;
}

enum : quint32 { kAlphaFromPixels = 1 };

// AlphaBlend's fourth field is its blend function: the constant alpha in the third byte, whether
// the pixels carry alpha of their own in the fourth.
QImage blendedBitmap(const ByteReader& record, const BitmapFields& f, quint32 blend)
{
    const QImage image = bitmapOf(record, f, kRopSrcCopy);
    if (image.isNull()) return image;
    // A blend of 0x01800000 gives a constant alpha of 0x80, 128 of 255, and a fourth byte of 1, so
    // the pixels' own alpha counts too.
    return blendSource(image, record.sliceAt(f.offInfo, f.infoBytes), record.sliceAt(f.offBits, f.bitsBytes),
                       int(blend >> 16 & 0xFF), (blend >> 24 & 0xFF) == kAlphaFromPixels);
}

// A quaternary operation keeps the background operation's index in its top byte; the foreground's
// is the one a ternary operation has.
quint32 backgroundOf(quint32 rop4)
{
    // For 0xAACC0000 this takes index 0xAA, while addBlt takes the foreground's 0xCC from the byte
    // below.
    return ternaryRop(rop4 >> 24);
}

// BitBlt, StretchBlt, MaskBlt, AlphaBlend and TransparentBlt share their first fields.
void addBlt(EmfParse& parse, quint32 type, const ByteReader& record, ByteReader& r)
{
    r.skip(16); // bounds
    const QPointF destAt = readPointL(r);
    const QPointF destSize = readPointL(r);
    const quint32 field = r.u32();
    const QPointF sourceAt = readPointL(r);
    r.skip(24 + 4); // source transform, background colour
    const BitmapFields f = readBitmapFields(r, true);
    // BitBlt and MaskBlt store no source size, so theirs equals the destination's. The other types
    // have two more fields here, which must be read before anything that follows.
    QPointF sourceSize = destSize;
    if (type != kBitBlt && type != kMaskBlt) sourceSize = readPointL(r);
    // Blending and keyed transfers are drawn as copies; their fourth field is no raster operation.
    const bool copies = type == kAlphaBlend || type == kTransparentBlt;
    const quint32 rop = copies ? kRopSrcCopy : type == kMaskBlt ? ternaryRop(field >> 16 & 0xFF) : field;
    Blit blit{QRectF(destAt, QSizeF(destSize.x(), destSize.y())),
              QRectF(sourceAt, QSizeF(sourceSize.x(), sourceSize.y())), QImage(), rop};
    if (type == kMaskBlt) {
        const Mask mask = readMask(record, r);
        if (!mask.image.isNull()) {
            // A mirrored source has a negative size; normalized() makes it positive before the
            // mask is fitted to it.
            const std::optional<QImage> over = maskOver(mask.image, mask.at, blit.source.normalized().size());
            // A mask that does not cover the source fails the transfer.
            if (!over) return;
            blit.mask = *over;
            blit.backgroundRop = backgroundOf(field);
        }
    }
    // Under a mask either operation may draw, so the source is needed as soon as one of the two
    // uses it.
    const bool usesSource = ropUsesSource(rop) || (!blit.mask.isNull() && ropUsesSource(blit.backgroundRop));
    // kRopNop lets a record without a bitmap through when no operation needs one. A bitmap that is
    // present is still decoded, so damage in it is noticed, and is dropped further down.
    blit.image = type == kAlphaBlend ? blendedBitmap(record, f, field)
                                     : bitmapOf(record, f, usesSource ? kRopSrcCopy : kRopNop);
    if (type == kTransparentBlt && !blit.image.isNull()) {
        // The 32-bit copy is claimed before it is made: 100 by 50 pixels claim 20,000 bytes.
        const PictureMemory converted =
            claimWorkingBytes(4 * qint64(blit.image.width()) * blit.image.height());
        blit.image = blit.image.convertToFormat(QImage::Format_ARGB32);
        const QRgb key = colourRef(field);
        for (int y = 0; y < blit.image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(blit.image.scanLine(y));
            // Alpha is left out of the comparison. A match becomes 0, fully transparent, so the
            // plain copy drawn later leaves the destination showing there.
            for (int x = 0; x < blit.image.width(); ++x)
                if ((line[x] & 0xFFFFFF) == (key & 0xFFFFFF)) line[x] = 0;
        }
    }
    if (!usesSource) blit.image = QImage();
    parse.add(std::move(blit));
}

// PlgBlt: the source rectangle onto the parallelogram of three corners (upper left, upper right,
// lower left), drawn where its mask is set.
void addPlgBlt(EmfParse& parse, const ByteReader& record, ByteReader& r)
{
    r.skip(16); // bounds
    const QPointF corner = readPointL(r);
    const QPointF right = readPointL(r);
    const QPointF below = readPointL(r);
    const QPointF sourceAt = readPointL(r);
    const QPointF sourceSize = readPointL(r);
    r.skip(24 + 4); // source transform, background colour
    const BitmapFields f = readBitmapFields(r, true);
    const Mask mask = readMask(record, r);
    QImage image = bitmapOf(record, f, kRopSrcCopy);
    const QRectF source(sourceAt, QSizeF(sourceSize.x(), sourceSize.y()));
    // An empty source has to leave here, as its width and height divide below.
    if (image.isNull() || source.width() == 0 || source.height() == 0) return;
    if (!mask.image.isNull()) image = maskedSource(image, sourceAt.toPoint(), mask.image, mask.at);
    // The source's top left lands on corner. A 10 by 20 source at 0,0 with corners 100,100,
    // 120,100 and 100,140 gets m11 = 2, m22 = 2 and a shift of 100,100, so its far corner 10,20
    // lands on 120,140.
    const double m11 = (right.x() - corner.x()) / source.width();
    const double m12 = (right.y() - corner.y()) / source.width();
    const double m21 = (below.x() - corner.x()) / source.height();
    const double m22 = (below.y() - corner.y()) / source.height();
    const QTransform toLogical(m11, m12, m21, m22, corner.x() - m11 * source.left() - m21 * source.top(),
                               corner.y() - m12 * source.left() - m22 * source.top());
    if (!toLogical.isInvertible()) return;
    // The destination is only the box around the four corners; the exact placement is in
    // sourceToLogical.
    Blit blit{QPolygonF({corner, right, right + below - corner, below}).boundingRect(), source, image,
              kRopSrcCopy};
    blit.sourceToLogical = toLogical;
    parse.add(std::move(blit));
}

// The fields StretchDIBits and SetDIBitsToDevice begin with, after their bounds.
struct DibRecordStart {
    QPointF destAt;
    QPointF sourceAt;
    QSizeF sourceSize;
    BitmapFields fields;
};

// Leaves r where the two records part: a raster operation and destination size for one, a range of
// scan lines for the other.
DibRecordStart readDibRecordStart(ByteReader& r)
{
    r.skip(16);
    DibRecordStart start;
    start.destAt = readPointL(r);
    start.sourceAt = readPointL(r);
    const QPointF sourceSize = readPointL(r);
    start.sourceSize = QSizeF(sourceSize.x(), sourceSize.y());
    start.fields = readBitmapFields(r, false);
    start.fields.usage = r.u32();
    return start;
}

void addStretchDiBits(EmfParse& parse, const ByteReader& record, ByteReader& r)
{
    const DibRecordStart start = readDibRecordStart(r);
    const quint32 rop = r.u32();
    const QPointF destSize = readPointL(r);
    QImage image = bitmapOf(record, start.fields, rop);
    const QRectF source = fromBottom(QRectF(start.sourceAt, start.sourceSize), image);
    // The image goes only now, since fromBottom takes it to place the source rectangle.
    if (!ropUsesSource(rop)) image = QImage();
    parse.add(Blit{QRectF(start.destAt, QSizeF(destSize.x(), destSize.y())), source, image, rop});
}

void addSetDiBitsToDevice(EmfParse& parse, const ByteReader& record, ByteReader& r)
{
    const DibRecordStart start = readDibRecordStart(r);
    const qint64 firstScan = r.u32();
    const qint64 scans = r.u32();
    // Passed on, a count of 0 would mean to the decoder that no row count was given, not that
    // there are no rows.
    if (scans == 0) return;
    const BitmapFields& f = start.fields;
    const QImage image =
        readRecordBitmap(record, f.offInfo, f.infoBytes, f.offBits, f.bitsBytes, f.usage, scans);
    Blit blit{QRectF(start.destAt, start.sourceSize),
              scanSource(start.sourceAt, start.sourceSize, firstScan, image), image, kRopSrcCopy};
    // The record has no destination size of its own; the source's serves, counted in device pixels
    // instead of logical units.
    blit.pixelSized = true;
    parse.add(std::move(blit));
}

void addGradient(EmfParse& parse, ByteReader& r)
{
    r.skip(16);
    const qint64 vertices = r.u32();
    const qint64 pieces = r.u32();
    Gradient g;
    g.mode = int(r.u32());
    // Values from 0x80000000 up turn negative in the cast, hence the check at both ends.
    if (g.mode < 0 || g.mode > 2) failInvalid();
    // The count is held against the bytes left before the list grows by it.
    checkFits(vertices, kVertexBytes, r.remaining());
    for (qint64 i = 0; i < vertices; ++i) {
        const QPointF at = readPointL(r);
        // Channels are 16 bits wide and keep their high byte: 0x8000 becomes 128.
        const int red = r.u16() >> 8;
        const int green = r.u16() >> 8;
        const int blue = r.u16() >> 8;
        r.skip(2);
        g.vertices.push_back({at, qRgb(red, green, blue)});
    }
    // Mode 2 joins three vertices a piece, 12 bytes of indices; the others take two, 8 bytes, and
    // leave the third index 0.
    const int corners = g.mode == 2 ? 3 : 2;
    checkFits(pieces, 4 * corners, r.remaining());
    for (qint64 i = 0; i < pieces; ++i) {
        std::array<int, 3> piece{};
        for (int c = 0; c < corners; ++c) {
            const quint32 index = r.u32();
            // With 4 vertices, indices 0 to 3 pass. Checking here means a kept piece names only
            // vertices that were read.
            if (index >= quint32(vertices)) failInvalid();
            piece[size_t(c)] = int(index);
        }
        g.pieces.push_back(piece);
    }
    parse.add(std::move(g));
}

void addRegionPaint(EmfParse& parse, quint32 type, ByteReader& r)
{
    r.skip(16);
    // The region's size comes first but its data last, after the brush and frame size some types
    // put between.
    const qint64 bytes = r.u32();
    PaintRegion paint{RegionPaint::Paint, RegionSpec{}, std::nullopt, {}};
    if (type == kFillRgn || type == kFrameRgn) paint.brush = parse.objectRef(r.u32());
    if (type == kFrameRgn) {
        const QPointF stroke = readPointL(r);
        paint.frame = QSizeF(stroke.x(), stroke.y());
    }
    paint.how = type == kFillRgn     ? RegionPaint::Fill
                : type == kFrameRgn  ? RegionPaint::Frame
                : type == kInvertRgn ? RegionPaint::Invert
                                     : RegionPaint::Paint;
    paint.region = readRegionData(r, bytes);
    parse.add(std::move(paint));
}

} // namespace

bool readEmfBitmapRecord(EmfParse& parse, quint32 type, ByteReader& r)
{
    // Bitmap offsets count from the record's start, so they need a reader that stays there while r
    // moves on.
    const ByteReader record(r.data());
    switch (type) {
    case kBitBlt:
    case kStretchBlt:
    case kMaskBlt:
    case kAlphaBlend:
    case kTransparentBlt:
        addBlt(parse, type, record, r);
        return true;
    case kStretchDiBits:
        addStretchDiBits(parse, record, r);
        return true;
    case kPlgBlt:
        addPlgBlt(parse, record, r);
        return true;
    case kSetDiBitsToDevice:
        addSetDiBitsToDevice(parse, record, r);
        return true;
    case kGradientFill:
        addGradient(parse, r);
        return true;
    case kFillRgn:
    case kFrameRgn:
    case kInvertRgn:
    case kPaintRgn:
        addRegionPaint(parse, type, r);
        return true;
    default:
        return false;
    }
}

} // namespace metafile
