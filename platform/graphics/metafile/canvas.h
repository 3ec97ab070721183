#pragma once

#include "platform/graphics/metafile/device_context.h"
#include "platform/graphics/metafile/gdi_pen.h"
#include "platform/graphics/metafile/records.h"
#include "platform/graphics/metafile/text_layout.h"
#include "platform/graphics/metafile/work_budget.h"

#include <QPainter>
#include <QPainterPath>

namespace metafile {

// The drawing layer: puts shapes, text and bitmaps on the painter under the device context's
// mapping, objects and clip. Both formats draw through it. Shapes and regions are paid for from
// the budget before they are drawn.
class Canvas {
public:
    Canvas(QPainter& painter, const DeviceContext& dc, const QTransform& deviceToTarget, const QRect& target,
           WorkBudget& budget);

    // A shape in logical units: filled with the brush, outlined with the pen, either or both. A
    // figure given by its box draws a one-pixel outline through the middle of the pixels at its
    // edges, as GDI does, so that a curve reaches its last pixels on every side alike.
    void shape(const QPainterPath& logical, bool fill, bool outline, bool boxed = false);
    // Regions, in pixels of the target: filled with a brush, inverted, or framed with a brush
    // stroke of a width and height in logical units inside their edge.
    void fillPixels(const QRegion& pixels, const BrushSpec& brush);
    void invertPixels(const QRegion& pixels);
    void framePixels(const QRegion& pixels, const BrushSpec& brush, QSizeF logicalWidth);
    void pixel(QPointF logical, QRgb colour);
    void gradient(const record::Gradient& gradient);
    // Draws text and returns its advance along the baseline, logical units. Break characters take
    // their share of the justification.
    double text(const record::Text& text, QPointF origin, TextJustification& justification);
    void blit(const record::Blit& blit);
    // The box a figure given by its box is drawn in under the selected pen.
    QRectF penFrame(const QRectF& logicalBox) const;

private:
    QTransform logicalToTarget() const { return dc_.logicalToDevice() * deviceToTarget_; }
    // Whether a box on the target is one the painter can take: finite, near the target, not vast.
    bool drawable(const QRectF& onTarget) const;
    void applyClip();
    TargetPen pen(const QTransform& logicalToTarget, bool vast) const;
    QBrush qtBrush(const BrushSpec& spec) const;
    void fillPathWith(const QPainterPath& path, const BrushSpec& brush);
    void setRop2();
    // Sets how drawing meets the page. Raster operations read what is there, so the first one puts
    // white paper behind the page: they then work on the paper GDI would have, not on transparency.
    void compose(QPainter::CompositionMode mode);
    void drawBitmap(const QImage& image, const QRectF& source, const QRectF& dest);
    void transfer(const record::Blit& blit, std::uint32_t rop, QRectF dest, const QTransform& toTarget);
    void placeBitmap(const QImage& image, const QRectF& source, const QTransform& sourceToLogical);
    void drawGlyphs(const TextLayout::Laid& laid, QPointF at, const QFont& font);
    // The text's outlines, for text too large to draw glyph by glyph.
    QPainterPath outlines(const TextLayout::Laid& laid, QPointF at, const QFont& font);

    // Takes a region's cost from the budget and sets the painter for filling it.
    bool preparePixels(const QRegion& pixels);
    // The figure to stroke with this pen, cut to what can show.
    QPainterPath strokable(const QPainterPath& logical, const QPen& pen, const QTransform& toTarget) const;

    QPainter& painter_;
    const DeviceContext& dc_;
    QTransform deviceToTarget_;
    QRectF target_;
    QRect page_;
    WorkBudget& budget_;
    bool paperBehind_ = false;
    int appliedClip_ = -1;
    TextLayout layout_;
};

} // namespace metafile
