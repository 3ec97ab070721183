/*
 * Paints a metafile's figures, pixel regions, single pixels and gradients through one QPainter,
 * reading pen, brush, clip and raster operation from the device context at the time of each call.
 * A figure is tested against the target, the clip is brought up to date, the transform set, and
 * only then is the composition mode chosen and the path filled and stroked. The transform has to
 * follow applyClip(), which may reset it. Work that could grow with the file's numbers is charged
 * to a budget first and dropped when the budget refuses it.
 */
#include "platform/graphics/metafile/canvas.h"

#include "platform/graphics/metafile/gradient_fill.h"
#include "platform/graphics/metafile/stroke_clip.h"

#include <cmath>

namespace metafile {

namespace {

// Gives the painter's mode for a binary raster operation. Codes without a mode here return
// nullopt, which setRop2() turns into plain painting.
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

// Black and white have no mode above: pen() and qtBrush() put the constant colour in place of the
// figure's own, and plain painting does the rest.
constexpr int kRop2Black = 1;
constexpr int kRop2Nop = 11;
constexpr int kRop2White = 16;

// A hatch value not listed here comes out as horizontal lines.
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

// Beyond this many target widths a figure is drawn without dashes: counting dashes along it would
// take longer than the picture is worth.
constexpr double kDashedSpan = 64;
// Coordinates past this, in pixels, come only from damaged mappings; the painter is spared them.
constexpr double kFarthest = 1e7;
// Miters reach at most this many pen widths from their corner when a figure is cut to the page.
constexpr double kLongestMiter = 10;

} // namespace

// The box, in target pixels, is grown by one pixel because QRectF::intersects() is false for a
// rectangle without area: a level line from (10, 20) to (50, 20) has a 40 x 0 box, tested as 42 x
// 2.
bool Canvas::drawable(const QRectF& r) const
{
    const bool finite = std::isfinite(r.left()) && std::isfinite(r.top()) && std::isfinite(r.width()) &&
                        std::isfinite(r.height());
    return finite && std::abs(r.left()) < kFarthest && std::abs(r.top()) < kFarthest &&
           r.width() < kFarthest && r.height() < kFarthest && r.adjusted(-1, -1, 1, 1).intersects(target_);
}

Canvas::Canvas(QPainter& painter, const DeviceContext& dc, const QTransform& deviceToTarget,
               const QRect& target, WorkBudget& budget)
    : painter_(painter), dc_(dc), deviceToTarget_(deviceToTarget), target_(target), page_(target),
      budget_(budget), layout_(dc)
{
}

// Returns early while the clip's generation is the one already applied, leaving the painter's
// transform as it was. Callers therefore set their own transform afterwards in either case.
void Canvas::applyClip()
{
    if (appliedClip_ == dc_.clipGeneration()) return;
    appliedClip_ = dc_.clipGeneration();
    // The painter reads a clip region through its current transform, and this one is in target
    // pixels.
    painter_.setTransform(QTransform());
    const std::optional<QRegion>& clip = dc_.state().clip;
    // Setting a clip costs its rectangles, however often a file brings it back.
    budget_.spend(clip ? clip->rectCount() : 1);
    if (clip)
        painter_.setClipRegion(*clip);
    else
        painter_.setClipping(false);
}

void Canvas::setRop2()
{
    const std::optional<QPainter::CompositionMode> mode = rop2Mode(dc_.state().rop2);
    compose(mode.value_or(QPainter::CompositionMode_SourceOver));
}

// Raster operations combine with the colour already there, which an untouched transparent pixel
// lacks. So before the first of them white is laid beneath the whole page, once: DestinationOver
// leaves opaque pixels alone, and save and restore give the caller back its clip and transform.
// The comparison relies on Qt listing the raster operations last in its enum, from
// SourceOrDestination on.
void Canvas::compose(QPainter::CompositionMode mode)
{
    if (mode >= QPainter::RasterOp_SourceOrDestination && !paperBehind_) {
        paperBehind_ = true;
        painter_.save();
        painter_.resetTransform();
        painter_.setClipping(false);
        painter_.setCompositionMode(QPainter::CompositionMode_DestinationOver);
        painter_.fillRect(page_, Qt::white);
        painter_.restore();
    }
    painter_.setCompositionMode(mode);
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
    return frameForPen(logicalBox, dc_.state().pen, logicalToTarget(), dc_.setup().boxesExcludeLowerRight);
}

// The painter's transform must be set before this call, since a pattern brush is built against it.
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
        // The painter applies its own transform to the brush too, so the inverse at the end
        // cancels it. What remains is pattern pixel to device unit to target pixel, whatever
        // mapping the figure is drawn with.
        brush.setTransform(QTransform::fromScale(perPixel, perPixel) * deviceToTarget_ *
                           painter_.transform().inverted());
        return brush;
    }
    }
    return Qt::NoBrush;
}

