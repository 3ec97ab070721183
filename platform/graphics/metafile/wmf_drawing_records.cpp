/*
 * Turns the parameters of WMF drawing records, such as lines, shapes, arcs, pixels and text, into
 * typed records appended to the parse. The entry point switches on the function number and reads
 * simple records in place, while point lists, arcs and text go through helpers. All of them
 * advance one reader, so the order of the reads is the stored layout, which often puts y before x
 * and the last argument first. Nothing is drawn here, and coordinates stay in logical units.
 */
#include "platform/graphics/decode_limits.h"
#include "platform/graphics/metafile/text_codec.h"
#include "platform/graphics/metafile/wmf_records.h"

namespace metafile {

namespace {

using namespace record;

enum : quint16 {
    kSetPixel = 0x041F,
    kLineTo = 0x0213,
    kMoveTo = 0x0214,
    kPolygon = 0x0324,
    kPolyline = 0x0325,
    kEllipse = 0x0418,
    kRectangle = 0x041B,
    kTextOut = 0x0521,
    kPolyPolygon = 0x0538,
    kRoundRect = 0x061C,
    kArc = 0x0817,
    kPie = 0x081A,
    kChord = 0x0830,
    kExtTextOut = 0x0A32,
};

// Either option means that a rectangle follows the option word; without both, the string comes
// next.
constexpr quint16 kClippedOrOpaque = kTextOpaque | kTextClipped;

QPolygonF readPoints(ByteReader& r, qint64 count)
{
    // The count is checked against the bytes left, four to a point, and the larger decoded size is
    // claimed before the reserve, so a bad count cannot set the allocation.
    checkFits(count, 4, r.remaining());
    claimDecodedBytes(count * qint64(sizeof(QPointF)));
    QPolygonF points;
    points.reserve(count);
    for (qint64 i = 0; i < count; ++i)
        points.append(readXY(r));
    return points;
}

void addPoly(WmfParse& parse, PolyKind kind, ByteReader& r)
{
    parse.add(Poly{kind, readPoints(r, r.i16())});
}

void addPolyPolygon(WmfParse& parse, ByteReader& r)
{
    // The counts of all polygons come first, then all their points. Counts of 3 and 4 take 4 bytes
    // and call for 7 points, 28 bytes more.
    const int polygons = r.u16();
    checkFits(polygons, 2, r.remaining());
    std::vector<int> counts(size_t(polygons), 0);
    // 64 bits wide, because 65535 counts of 65535 add up to more than an int holds.
    qint64 total = 0;
    for (int& count : counts) {
        count = r.u16();
        total += count;
    }
    checkFits(total, 4, r.remaining());
    PolyPoly shape{true, {}};
    for (const int count : counts)
        shape.parts.push_back(readPoints(r, count));
    parse.add(std::move(shape));
}

void addArc(WmfParse& parse, ArcKind kind, ByteReader& r)
{
    // The end point is stored ahead of the start, and both ahead of the box; the record takes them
    // the other way round.
    const QPointF end = readYX(r);
    const QPointF start = readYX(r);
    const QRectF box = readBottomRightTopLeft(r);
    parse.add(Arc{kind, box, start, end});
}

// A string of `count` bytes, padded to a whole number of words.
QByteArrayView readString(ByteReader& r, int count)
{
    if (count < 0) failInvalid();
    const QByteArrayView bytes = r.take(count);
    // A string of 5 bytes is followed by one byte of padding, which must go before the next field
    // is read. A string that ends the record may lack it.
    if (count % 2 && r.remaining() > 0) r.skip(1);
    return bytes;
}

void addTextOut(WmfParse& parse, ByteReader& r)
{
    // Here the string precedes its reference point; in the extended form below the point comes
    // first.
    const QByteArrayView bytes = readString(r, r.i16());
    Text text;
    text.text = decodeAnsi(bytes);
    text.reference = readYX(r);
    parse.add(std::move(text));
}

void addExtTextOut(WmfParse& parse, ByteReader& r)
{
    Text text;
    text.reference = readYX(r);
    const int count = r.i16();
    text.options = r.u16();
    if (text.options & kClippedOrOpaque) {
        // This rectangle is stored left, top, right, bottom, unlike the boxes of the shape
        // records, so the shared reader does not fit.
        const double left = r.i16();
        const double top = r.i16();
        const double right = r.i16();
        const double bottom = r.i16();
        text.box = QRectF(QPointF(left, top), QPointF(right, bottom)).normalized();
    }
    text.text = decodeAnsi(readString(r, count));
    // Character advances are optional: present when the record has room for them.
    if (r.remaining() >= 2 * qint64(count)) {
        // One advance for each byte of the string, along x only. A count of 3 needs 6 bytes here,
        // after 3 of text and 1 of padding. A negative count has already failed in readString.
        text.advances.reserve(size_t(count));
        for (int i = 0; i < count; ++i)
            text.advances.emplace_back(r.i16(), 0);
    }
    parse.add(std::move(text));
}

} // namespace

bool readWmfDrawingRecord(WmfParse& parse, quint16 function, ByteReader& r)
{
    switch (function) {
    case kMoveTo:
        parse.add(MoveTo{readYX(r)});
        return true;
    case kLineTo:
        parse.add(LineTo{readYX(r)});
        return true;
    case kPolyline:
        addPoly(parse, PolyKind::Polyline, r);
        return true;
    case kPolygon:
        addPoly(parse, PolyKind::Polygon, r);
        return true;
    case kPolyPolygon:
        addPolyPolygon(parse, r);
        return true;
    case kRectangle:
    case kEllipse: {
        const QRectF box = readBottomRightTopLeft(r);
        parse.add(Box{function == kRectangle ? BoxKind::Rectangle : BoxKind::Ellipse, box, {}});
        return true;
    }
    case kRoundRect: {
        const double height = r.i16();
        const double width = r.i16();
        const QRectF box = readBottomRightTopLeft(r);
        parse.add(Box{BoxKind::RoundRect, box, QSizeF(width, height)});
        return true;
    }
    case kArc:
        addArc(parse, ArcKind::Arc, r);
        return true;
    case kPie:
        addArc(parse, ArcKind::Pie, r);
        return true;
    case kChord:
        addArc(parse, ArcKind::Chord, r);
        return true;
    case kSetPixel: {
        // Read into a local first, as the colour is stored before the point but follows it in the
        // braces, which evaluate from left to right.
        const QRgb colour = colourRef(r.u32());
        parse.add(SetPixel{readYX(r), colour});
        return true;
    }
    case kTextOut:
        addTextOut(parse, r);
        return true;
    case kExtTextOut:
        addExtTextOut(parse, r);
        return true;
    default:
        // Nothing has been read from the parameters at this point, so the next group can be
        // offered the same reader.
        return false;
    }
}

} // namespace metafile
