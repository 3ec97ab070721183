/*
 * Translates the EMF records that change drawing state, such as mapping, colours, clipping,
 * transforms and paths, into entries of the parsed record list. readEmfStateRecord picks the case
 * by type, and small helpers read the bodies that several types share or that need checking.
 * Nothing is applied here: the entries keep the file's order and take effect when they are played.
 * Saves and restores also go through the parse's depth counter, which has to see them in that same
 * order.
 */
#include "platform/graphics/metafile/emf_records.h"

#include <cmath>
#include <cstring>

namespace metafile {

namespace {

using namespace record;

enum : quint32 {
    kSetWindowExtEx = 9,
    kSetWindowOrgEx = 10,
    kSetViewportExtEx = 11,
    kSetViewportOrgEx = 12,
    kSetMapMode = 17,
    kSetBkMode = 18,
    kSetPolyFillMode = 19,
    kSetRop2 = 20,
    kSetTextAlign = 22,
    kSetTextColor = 24,
    kSetBkColor = 25,
    kOffsetClipRgn = 26,
    kExcludeClipRect = 29,
    kIntersectClipRect = 30,
    kScaleViewportExtEx = 31,
    kScaleWindowExtEx = 32,
    kSaveDc = 33,
    kRestoreDc = 34,
    kSetWorldTransform = 35,
    kModifyWorldTransform = 36,
    kSetArcDirection = 57,
    kSetMiterLimit = 58,
    kBeginPath = 59,
    kEndPath = 60,
    kCloseFigure = 61,
    kFillPath = 62,
    kStrokeAndFillPath = 63,
    kStrokePath = 64,
    kFlattenPath = 65,
    kWidenPath = 66,
    kSelectClipPath = 67,
    kAbortPath = 68,
    kExtSelectClipRgn = 75,
};

// The six values are stored in the order the affine QTransform constructor takes them: the 2x2
// part row by row, then the translation. An infinity or NaN fails here, before it can spread into
// every coordinate mapped through the matrix.
QTransform readXform(ByteReader& r)
{
    double m[6];
    for (double& v : m) {
        v = r.f32();
        if (!std::isfinite(v)) failInvalid();
    }
    return QTransform(m[0], m[1], m[2], m[3], m[4], m[5]);
}

// Each field is read in its own statement to keep the file order: x numerator, x denominator, y
// numerator, y denominator.
void addScale(EmfParse& parse, Space space, ByteReader& r)
{
    const double xNum = r.i32();
    const double xDenom = r.i32();
    const double yNum = r.i32();
    parse.add(ScaleExtent{space, xNum, xDenom, yNum, double(r.i32())});
}

void addSize(EmfParse& parse, Space space, ByteReader& r)
{
    const QPointF size = readPointL(r);
    parse.add(SetExtent{space, QSizeF(size.x(), size.y())});
}

// Only the low 16 bits are kept, so a stored 0x00010002 sets 2.
void addInteger(EmfParse& parse, Setting setting, ByteReader& r)
{
    parse.add(SetInteger{setting, int(r.u32() & 0xFFFF)});
}

// Miter limits are stored as integers; some producers store a float's bits instead.
double miterLimit(quint32 stored)
{
    // Small values are plain integers, so 10 means 10. The bits of an ordinary positive float lie
    // far above this bound: 0x41200000 is read below as 10.0.
    if (stored < 0x10000) return stored;
    float value;
    std::memcpy(&value, &stored, sizeof value);
    // Bits that give a negative number, zero, an infinity or NaN fall back to a limit of 10.
    return std::isfinite(value) && value > 0 ? value : 10.0;
}

// The default stands for kAbortPath. A new path type therefore needs a case here as well as in
// readEmfStateRecord, or it would abort the path instead.
PathStep pathStep(quint32 type)
{
    switch (type) {
    case kBeginPath:
        return PathStep::Begin;
    case kEndPath:
        return PathStep::End;
    case kCloseFigure:
        return PathStep::CloseFigure;
    case kFillPath:
        return PathStep::Fill;
    case kStrokeAndFillPath:
        return PathStep::StrokeAndFill;
    case kStrokePath:
        return PathStep::Stroke;
    case kFlattenPath:
        return PathStep::Flatten;
    case kWidenPath:
        return PathStep::Widen;
    default:
        return PathStep::Abort;
    }
}

// The byte count comes before the mode in the record, but the mode is checked first, so an unknown
// one fails before any region data is read.
void addClipRegion(EmfParse& parse, ByteReader& r)
{
    const qint64 bytes = r.u32();
    const int mode = int(r.u32());
    if (mode < kRgnAnd || mode > kRgnCopy) failInvalid();
    // No data means no region, recorded as nullopt. That differs from a region with zero
    // rectangles, which is still a region.
    if (bytes == 0) {
        parse.add(SelectClipRegion{std::nullopt, mode});
        return;
    }
    parse.add(SelectClipRegion{readRegionData(r, bytes), mode});
}

} // namespace

bool readEmfStateRecord(EmfParse& parse, quint32 type, ByteReader& r)
{
    switch (type) {
    case kSetWindowExtEx:
        addSize(parse, Space::Window, r);
        return true;
    case kSetViewportExtEx:
        addSize(parse, Space::Viewport, r);
        return true;
    case kSetWindowOrgEx:
        parse.add(SetOrigin{Space::Window, readPointL(r)});
        return true;
    case kSetViewportOrgEx:
        parse.add(SetOrigin{Space::Viewport, readPointL(r)});
        return true;
    case kScaleViewportExtEx:
        addScale(parse, Space::Viewport, r);
        return true;
    case kScaleWindowExtEx:
        addScale(parse, Space::Window, r);
        return true;
    case kSetMapMode:
        parse.add(SetMapMode{int(r.u32())});
        return true;
    case kSetBkMode:
        addInteger(parse, Setting::BkMode, r);
        return true;
    case kSetPolyFillMode:
        addInteger(parse, Setting::PolyFillMode, r);
        return true;
    case kSetRop2:
        addInteger(parse, Setting::Rop2, r);
        return true;
    case kSetTextAlign:
        addInteger(parse, Setting::TextAlign, r);
        return true;
    case kSetArcDirection:
        addInteger(parse, Setting::ArcDirection, r);
        return true;
    case kSetTextColor:
        parse.add(SetColour{ColourSetting::Text, colourRef(r.u32())});
        return true;
    case kSetBkColor:
        parse.add(SetColour{ColourSetting::Background, colourRef(r.u32())});
        return true;
    case kSetMiterLimit:
        parse.add(SetMiterLimit{miterLimit(r.u32())});
        return true;
    case kOffsetClipRgn:
        parse.add(OffsetClip{readPointL(r)});
        return true;
    case kExcludeClipRect:
    case kIntersectClipRect:
        // One entry type serves both records; its first field is true for exclusion. The rectangle
        // keeps its edges as stored, without being normalized.
        parse.add(ClipRect{type == kExcludeClipRect, readRectL(r)});
        return true;
    case kSaveDc:
        // The depth counter follows saves so that the restore case can check its argument against
        // them.
        parse.depth.save();
        parse.add(SaveDC{});
        return true;
    case kRestoreDc: {
        // The value is signed: in GDI a negative one counts back from the latest save, and a
        // positive one names a saved state. It is recorded unchanged for playback.
        const int which = r.i32();
        parse.depth.restore(which);
        parse.add(RestoreDC{which});
        return true;
    }
    case kSetWorldTransform:
        parse.add(SetWorldTransform{readXform(r)});
        return true;
    case kModifyWorldTransform: {
        // The matrix takes the first 24 bytes, and the mode saying how to combine it follows.
        const QTransform transform = readXform(r);
        parse.add(ModifyWorldTransform{transform, int(r.u32())});
        return true;
    }
    case kBeginPath:
    case kEndPath:
    case kCloseFigure:
    case kFillPath:
    case kStrokeAndFillPath:
    case kStrokePath:
    case kFlattenPath:
    case kWidenPath:
    case kAbortPath:
        parse.add(Path{pathStep(type)});
        return true;
    // Kept apart from the other path records because it carries a combine mode.
    case kSelectClipPath:
        parse.add(SelectClipPath{int(r.u32())});
        return true;
    case kExtSelectClipRgn:
        addClipRegion(parse, r);
        return true;
    default:
        return false;
    }
}

} // namespace metafile