// An opaque background is filled first, so that it shows between the hatch lines.
void Canvas::fillPathWith(const QPainterPath& path, const BrushSpec& spec)
{
    if (spec.kind == BrushKind::Null) return;
    if (spec.kind == BrushKind::Hatched && dc_.state().bkMode == kBkOpaque)
        painter_.fillPath(path, QColor(dc_.state().bkColour));
    painter_.fillPath(path, qtBrush(spec));
}

QPainterPath Canvas::strokable(const QPainterPath& logical, const QPen& pen, const QTransform& toTarget) const
{
    // Dashes are counted from the figure's start, so only solid figures are cut. The pen's width
    // is in target pixels.
    if (pen.style() != Qt::SolidLine) return logical;
    const double miter =
        pen.joinStyle() == Qt::MiterJoin ? std::clamp(pen.miterLimit(), 1.0, kLongestMiter) : 1.0;
    // The margin keeps the cut edges' own strokes out of sight: a mitred pen 4 pixels wide with a
    // limit of 10 or more gives 4 * 10 + 2 = 42 pixels on each side.
    const double reach = pen.widthF() * miter + 2;
    return clipForStroke(logical, toTarget, target_.adjusted(-reach, -reach, reach, reach));
}

// The fill is painted in logical units under the painter's transform, while the outline is mapped
// to target pixels beforehand, as the pen's width is in those.
void Canvas::shape(const QPainterPath& logical, bool fill, bool outline, bool boxed)
{
    if (dc_.state().rop2 == kRop2Nop) return;
    const QTransform toTarget = logicalToTarget();
    const QRectF bounds = toTarget.mapRect(logical.controlPointRect());
    if (!drawable(bounds)) return;
    // On an 800 x 600 target this is 51200 pixels, compared with the width and height of the
    // figure's box added together.
    const double span = std::max(target_.width(), target_.height()) * kDashedSpan;
    const TargetPen pen =
        outline ? this->pen(toTarget, bounds.width() + bounds.height() > span) : TargetPen();
    // GDI draws a one-pixel outline through the middle of the pixels its coordinates round to, and
    // Qt through the pixels they fall in: a figure in a box goes half a pixel on, its fill with it
    // under the outline, so that its curves reach their last pixels on every side alike.
    bool invertible = false;
    const QTransform back = toTarget.inverted(&invertible);
    const bool toMiddles = boxed && invertible && pen.pen.style() != Qt::NoPen && pen.pen.isCosmetic();
    const QTransform shown = toMiddles ? toTarget * QTransform::fromTranslate(0.5, 0.5) : toTarget;
    applyClip();
    painter_.setTransform(toTarget);
    setRop2();
    if (fill && dc_.state().brush.kind != BrushKind::Null) {
        if (!budget_.spend(work::fill(shown.map(logical), page_))) return;
        // The half pixel is a target distance, but the path is logical: it goes to the target,
        // moves, and comes back, so the painter's transform lands it half a pixel on. A singular
        // transform has no way back, hence the invertible test above.
        QPainterPath area = toMiddles ? (shown * back).map(logical) : logical;
        area.setFillRule(dc_.state().polyFillMode == kFillWinding ? Qt::WindingFill : Qt::OddEvenFill);
        fillPathWith(area, dc_.state().brush);
    }
    if (pen.pen.style() == Qt::NoPen) return;
    const QPainterPath stroked = shown.map(strokable(logical, pen.pen, shown));
    if (budget_.spend(work::stroke(stroked, pen.pen.widthF(), page_))) strokeOnTarget(painter_, stroked, pen);
}

