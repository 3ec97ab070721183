#pragma once

#include "platform/graphics/metafile/gdi_objects.h"

#include <QImage>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTransform>
#include <array>
#include <memory>
#include <variant>
#include <vector>

// The checked record list both readers produce and the player draws: every count, offset and object
// index was validated while reading, so drawing meets only well-formed records. Coordinates are
// logical units unless a field says otherwise.
namespace metafile::record {

// An object named by a record: a slot of the object table (>= 0) or a stock object (-1 - index).
using ObjectRef = int;
inline ObjectRef stockRef(int index)
{
    return -1 - index;
}

enum class Space { Window, Viewport };

struct SetMapMode {
    int mode;
};
struct SetOrigin {
    Space space;
    QPointF at;
};
struct OffsetOrigin {
    Space space;
    QPointF by;
};
struct SetExtent {
    Space space;
    QSizeF size;
};
struct ScaleExtent {
    Space space;
    double xNum, xDenom, yNum, yDenom;
};
struct SetWorldTransform {
    QTransform transform;
};
enum WorldModify { kWorldIdentity = 1, kWorldLeftMultiply = 2, kWorldRightMultiply = 3, kWorldSet = 4 };
struct ModifyWorldTransform {
    QTransform transform;
    int mode;
};

enum class Setting { BkMode, PolyFillMode, Rop2, TextAlign, ArcDirection };
struct SetInteger {
    Setting setting;
    int value;
};
enum class ColourSetting { Text, Background };
struct SetColour {
    ColourSetting which;
    QRgb colour;
};
struct SetMiterLimit {
    double limit;
};
struct SetTextCharExtra {
    double extra;
};
// Extra space, logical units, shared out over the next `breaks` break characters of text.
struct SetTextJustification {
    int extra;
    int breaks;
};

struct SaveDC {};
struct RestoreDC {
    int which; // negative: relative to the newest saved state; positive: an absolute instance
};

struct CreateObject {
    int slot;
    GdiObject object;
};
struct SelectObject {
    ObjectRef object;
};
struct DeleteObject {
    int slot;
};

struct MoveTo {
    QPointF to;
};
struct LineTo {
    QPointF to;
};
enum class PolyKind { Polyline, PolylineTo, Polygon, Bezier, BezierTo };
struct Poly {
    PolyKind kind;
    QPolygonF points;
};
struct PolyPoly {
    bool closed;
    std::vector<QPolygonF> parts;
};
enum class BoxKind { Rectangle, Ellipse, RoundRect };
struct Box {
    BoxKind kind;
    QRectF box;
    QSizeF corner; // RoundRect: the corner ellipse's width and height
};
enum class ArcKind { Arc, ArcTo, Chord, Pie };
struct Arc {
    ArcKind kind;
    QRectF box;
    QPointF start, end;
};
struct AngleArc {
    QPointF centre;
    double radius, startDegrees, sweepDegrees;
};
struct SetPixel {
    QPointF at;
    QRgb colour;
};

enum class PathStep { Begin, End, CloseFigure, Abort, Fill, Stroke, StrokeAndFill, Flatten, Widen };
struct Path {
    PathStep step;
};
enum RegionMode { kRgnAnd = 1, kRgnOr = 2, kRgnXor = 3, kRgnDiff = 4, kRgnCopy = 5 };
struct SelectClipPath {
    int mode;
};
struct ClipRect {
    bool exclude;
    QRectF box;
};
struct OffsetClip {
    QPointF by;
};
// Region data in device units, or none with RGN_COPY to reset the clip. (WMF selects a region
// object as the clip with SelectObject.)
struct SelectClipRegion {
    std::optional<RegionSpec> region;
    int mode = kRgnCopy;
};
enum class RegionPaint { Fill, Paint, Frame, Invert };
struct PaintRegion {
    RegionPaint how;
    std::variant<RegionSpec, int> region;
    std::optional<ObjectRef> brush;
    QSizeF frame;
};

enum TextOption : std::uint32_t {
    kTextOpaque = 0x0002,
    kTextClipped = 0x0004,
    kTextGlyphIndex = 0x0010,
    kTextPdy = 0x2000,
};
struct Text {
    QPointF reference;
    QString text;
    std::vector<QPointF> advances; // per character, logical units; empty for the font's own
    std::vector<quint32> glyphs;   // glyph indices of the file's font, given instead of characters
    std::uint32_t options = 0;
    std::optional<QRectF> box;
};

// A block transfer: a decoded source bitmap (null for transfers that use only the brush or
// nothing), the part of it to take, where it goes, and the raster operation.
struct Blit {
    QRectF dest;
    QRectF source;
    QImage image;
    std::uint32_t rop;
    // MaskBlt: its mask over the source rectangle, a pixel to each source pixel, in greys (set from
    // mid grey up): `rop` applies where it is set, `backgroundRop` elsewhere. Null for no mask.
    QImage mask = QImage();
    std::uint32_t backgroundRop = 0;
    // Where source pixels land when the destination is a parallelogram rather than `dest` (which
    // is then its bounding box).
    std::optional<QTransform> sourceToLogical = std::nullopt;
    // SetDIBitsToDevice never stretches: dest's size counts pixels of the picture at its natural
    // size, only its corner is in logical units.
    bool pixelSized = false;
};

struct GradientVertex {
    QPointF at;
    QRgb colour;
};
struct Gradient {
    int mode; // 0 horizontal rectangles, 1 vertical rectangles, 2 triangles
    std::vector<GradientVertex> vertices;
    std::vector<std::array<int, 3>> pieces; // rectangles use the first two indices
};

// A large record kept behind a pointer, so that the many small ones each cost little in the list.
template <typename T> class Boxed {
public:
    Boxed(T value) : value_(std::make_shared<const T>(std::move(value))) {}
    const T& operator*() const { return *value_; }

private:
    std::shared_ptr<const T> value_;
};

using Record =
    std::variant<SetMapMode, SetOrigin, OffsetOrigin, SetExtent, ScaleExtent, SetWorldTransform,
                 ModifyWorldTransform, SetInteger, SetColour, SetMiterLimit, SetTextCharExtra,
                 SetTextJustification, SaveDC, RestoreDC, CreateObject, SelectObject, DeleteObject, MoveTo,
                 LineTo, Poly, PolyPoly, Box, Arc, AngleArc, SetPixel, Path, SelectClipPath, ClipRect,
                 OffsetClip, SelectClipRegion, PaintRegion, Boxed<Text>, Boxed<Blit>, Gradient>;

} // namespace metafile::record
