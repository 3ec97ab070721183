#include "platform/graphics/metafile/canvas.h"
#include "platform/graphics/metafile/raster_ops.h"
#include "platform/graphics/metafile/transfer_sources.h"
#include "platform/graphics/picture_memory.h"

#include <QRegion>
#include <cmath>
#include <vector>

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

// The pixels of `rect` as an image of their own: the painter, scaling a part of an image, samples
// past the part's edges (a copy, since even an image sharing the bitmap's rows is read past its
// width).
QImage pixelsOf(const QImage& image, const QRect& rect)
{
    return rect == image.rect() ? image : image.copy(rect);
}

// The target pixels within `visible` where the mask is set (or clear), each target pixel taking the
// mask pixel under its centre. Counted on the target, the region stays as small as the target,
// whatever the mask's size.
QRegion maskOnTarget(const QImage& mask, const QTransform& maskToTarget, const QRect& visible, bool set)
{
    bool invertible = false;
    const QTransform back = maskToTarget.inverted(&invertible);
    if (!invertible) return {};
    std::vector<QRect> runs;
    for (int y = visible.top(); y <= visible.bottom(); ++y) {
        int start = -1;
        for (int x = visible.left(); x <= visible.right() + 1; ++x) {
            bool in = false;
            if (x <= visible.right()) {
                const QPointF at = back.map(QPointF(x + 0.5, y + 0.5));
                const int mx = int(std::floor(at.x())), my = int(std::floor(at.y()));
                in = mx >= 0 && my >= 0 && mx < mask.width() && my < mask.height() &&
                     maskSet(mask.constScanLine(my)[mx]) == set;
            }
            if (in && start < 0) start = x;
            if (!in && start >= 0) {
                runs.emplace_back(start, y, x - start, 1);
                start = -1;
            }
        }
    }
    QRegion region;
    region.setRects(runs.data(), int(runs.size()));
    return region;
}

// Radians of turn below which a transform counts as keeping bitmaps upright.
constexpr double kUpright = 1e-9;

// Room for `copies` copies of `rect` of the image while a transfer draws; a transfer short of it
// is left out of the drawing.
bool roomForCopies(const QImage& image, const QRect& rect, int copies, PictureMemory& room)
{
    return room.tryTake(qint64(copies) * rect.width() * rect.height() * (image.depth() / 8));
}

} // namespace

// Upright transfers are cut to the part that lands on the target before drawing: the painter then
// never meets a stretch beyond the target, whatever scale the mapping gives.
void Canvas::drawBitmap(const QImage& image, const QRectF& source, const QRectF& dest)
{
    const QTransform t = painter_.transform();
    PictureMemory copies;
    if (std::abs(t.m12()) > kUpright || std::abs(t.m21()) > kUpright) {
        const QRect rect = source.toAlignedRect();
        const bool mirrored = dest.width() < 0 || dest.height() < 0;
        if (!roomForCopies(image, rect, mirrored ? 2 : 1, copies)) return;
        const QImage piece = image.copy(rect);
        painter_.drawImage(dest.normalized(),
                           mirrored ? piece.mirrored(dest.width() < 0, dest.height() < 0) : piece);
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
    // Only the source's own pixels may reach the target.
    const QRect whole = part.toAlignedRect().intersected(source.toAlignedRect()).intersected(image.rect());
    if (whole.isEmpty()) return;
    // A part is copied out of the bitmap, and a mirrored one copied again.
    const int copied = int(whole != image.rect()) + int(mirrorX || mirrorY);
    if (!roomForCopies(image, whole, copied, copies)) return;
    const QImage piece = pixelsOf(image, whole);
    if (!mirrorX && !mirrorY) {
        painter_.drawImage(visible, piece, part.translated(-whole.topLeft()));
        return;
    }
    painter_.drawImage(visible, piece.mirrored(mirrorX, mirrorY));
}

void Canvas::blit(const record::Blit& blit)
{
    if (blit.pixelSized) {
        // One bitmap pixel to a pixel of the picture at its natural size.
        const QRectF dest = dc_.boxOfPixels(blit.dest.topLeft(), blit.dest.size());
        if (!drawable(deviceToTarget_.mapRect(dest.normalized()))) return;
        applyClip();
        transfer(blit, blit.rop, dest, deviceToTarget_);
        return;
    }
    if (!drawable(logicalToTarget().mapRect(blit.dest.normalized()))) return;
    applyClip();
    if (blit.sourceToLogical) {
        placeBitmap(blit.image, blit.source, *blit.sourceToLogical);
        return;
    }
    if (blit.mask.isNull()) {
        transfer(blit, blit.rop, blit.dest, logicalToTarget());
        return;
    }
    // Each of the mask's two operations on its own pixels, the mask lying over the source as the
    // transfer carries it onto the destination.
    const QRectF source = blit.source.normalized();
    const QRectF dest = blit.dest.normalized();
    const QTransform maskToTarget =
        QTransform::fromScale(dest.width() / source.width(), dest.height() / source.height()) *
        QTransform::fromTranslate(dest.left(), dest.top()) * logicalToTarget();
    const QRect visible =
        maskToTarget.mapRect(QRectF(blit.mask.rect())).toAlignedRect() & target_.toAlignedRect();
    for (const auto& [set, rop] : {std::pair{true, blit.rop}, {false, blit.backgroundRop}}) {
        if (rop == kRopNop) continue;
        painter_.save();
        painter_.setTransform(QTransform());
        painter_.setClipRegion(maskOnTarget(blit.mask, maskToTarget, visible, set), Qt::IntersectClip);
        transfer(blit, rop, blit.dest, logicalToTarget());
        painter_.restore();
    }
}

void Canvas::transfer(const record::Blit& blit, std::uint32_t rop, QRectF dest, const QTransform& toTarget)
{
    painter_.setTransform(toTarget);
    if (!blit.image.isNull() && ropUsesSource(rop)) {
        QRectF source = blit.source;
        if (!clipSource(blit.image, source, dest)) return;
        compose(sourceMode(rop).value_or(QPainter::CompositionMode_SourceOver));
        drawBitmap(blit.image, source, dest);
        return;
    }
    const QRectF area = dest.normalized();
    switch (rop) {
    case kRopBlackness:
    case kRopWhiteness:
        painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter_.fillRect(area, rop == kRopBlackness ? Qt::black : Qt::white);
        break;
    case kRopDstInvert:
        compose(QPainter::RasterOp_NotDestination);
        painter_.fillRect(area, Qt::black);
        break;
    case kRopPatCopy:
    case kRopPatInvert: {
        compose(rop == kRopPatCopy ? QPainter::CompositionMode_SourceOver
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

// A transfer onto a parallelogram: the source's pixels under the transform that places them.
void Canvas::placeBitmap(const QImage& image, const QRectF& source, const QTransform& sourceToLogical)
{
    const QRectF inside = source.normalized().intersected(image.rect());
    if (inside.isEmpty()) return;
    painter_.setTransform(sourceToLogical * logicalToTarget());
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_.drawImage(inside.topLeft(), image, inside);
}

} // namespace metafile