// Readies the painter for a region given in target pixels. On false, for an empty region or a
// spent budget, the painter is untouched and the caller must not draw.
bool Canvas::preparePixels(const QRegion& pixels)
{
    if (pixels.isEmpty() || !budget_.spend(work::area(pixels.boundingRect(), page_) + pixels.rectCount()))
        return false;
    applyClip();
    painter_.setTransform(QTransform());
    return true;
}

void Canvas::fillPixels(const QRegion& pixels, const BrushSpec& brush)
{
    if (!preparePixels(pixels)) return;
    setRop2();
    QPainterPath area;
    area.addRegion(pixels);
    fillPathWith(area, brush);
}

void Canvas::invertPixels(const QRegion& pixels)
{
    if (!preparePixels(pixels)) return;
    compose(QPainter::RasterOp_NotDestination);
    // A region's rectangles never overlap, so no pixel is inverted twice. The colour is ignored by
    // this mode.
    for (const QRect& r : pixels)
        painter_.fillRect(r, Qt::black);
}

void Canvas::framePixels(const QRegion& pixels, const BrushSpec& brush, QSizeF logicalWidth)
{
    // The frame is what the region loses when shrunk by the stroke's width and height.
    const QTransform& toTarget = logicalToTarget();
    // Clamping before rounding keeps a huge width within int, and a thin one still gives a frame
    // of one pixel.
    const auto pixelsOf = [&](double logical, double scale) {
        const double wide = std::abs(logical * scale);
        return std::isfinite(wide)
                   ? int(std::lround(std::clamp(wide, 1.0, target_.width() + target_.height())))
                   : 1;
    };
    // The length of a logical unit along each axis once on the target, which holds under rotation
    // too: with m11 = 0 and m12 = 3 a unit is 3 pixels.
    const int dx = pixelsOf(logicalWidth.width(), std::hypot(toTarget.m11(), toTarget.m12()));
    const int dy = pixelsOf(logicalWidth.height(), std::hypot(toTarget.m21(), toTarget.m22()));
    // Charged before the four shifted copies below are made, as each has as many rectangles as the
    // region.
    if (!budget_.spend(work::regionRects(4 * qint64(pixels.rectCount())))) return;
    // A pixel is inside when the region also holds the pixels dx to its left and right and dy
    // above and below. For a 10 pixel wide square and dx = 2, columns 2 to 7 stay inside and two
    // are framed on either side.
    const QRegion inner = pixels.intersected(pixels.translated(dx, 0))
                              .intersected(pixels.translated(-dx, 0))
                              .intersected(pixels.translated(0, dy))
                              .intersected(pixels.translated(0, -dy));
    fillPixels(pixels.subtracted(inner), brush);
}

// Sets the colour as it is, without the raster operation.
void Canvas::pixel(QPointF logical, QRgb colour)
{
    applyClip();
    painter_.setTransform(QTransform());
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QPointF at = logicalToTarget().map(logical);
    if (!drawable(QRectF(at, QSizeF(1, 1)))) return;
    // Floor, unlike a cast, also rounds down left of and above the origin: -0.3 belongs to pixel
    // -1, not 0.
    painter_.fillRect(QRectF(std::floor(at.x()), std::floor(at.y()), 1, 1), QColor(colour));
}

void Canvas::gradient(const record::Gradient& g)
{
    QPolygonF corners;
    for (const record::GradientVertex& v : g.vertices)
        corners.append(v.at);
    // The box around the vertices decides for the whole gradient, before the clip is touched.
    if (!drawable(logicalToTarget().mapRect(corners.boundingRect()))) return;
    applyClip();
    drawGradient(painter_, g, logicalToTarget(), target_);
}

} // namespace metafile
