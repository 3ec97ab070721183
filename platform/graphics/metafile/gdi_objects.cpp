/*
 * Builds the plain descriptions of pens, brushes and fonts, either from fields stored in a
 * metafile or from a stock object number. Members that are not set here keep the defaults of their
 * structs, and several results rely on that.
 */
#include "platform/graphics/metafile/gdi_objects.h"

#include <cmath>

namespace metafile {

namespace {

GdiObject solidBrush(int grey)
{
    BrushSpec brush;
    brush.colour = qRgb(grey, grey, grey);
    return brush;
}

// The width stays 0, which draws as one device pixel.
GdiObject solidPen(QRgb colour)
{
    PenSpec pen;
    pen.colour = colour;
    return pen;
}

enum BrushStyle { kBrushSolid = 0, kBrushNull = 1, kBrushHatched = 2 };

} // namespace

PenSpec penFrom(std::uint32_t style, double width, std::uint32_t colour)
{
    PenSpec pen;
    pen.style = style;
    // A negative width counts by its size, so -3 becomes 3.
    pen.width = std::abs(width);
    pen.colour = colourRef(colour);
    return pen;
}

BrushSpec brushFrom(std::uint32_t style, std::uint32_t colour, std::uint32_t hatch)
{
    BrushSpec brush;
    brush.colour = colourRef(colour);
    if (style == kBrushNull) {
        brush.kind = BrushKind::Null;
    } else if (style == kBrushHatched && hatch <= kHatchDiagonalCross) {
        brush.kind = BrushKind::Hatched;
        brush.hatch = int(hatch);
    }
    // Pattern styles without their bitmap paint in the brush colour.
    return brush;
}

// Only the kind and the image are set; the colour keeps its default.
BrushSpec patternBrush(QImage pattern)
{
    BrushSpec brush;
    brush.kind = BrushKind::Pattern;
    brush.pattern = std::move(pattern);
    return brush;
}

// Numbers in the stock range can still name nothing: 9 passes the check in EmfParse::objectRef but
// gives nullopt here, so callers have to handle an empty result.
std::optional<GdiObject> stockObject(int index)
{
    switch (index) {
    case kWhiteBrush:
        return solidBrush(255);
    case kLightGreyBrush:
        return solidBrush(192);
    case kGreyBrush:
        return solidBrush(128);
    case kDarkGreyBrush:
        return solidBrush(64);
    case kBlackBrush:
    case kDcBrush:
        return solidBrush(0);
    case kNullBrush: {
        BrushSpec brush;
        brush.kind = BrushKind::Null;
        return brush;
    }
    case kWhitePen:
        return solidPen(qRgb(255, 255, 255));
    case kBlackPen:
    case kDcPen:
        return solidPen(qRgb(0, 0, 0));
    case kNullPen: {
        PenSpec pen;
        pen.style = kPenNull;
        return pen;
    }
    default:
        break;
    }
    // Numbers 10 to 17 are fonts except 15, the default palette, which becomes a placeholder
    // below. Of these, 10, 11 and 16 are fixed-pitch.
    if (index >= kOemFixedFont && index <= kDefaultGuiFont && index != 15) {
        FontSpec font;
        // A positive height means cell height, not character height.
        font.height = 16;
        font.face = index == kOemFixedFont || index == 11 || index == 16 ? QStringLiteral("monospace")
                                                                         : QStringLiteral("sans-serif");
        return font;
    }
    if (index == 15) return Placeholder{};
    return std::nullopt;
}

} // namespace metafile
