#include "platform/graphics/metafile/gdi_pen.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace metafile {

namespace {

// The dashes of styled one-pixel lines, in pixels.
QList<qreal> pixelDashes(std::uint32_t style)
{
    switch (style) {
    case kPenDash:
        return {18, 6};
    case kPenDot:
        return {3, 3};
    case kPenDashDot:
        return {9, 6, 3, 6};
    case kPenDashDotDot:
        return {9, 3, 3, 3, 3, 3};
    case kPenAlternate:
        return {1, 1};
    default:
        return {};
    }
}

// Pens wider than this many pixels come only from damaged mappings; the painter is spared them.
constexpr double kWidest = 1e7;
// Qt refuses dashes of no length; a user style entry of zero draws a tenth of a width.
constexpr double kShortestDash = 0.1;

bool geometric(const PenSpec& spec)
{
    return spec.style & kPenGeometric;
}

// The width a pen draws at on the target: its width mapped and rounded, at least one pixel.
double pixelWidth(const PenSpec& spec, const QTransform& toTarget)
{
    const double mapped = spec.width * lengthScale(toTarget);
    if (!std::isfinite(mapped) || mapped > kWidest) return 0;
    return std::max(1.0, std::round(mapped));
}

// A user style, in pen widths. An odd count of entries swaps dashes and gaps on each repeat, as
// the same entries twice over do.
QList<qreal> userDashes(const PenSpec& spec, double pixelsPerEntry, double width)
{
    QList<qreal> dashes;
    for (const double d : spec.dashes)
        dashes.append(std::max(d * pixelsPerEntry / width, kShortestDash));
    if (dashes.size() % 2) dashes.append(QList<qreal>(dashes));
    return dashes;
}

Qt::PenCapStyle capStyle(std::uint32_t style)
{
    switch (style & kPenCapMask) {
    case kCapSquare:
        return Qt::SquareCap;
    case kCapFlat:
        return Qt::FlatCap;
    default:
        return Qt::RoundCap;
    }
}

Qt::PenJoinStyle joinStyle(std::uint32_t style)
{
    switch (style & kPenJoinMask) {
    case kJoinBevel:
        return Qt::BevelJoin;
    case kJoinMiter:
        return Qt::MiterJoin;
    default:
        return Qt::RoundJoin;
    }
}

// The dashes of a pen as Qt counts them, in pen widths; none for a solid line.
QList<qreal> dashesOf(const PenSpec& spec, double width, const QTransform& toTarget)
{
    const std::uint32_t style = spec.style & kPenStyleMask;
    if (style == kPenUserStyle)
        // Geometric pens give their entries in logical units, cosmetic pens in pixels.
        return userDashes(spec, geometric(spec) ? lengthScale(toTarget) : 1.0, width);
    if (!geometric(spec)) {
        // CreatePen keeps a dashed style only for pens of at most one unit and one pixel.
        if (spec.width > 1 || width > 1) return {};
        return pixelDashes(style);
    }
    // Geometric pens scale their dashes with the width, a third of a width to a pixel of the
    // one-pixel line's pattern; every other pixel means nothing to them.
    if (style == kPenAlternate) return {};
    QList<qreal> dashes = pixelDashes(style);
    for (qreal& d : dashes)
        d /= 3;
    return dashes;
}

} // namespace

double lengthScale(const QTransform& t)
{
    return std::sqrt(std::abs(t.m11() * t.m22() - t.m12() * t.m21()));
}

TargetPen targetPen(const DcState& state, QColor colour, const QTransform& toTarget, bool vast)
{
    const PenSpec& spec = state.pen;
    if ((spec.style & kPenStyleMask) == kPenNull) return {};
    const double width = pixelWidth(spec, toTarget);
    if (width == 0) return {};
    TargetPen target;
    target.pen = QPen(colour, width);
    // One-pixel lines leave out their last pixel and have no caps or joins to speak of.
    target.pen.setCosmetic(width == 1);
    target.pen.setCapStyle(width == 1 ? Qt::FlatCap : capStyle(spec.style));
    target.pen.setJoinStyle(joinStyle(spec.style));
    target.pen.setMiterLimit(state.miterLimit);
    const QList<qreal> dashes = vast ? QList<qreal>() : dashesOf(spec, width, toTarget);
    if (dashes.isEmpty()) return target;
    target.pen.setDashPattern(dashes);
    if (width == 1 && state.bkMode == kBkOpaque) target.gaps = QColor(state.bkColour);
    return target;
}

void strokeOnTarget(QPainter& painter, const QPainterPath& onTarget, const TargetPen& pen)
{
    if (pen.pen.style() == Qt::NoPen) return;
    painter.setTransform(QTransform());
    if (pen.gaps) {
        // The gaps as dashes of their own: the pattern begun one entry later, and held back by
        // the first dash so that its first gap falls where that dash is.
        QList<qreal> pattern = pen.pen.dashPattern();
        const qreal firstDash = pattern.front();
        std::rotate(pattern.begin(), pattern.begin() + 1, pattern.end());
        QPen gaps = pen.pen;
        gaps.setDashPattern(pattern);
        gaps.setDashOffset(std::accumulate(pattern.begin(), pattern.end(), 0.0) - firstDash);
        gaps.setColor(*pen.gaps);
        painter.strokePath(onTarget, gaps);
    }
    painter.strokePath(onTarget, pen.pen);
}

QRectF frameForPen(const QRectF& box, const PenSpec& pen, const QTransform& toTarget, bool lowerRightExcluded)
{
    const double width = (pen.style & kPenStyleMask) == kPenInsideFrame ? pixelWidth(pen, toTarget) : 0;
    if (width > 1) {
        // The stroke's outer edge on the edge of the box's pixels: half the width in on each side,
        // in logical units along each axis.
        const double dx = width / 2 / std::max(std::hypot(toTarget.m11(), toTarget.m12()), 1e-12);
        const double dy = width / 2 / std::max(std::hypot(toTarget.m21(), toTarget.m22()), 1e-12);
        const QRectF inner = box.adjusted(dx, dy, -dx, -dy);
        return QRectF(inner.topLeft(), inner.size().expandedTo(QSizeF(0, 0)));
    }
    bool invertible = false;
    const QTransform back = toTarget.inverted(&invertible);
    if (!lowerRightExcluded || !invertible || toTarget.type() > QTransform::TxScale) return box;
    // The last pixels inside the box are one in from its right and bottom edge.
    const QRectF onTarget = toTarget.mapRect(box);
    return back.mapRect(
        QRectF(onTarget.topLeft(), (onTarget.size() - QSizeF(1, 1)).expandedTo(QSizeF(0, 0))));
}

} // namespace metafile
