#include "platform/graphics/metafile/canvas.h"

#include "platform/graphics/metafile/gradient_fill.h"

#include <QPainterPathStroker>
#include <cmath>

namespace metafile {

namespace {

std::optional<QPainter::CompositionMode> rop2Mode(int rop2)
{
    switch (rop2) {
    case 2:
        return QPainter::RasterOp_NotSourceAndNotDestination;
    case 3:
        return QPainter::RasterOp_NotSourceAndDestination;
    case 4:
        return QPainter::RasterOp_NotSource;
    case 5:
        return QPainter::RasterOp_SourceAndNotDestination;
    case 6:
        return QPainter::RasterOp_NotDestination;
    case 7:
        return QPainter::RasterOp_SourceXorDestination;
    case 8:
        return QPainter::RasterOp_NotSourceOrNotDestination;
    case 9:
        return QPainter::RasterOp_SourceAndDestination;
    case 10:
        return QPainter::RasterOp_NotSourceXorDestination;
    case 12:
        return QPainter::RasterOp_NotSourceOrDestination;
    case 14:
        return QPainter::RasterOp_SourceOrNotDestination;
    case 15:
        return QPainter::RasterOp_SourceOrDestination;
    default:
        return std::nullopt;
    }
}

constexpr int kRop2Black = 1;
constexpr int kRop2Nop = 11;
constexpr int kRop2White = 16;

Qt::BrushStyle hatchStyle(int hatch)
{
    switch (hatch) {
    case kHatchVertical:
        return Qt::VerPattern;
    case kHatchForward:
        return Qt::FDiagPattern;
    case kHatchBackward:
        return Qt::BDiagPattern;
    case kHatchCross:
        return Qt::CrossPattern;
    case kHatchDiagonalCross:
        return Qt::DiagCrossPattern;
    default:
        return Qt::HorPattern;
    }
}

bool isAxisRect(const QPainterPath& path, QRectF& rect)
{
    if (path.elementCount() != 5) return false;
    rect = path.boundingRect();
    for (int i = 0; i < 4; ++i) {
        const QPointF p = path.elementAt(i);
        if ((p.x() != rect.left() && p.x() != rect.right()) ||
            (p.y() != rect.top() && p.y() != rect.bottom()))
            return false;
    }
    return true;
}

// Beyond this many target widths a figure is drawn without dashes: counting dashes along it would
// take longer than the picture is worth.
constexpr double kDashedSpan = 64;
// Coordinates past this, in pixels, come only from damaged mappings; the painter is spared them.
constexpr double kFarthest = 1e7;

} // namespace

bool Canvas::drawable(const QRectF& r) const
{
    const bool finite = std::isfinite(r.left()) && std::isfinite(r.top()) && std::isfinite(r.width()) &&
                        std::isfinite(r.height());
    return finite && std::abs(r.left()) < kFarthest && std::abs(r.top()) < kFarthest &&
           r.width() < kFarthest && r.height() < kFarthest && r.adjusted(-1, -1, 1, 1).intersects(target_);
}

Canvas::Canvas(QPainter& painter, const DeviceContext& dc, const QTransform& deviceToTarget,
               const QRectF& target)
    : painter_(painter), dc_(dc), deviceToTarget_(deviceToTarget), target_(target)
{
}

void Canvas::applyClip()
{
    if (appliedClip_ == dc_.clipGeneration()) return;
    appliedClip_ = dc_.clipGeneration();
    painter_.setTransform(QTransform());
    painter_.setClipRect(target_);
    const std::optional<QPainterPath>& clip = dc_.state().clip;
    if (!clip) return;
    painter_.setTransform(deviceToTarget_);
    QRectF rect;
    if (isAxisRect(*clip, rect))
        painter_.setClipRect(rect, Qt::IntersectClip);
    else
        painter_.setClipPath(*clip, Qt::IntersectClip);
}

void Canvas::setRop2()
{
    const std::optional<QPainter::CompositionMode> mode = rop2Mode(dc_.state().rop2);
    painter_.setCompositionMode(mode.value_or(QPainter::CompositionMode_SourceOver));
    // Raster operations on partly covered pixels would leave fringes.
    painter_.setRenderHint(QPainter::Antialiasing, !mode);
}

TargetPen Canvas::pen(const QTransform& toTarget, bool vast) const
{
    const int rop2 = dc_.state().rop2;
    const QColor colour = rop2 == kRop2Black   ? QColor(Qt::black)
                          : rop2 == kRop2White ? QColor(Qt::white)
                                               : QColor(dc_.state().pen.colour);
    return targetPen(dc_.state(), colour, toTarget, vast);
}

QRectF Canvas::penFrame(const QRectF& logicalBox) const
{
    return frameForPen(logicalBox, dc_.state().pen, logicalToTarget());
}

QBrush Canvas::qtBrush(const BrushSpec& spec) const
{
    const int rop2 = dc_.state().rop2;
    switch (spec.kind) {
    case BrushKind::Null:
        return Qt::NoBrush;
    case BrushKind::Solid:
        return QColor(rop2 == kRop2Black   ? qRgb(0, 0, 0)
                      : rop2 == kRop2White ? qRgb(255, 255, 255)
                                           : spec.colour);
    case BrushKind::Hatched:
        return QBrush(QColor(spec.colour), hatchStyle(spec.hatch));
    case BrushKind::Pattern: {
        QBrush brush(spec.pattern);
        // One pattern pixel to one pixel of the picture at its natural size, in device units.
        const double perPixel = dc_.setup().unitsPerMm.width() * kMmPerInch / kPixelsPerInch;
        brush.setTransform(QTransform::fromScale(perPixel, perPixel) * deviceToTarget_ *
                           painter_.transform().inverted());
        return brush;
    }
    }
    return Qt::NoBrush;
}

void Canvas::fillPathWith(const QPainterPath& path, const BrushSpec& spec)
{
    if (spec.kind == BrushKind::Null) return;
    if (spec.kind == BrushKind::Hatched && dc_.state().bkMode == kBkOpaque)
        painter_.fillPath(path, QColor(dc_.state().bkColour));
    painter_.fillPath(path, qtBrush(spec));
}

void Canvas::shape(const QPainterPath& logical, bool fill, bool outline)
{
    if (dc_.state().rop2 == kRop2Nop) return;
    const QTransform toTarget = logicalToTarget();
    const QRectF bounds = toTarget.mapRect(logical.controlPointRect());
    if (!drawable(bounds)) return;
    applyClip();
    painter_.setTransform(toTarget);
    setRop2();
    if (fill) {
        QPainterPath area = logical;
        area.setFillRule(dc_.state().polyFillMode == kFillWinding ? Qt::WindingFill : Qt::OddEvenFill);
        fillPathWith(area, dc_.state().brush);
    }
    if (outline) {
        const double span = std::max(target_.width(), target_.height()) * kDashedSpan;
        strokeOnTarget(painter_, toTarget.map(logical),
                       pen(toTarget, bounds.width() + bounds.height() > span));
    }
}

void Canvas::fillDeviceArea(const QPainterPath& device, const BrushSpec& brush)
{
    if (!drawable(deviceToTarget_.mapRect(device.controlPointRect()))) return;
    applyClip();
    painter_.setTransform(deviceToTarget_);
    setRop2();
    fillPathWith(device, brush);
}

void Canvas::invertDeviceArea(const QPainterPath& device)
{
    if (!drawable(deviceToTarget_.mapRect(device.controlPointRect()))) return;
    applyClip();
    painter_.setTransform(deviceToTarget_);
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setCompositionMode(QPainter::RasterOp_NotDestination);
    painter_.fillPath(device, Qt::black);
}

void Canvas::frameDeviceArea(const QPainterPath& device, const BrushSpec& brush, QSizeF logicalWidth)
{
    const double width = std::abs(logicalWidth.width()) * lengthScale(dc_.logicalToDevice());
    QPainterPathStroker stroker;
    stroker.setWidth(2 * std::max(width, 1.0));
    fillDeviceArea(stroker.createStroke(device).intersected(device), brush);
}

void Canvas::pixel(QPointF logical, QRgb colour)
{
    applyClip();
    painter_.setTransform(QTransform());
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QPointF at = logicalToTarget().map(logical);
    if (!drawable(QRectF(at, QSizeF(1, 1)))) return;
    painter_.fillRect(QRectF(std::floor(at.x()), std::floor(at.y()), 1, 1), QColor(colour));
}

void Canvas::gradient(const record::Gradient& g)
{
    QPolygonF corners;
    for (const record::GradientVertex& v : g.vertices)
        corners.append(v.at);
    if (!drawable(logicalToTarget().mapRect(corners.boundingRect()))) return;
    applyClip();
    drawGradient(painter_, g, logicalToTarget(), target_);
}

} // namespace metafile
