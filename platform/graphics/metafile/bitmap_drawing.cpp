#include "platform/graphics/metafile/canvas.h"
#include "platform/graphics/metafile/raster_ops.h"

#include <cmath>

namespace metafile {

namespace {

std::optional<QPainter::CompositionMode> sourceMode(std::uint32_t rop)
{
    switch (rop) {
    case kRopSrcPaint:
        return QPainter::RasterOp_SourceOrDestination;
    case kRopSrcAnd:
        return QPainter::RasterOp_SourceAndDestination;
    case kRopSrcInvert:
        return QPainter::RasterOp_SourceXorDestination;
    case kRopSrcErase:
        return QPainter::RasterOp_SourceAndNotDestination;
    case kRopNotSrcCopy:
        return QPainter::RasterOp_NotSource;
    case kRopNotSrcErase:
        return QPainter::RasterOp_NotSourceAndNotDestination;
    case kRopMergePaint:
        return QPainter::RasterOp_NotSourceOrDestination;
    default:
        // Copies, and operations mixing in the pattern, come out as a plain copy.
        return std::nullopt;
    }
}

// The part of the source the bitmap has, and the matching part of the destination.
bool clipSource(const QImage& image, QRectF& source, QRectF& dest)
{
    if (source.width() <= 0 || source.height() <= 0) source = image.rect();
    const QRectF inside = source.intersected(image.rect());
    if (inside.isEmpty()) return false;
    const double sx = dest.width() / source.width();
    const double sy = dest.height() / source.height();
    dest = QRectF(dest.left() + (inside.left() - source.left()) * sx,
                  dest.top() + (inside.top() - source.top()) * sy, inside.width() * sx, inside.height() * sy);
    source = inside;
    return true;
}

// Radians of turn below which a transform counts as keeping bitmaps upright.
constexpr double kUpright = 1e-9;

} // namespace

// Upright transfers are cut to the part that lands on the target before drawing: the painter then
// never meets a stretch beyond the target, whatever scale the mapping gives.
void Canvas::drawBitmap(const QImage& image, const QRectF& source, const QRectF& dest)
{
    const QTransform t = painter_.transform();
    if (std::abs(t.m12()) > kUpright || std::abs(t.m21()) > kUpright) {
        painter_.drawImage(
            dest.normalized(),
            dest.width() < 0 || dest.height() < 0
                ? image.copy(source.toAlignedRect()).mirrored(dest.width() < 0, dest.height() < 0)
                : image.copy(source.toAlignedRect()));
        return;
    }
    const QPointF a = t.map(dest.topLeft());
    const QPointF b = t.map(dest.bottomRight());
    const bool mirrorX = b.x() < a.x();
    const bool mirrorY = b.y() < a.y();
    const QRectF onTarget = QRectF(a, b).normalized();
    const QRectF visible = onTarget.intersected(target_.adjusted(-1, -1, 1, 1));
    if (visible.isEmpty() || onTarget.width() <= 0 || onTarget.height() <= 0) return;
    const double fx = source.width() / onTarget.width();
    const double fy = source.height() / onTarget.height();
    const double left = mirrorX ? onTarget.right() - visible.right() : visible.left() - onTarget.left();
    const double top = mirrorY ? onTarget.bottom() - visible.bottom() : visible.top() - onTarget.top();
    const QRectF part(source.left() + left * fx, source.top() + top * fy, visible.width() * fx,
                      visible.height() * fy);
    painter_.setTransform(QTransform());
    if (!mirrorX && !mirrorY) {
        painter_.drawImage(visible, image, part);
        return;
    }
    const QRect whole = part.toAlignedRect().intersected(image.rect());
    if (whole.isEmpty()) return;
    painter_.drawImage(visible, image.copy(whole).mirrored(mirrorX, mirrorY));
}

void Canvas::blit(const record::Blit& blit)
{
    if (!drawable(logicalToTarget().mapRect(blit.dest.normalized()))) return;
    applyClip();
    painter_.setTransform(logicalToTarget());
    painter_.setRenderHint(QPainter::Antialiasing, false);
    QRectF dest = blit.dest;
    if (!blit.image.isNull()) {
        QRectF source = blit.source;
        if (!clipSource(blit.image, source, dest)) return;
        compose(sourceMode(blit.rop).value_or(QPainter::CompositionMode_SourceOver));
        drawBitmap(blit.image, source, dest);
        return;
    }
    const QRectF area = dest.normalized();
    switch (blit.rop) {
    case kRopBlackness:
    case kRopWhiteness:
        painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter_.fillRect(area, blit.rop == kRopBlackness ? Qt::black : Qt::white);
        break;
    case kRopDstInvert:
        compose(QPainter::RasterOp_NotDestination);
        painter_.fillRect(area, Qt::black);
        break;
    case kRopPatCopy:
    case kRopPatInvert: {
        compose(blit.rop == kRopPatCopy ? QPainter::CompositionMode_SourceOver
                                        : QPainter::RasterOp_SourceXorDestination);
        QPainterPath path;
        path.addRect(area);
        fillPathWith(path, dc_.state().brush);
        break;
    }
    default:
        break;
    }
}

} // namespace metafile
