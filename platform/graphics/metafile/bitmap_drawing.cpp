#include "platform/graphics/metafile/canvas.h"
#include "platform/graphics/metafile/raster_ops.h"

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
    dest = QRectF(dest.left() + (inside.left() - source.left()) * sx, dest.top() + (inside.top() - source.top()) * sy,
                  inside.width() * sx, inside.height() * sy);
    source = inside;
    return true;
}

} // namespace

void Canvas::blit(const record::Blit& blit)
{
    applyClip();
    painter_.setTransform(logicalToTarget());
    painter_.setRenderHint(QPainter::Antialiasing, false);
    QRectF dest = blit.dest;
    if (!blit.image.isNull()) {
        QRectF source = blit.source;
        if (!clipSource(blit.image, source, dest)) return;
        painter_.setCompositionMode(sourceMode(blit.rop).value_or(QPainter::CompositionMode_SourceOver));
        const bool mirrorX = dest.width() < 0;
        const bool mirrorY = dest.height() < 0;
        if (!mirrorX && !mirrorY) {
            painter_.drawImage(dest, blit.image, source);
            return;
        }
        // Negative extents mirror the bitmap.
        const QImage part = blit.image.copy(source.toAlignedRect()).mirrored(mirrorX, mirrorY);
        painter_.drawImage(dest.normalized(), part);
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
        painter_.setCompositionMode(QPainter::RasterOp_NotDestination);
        painter_.fillRect(area, Qt::black);
        break;
    case kRopPatCopy:
    case kRopPatInvert: {
        painter_.setCompositionMode(blit.rop == kRopPatCopy ? QPainter::CompositionMode_SourceOver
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
