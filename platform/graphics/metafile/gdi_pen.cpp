#include "platform/graphics/metafile/gdi_pen.h"

#include <cmath>

namespace metafile {

namespace {

// Dash patterns of styled pens, in pen widths.
QList<qreal> dashPattern(std::uint32_t style)
{
    switch (style) {
    case kPenDash:
        return {6, 2};
    case kPenDot:
    case kPenAlternate:
        return {1, 1};
    case kPenDashDot:
        return {3, 2, 1, 2};
    case kPenDashDotDot:
        return {3, 1, 1, 1, 1, 1};
    default:
        return {};
    }
}

// Pens wider than this many pixels come only from damaged mappings; the painter is spared them.
constexpr double kWidest = 1e7;

} // namespace

double lengthScale(const QTransform& t)
{
    return std::sqrt(std::abs(t.m11() * t.m22() - t.m12() * t.m21()));
}

QPen gdiPen(const PenSpec& spec, QColor colour, double miterLimit, const QTransform& toTarget, bool vast)
{
    const std::uint32_t style = spec.style & kPenStyleMask;
    if (style == kPenNull) return Qt::NoPen;
    QPen pen(colour);
    // Pens thinner than a pixel on the target still draw one pixel wide.
    const double targetWidth = spec.width * lengthScale(toTarget);
    if (!std::isfinite(targetWidth) || targetWidth > kWidest) return Qt::NoPen;
    if (targetWidth <= 1.0) {
        pen.setCosmetic(true);
        pen.setWidthF(1.0);
    } else {
        pen.setWidthF(spec.width);
    }
    switch (spec.style & kPenCapMask) {
    case kCapSquare:
        pen.setCapStyle(Qt::SquareCap);
        break;
    case kCapFlat:
        pen.setCapStyle(Qt::FlatCap);
        break;
    default:
        pen.setCapStyle(Qt::RoundCap);
    }
    switch (spec.style & kPenJoinMask) {
    case kJoinBevel:
        pen.setJoinStyle(Qt::BevelJoin);
        break;
    case kJoinMiter:
        pen.setJoinStyle(Qt::MiterJoin);
        pen.setMiterLimit(miterLimit);
        break;
    default:
        pen.setJoinStyle(Qt::RoundJoin);
    }
    if (vast) return pen;
    if (style == kPenUserStyle && !spec.dashes.empty()) {
        QList<qreal> dashes;
        const double unit = pen.isCosmetic() ? 1.0 / std::max(lengthScale(toTarget), 1e-9) : spec.width;
        for (const double d : spec.dashes)
            dashes.append(std::max(d / std::max(unit, 1e-9), 0.1));
        if (dashes.size() % 2) dashes.append(dashes.back());
        pen.setDashPattern(dashes);
    } else if (const QList<qreal> dashes = dashPattern(style); !dashes.isEmpty()) {
        // Cosmetic dashes are counted in pixels, three to the unit.
        QList<qreal> scaled = dashes;
        if (pen.isCosmetic())
            for (qreal& d : scaled)
                d *= 3;
        pen.setDashPattern(scaled);
        pen.setCapStyle(Qt::FlatCap);
    }
    return pen;
}

} // namespace metafile
