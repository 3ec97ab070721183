/*
 * Turns the EMF records for lines, curves, polygons, arcs and boxes into shapes added to the
 * parse, without drawing or tracking a current position. readEmfDrawingRecord dispatches on the
 * record type, and the 16-bit and 32-bit forms of a record share one reader, told apart by a
 * `small` flag. Point lists go through readPoints, which checks the count before it reserves
 * memory.
 */
#include "platform/graphics/decode_limits.h"
#include "platform/graphics/metafile/emf_records.h"

#include <cmath>

namespace metafile {

namespace {

using namespace record;

enum : quint32 {
    kPolyBezier = 2,
    kPolygon = 3,
    kPolyline = 4,
    kPolyBezierTo = 5,
    kPolylineTo = 6,
    kPolyPolyline = 7,
    kPolyPolygon = 8,
    kSetPixelV = 15,
    kMoveToEx = 27,
    kAngleArc = 41,
    kEllipse = 42,
    kRectangle = 43,
    kRoundRect = 44,
    kArc = 45,
    kChord = 46,
    kPie = 47,
    kLineTo = 54,
    kArcTo = 55,
    kPolyDraw = 56,
    kPolyBezier16 = 85,
    kPolygon16 = 86,
    kPolyline16 = 87,
    kPolyBezierTo16 = 88,
    kPolylineTo16 = 89,
    kPolyPolyline16 = 90,
    kPolyPolygon16 = 91,
    kPolyDraw16 = 92,
};

// The close bit is combined with one of the other values, so 0x03 is a line that closes. Since
// 0x06 shares bits with both 0x02 and 0x04, the kind must be compared whole after removing the
// close bit, not tested bit by bit.
enum PointType : quint8 {
    kPointClose = 0x01,
    kPointLineTo = 0x02,
    kPointBezierTo = 0x04,
    kPointMoveTo = 0x06
};

// The count comes from the record, so it is checked against the bytes left and the limit for one
// figure before anything is reserved. Points grow when read: 1000 small ones take 4000 bytes in
// the record but 16000 as pairs of doubles, and it is the larger size that is claimed.
QPolygonF readPoints(ByteReader& r, qint64 count, bool small)
{
    checkFits(count, small ? 4 : 8, r.remaining());
    if (count > kMaxPointsPerFigure) failInvalid();
    claimDecodedBytes(count * qint64(sizeof(QPointF)));
    QPolygonF points;
    points.reserve(count);
    for (qint64 i = 0; i < count; ++i)
        points.append(small ? readPointS(r) : readPointL(r));
    return points;
}

// The default stands for the two plain polyline types, as addPoly is called for no other type
// missing above.
PolyKind polyKind(quint32 type)
{
    switch (type) {
    case kPolyBezier:
    case kPolyBezier16:
        return PolyKind::Bezier;
    case kPolygon:
    case kPolygon16:
        return PolyKind::Polygon;
    case kPolyBezierTo:
    case kPolyBezierTo16:
        return PolyKind::BezierTo;
    case kPolylineTo:
    case kPolylineTo16:
        return PolyKind::PolylineTo;
    default:
        return PolyKind::Polyline;
    }
}

void addPoly(EmfParse& parse, quint32 type, bool small, ByteReader& r)
{
    r.skip(16); // bounds
    const qint64 count = r.u32();
    parse.add(Poly{polyKind(type), readPoints(r, count, small)});
}

void addPolyPoly(EmfParse& parse, bool closed, bool small, ByteReader& r)
{
    r.skip(16); // bounds
    const qint64 parts = r.u32();
    const qint64 total = r.u32();
    // Each part has a four-byte count, so this bounds `parts` before the vector is sized by it.
    checkFits(parts, 4, r.remaining());
    std::vector<qint64> counts(static_cast<size_t>(parts));
    qint64 sum = 0;
    for (qint64& count : counts) {
        count = r.u32();
        sum += count;
    }
    // The total is stored apart from the counts and must agree with them: parts of 3 and 4 points
    // need a total of 7.
    if (sum != total) failInvalid();
    checkFits(total, small ? 4 : 8, r.remaining());
    PolyPoly shape{closed, {}};
    for (const qint64 count : counts)
        shape.parts.push_back(readPoints(r, count, small));
    parse.add(std::move(shape));
}

// PolyDraw: a run of moves, lines and curves, read as the records that draw the same.
void addPolyDraw(EmfParse& parse, bool small, ByteReader& r)
{
    r.skip(16); // bounds
    const qint64 count = r.u32();
    // All points are stored ahead of the type bytes, one byte for each point, so both lists are
    // read before the loop pairs them by index.
    const QPolygonF points = readPoints(r, count, small);
    const QByteArrayView types = r.take(count);
    for (qint64 i = 0; i < count;) {
        const quint8 kind = quint8(types[i]) & ~kPointClose;
        if (kind == kPointMoveTo) {
            parse.add(MoveTo{points[i++]});
            continue;
        }
        // Also catches a byte with no kind at all, such as 0 or a lone close bit.
        if (kind != kPointLineTo && kind != kPointBezierTo) failInvalid();
        const PolyKind poly = kind == kPointBezierTo ? PolyKind::BezierTo : PolyKind::PolylineTo;
        QPolygonF run;
        // Neighbouring points of one kind make one shape: types 06 02 02 04 04 04 give a move, a
        // polyline of two points and a Bezier run of three.
        while (i < count && (quint8(types[i]) & ~kPointClose) == kind) {
            run.append(points[i]);
            if (quint8(types[i++]) & kPointClose) break;
        }
        parse.add(Poly{poly, run});
    }
}

// The four arc records share one layout: the ellipse's box, then the points that set where the arc
// starts and ends.
void addArc(EmfParse& parse, ArcKind kind, ByteReader& r)
{
    const QRectF box = readRectL(r);
    const QPointF start = readPointL(r);
    parse.add(Arc{kind, box, start, readPointL(r)});
}

} // namespace

bool readEmfDrawingRecord(EmfParse& parse, quint32 type, ByteReader& r)
{
    switch (type) {
    case kPolyBezier:
    case kPolygon:
    case kPolyline:
    case kPolyBezierTo:
    case kPolylineTo:
        addPoly(parse, type, false, r);
        return true;
    case kPolyBezier16:
    case kPolygon16:
    case kPolyline16:
    case kPolyBezierTo16:
    case kPolylineTo16:
        addPoly(parse, type, true, r);
        return true;
    case kPolyPolyline:
    case kPolyPolygon:
        addPolyPoly(parse, type == kPolyPolygon, false, r);
        return true;
    case kPolyPolyline16:
    case kPolyPolygon16:
        addPolyPoly(parse, type == kPolyPolygon16, true, r);
        return true;
    case kPolyDraw:
    case kPolyDraw16:
        addPolyDraw(parse, type == kPolyDraw16, r);
        return true;
    case kSetPixelV: {
        const QPointF at = readPointL(r);
        parse.add(SetPixel{at, colourRef(r.u32())});
        return true;
    }
    case kMoveToEx:
        parse.add(MoveTo{readPointL(r)});
        return true;
    case kLineTo:
        parse.add(LineTo{readPointL(r)});
        return true;
    case kAngleArc: {
        const QPointF centre = readPointL(r);
        const double radius = r.u32();
        const double start = r.f32();
        const double sweep = r.f32();
        // Floats from a record may be NaN or infinite, which would spread through all geometry
        // computed from the angles.
        if (!std::isfinite(start) || !std::isfinite(sweep)) failInvalid();
        parse.add(AngleArc{centre, radius, start, sweep});
        return true;
    }
    case kEllipse:
    case kRectangle:
        // The corner size stays empty, as it matters to rounded rectangles alone.
        parse.add(Box{type == kEllipse ? BoxKind::Ellipse : BoxKind::Rectangle, readRectL(r), {}});
        return true;
    case kRoundRect: {
        const QRectF box = readRectL(r);
        const QPointF corner = readPointL(r);
        parse.add(Box{BoxKind::RoundRect, box, QSizeF(corner.x(), corner.y())});
        return true;
    }
    case kArc:
        addArc(parse, ArcKind::Arc, r);
        return true;
    case kChord:
        addArc(parse, ArcKind::Chord, r);
        return true;
    case kPie:
        addArc(parse, ArcKind::Pie, r);
        return true;
    case kArcTo:
        addArc(parse, ArcKind::ArcTo, r);
        return true;
    default:
        return false;
    }
}

} // namespace metafile
