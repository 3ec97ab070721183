#pragma once

#include <QImage>
#include <QRectF>
#include <QRgb>
#include <QString>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace metafile {

// The drawing objects a metafile creates, as read: logical sizes, colours, names. Turning them
// into Qt pens, brushes and fonts waits until they are drawn with, under the mapping of that moment.

enum PenStyleBits : std::uint32_t {
    kPenStyleMask = 0x0000000F,
    kPenCapMask = 0x00000F00,
    kPenJoinMask = 0x0000F000,
    kPenGeometric = 0x00010000,
};
enum PenStyle : std::uint32_t {
    kPenSolid = 0,
    kPenDash = 1,
    kPenDot = 2,
    kPenDashDot = 3,
    kPenDashDotDot = 4,
    kPenNull = 5,
    kPenInsideFrame = 6,
    kPenUserStyle = 7,
    kPenAlternate = 8,
};
enum PenCap : std::uint32_t { kCapRound = 0x000, kCapSquare = 0x100, kCapFlat = 0x200 };
enum PenJoin : std::uint32_t { kJoinRound = 0x0000, kJoinBevel = 0x1000, kJoinMiter = 0x2000 };

struct PenSpec {
    std::uint32_t style = kPenSolid; // style, cap, join and type bits together
    double width = 0;                // logical units; 0 is one device pixel
    QRgb colour = 0xFF000000;
    std::vector<double> dashes; // user style, in logical units
};

enum class BrushKind { Solid, Null, Hatched, Pattern };
enum Hatch {
    kHatchHorizontal,
    kHatchVertical,
    kHatchForward,
    kHatchBackward,
    kHatchCross,
    kHatchDiagonalCross
};

struct BrushSpec {
    BrushKind kind = BrushKind::Solid;
    QRgb colour = 0xFFFFFFFF;
    int hatch = kHatchHorizontal;
    QImage pattern; // Pattern brushes only
};

struct FontSpec {
    double height = 0; // negative: character height; positive: cell height; zero: default
    double width = 0;
    int escapement = 0; // tenths of a degree, counter-clockwise
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QString face;
};

// A region as rectangles: in logical units where it is painted, in device units where it clips.
struct RegionSpec {
    std::vector<QRectF> rects;
};

// Objects that only hold a table slot for us: palettes, colour spaces.
struct Placeholder {};

using GdiObject = std::variant<PenSpec, BrushSpec, FontSpec, RegionSpec, Placeholder>;

// Stock objects, the ones a metafile can name without creating them.
enum StockObject {
    kWhiteBrush = 0,
    kLightGreyBrush = 1,
    kGreyBrush = 2,
    kDarkGreyBrush = 3,
    kBlackBrush = 4,
    kNullBrush = 5,
    kWhitePen = 6,
    kBlackPen = 7,
    kNullPen = 8,
    kOemFixedFont = 10,
    kDefaultGuiFont = 17,
    kDcBrush = 18,
    kDcPen = 19,
    kLastStockObject = 19,
};

// The object a stock index stands for, or nothing for the indices that name no object.
std::optional<GdiObject> stockObject(int index);

// Objects from their stored fields, the same in both formats.
PenSpec penFrom(std::uint32_t style, double width, std::uint32_t colour);
BrushSpec brushFrom(std::uint32_t style, std::uint32_t colour, std::uint32_t hatch);
BrushSpec patternBrush(QImage pattern);

// A colour as metafiles store it (0x00bbggrr), made opaque.
inline QRgb colourRef(std::uint32_t value)
{
    return qRgb(int(value & 0xFF), int(value >> 8 & 0xFF), int(value >> 16 & 0xFF));
}

} // namespace metafile
