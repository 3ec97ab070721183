#pragma once

#include "platform/graphics/metafile/device_context.h"
#include "platform/graphics/metafile/records.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace metafile {

// The drawing layer: puts shapes, text and bitmaps on the painter under the device context's
// mapping, objects and clip. Both formats draw through it.
class Canvas {
public:
    Canvas(QPainter& painter, const DeviceContext& dc, const QTransform& deviceToTarget,
           const QRectF& target);

    // A shape in logical units: filled with the brush, outlined with the pen, either or both.
    void shape(const QPainterPath& logical, bool fill, bool outline);
    // An area in device units filled with a brush (regions).
    void fillDeviceArea(const QPainterPath& device, const BrushSpec& brush);
    void invertDeviceArea(const QPainterPath& device);
    void frameDeviceArea(const QPainterPath& device, const BrushSpec& brush, QSizeF logicalWidth);
    void pixel(QPointF logical, QRgb colour);
    void gradient(const record::Gradient& gradient);
    // Draws text and returns its advance along the baseline, logical units.
    double text(const record::Text& text, QPointF origin);
    void blit(const record::Blit& blit);

private:
    QTransform logicalToTarget() const { return dc_.logicalToDevice() * deviceToTarget_; }
    // Whether a box on the target is one the painter can take: finite, near the target, not vast.
    bool drawable(const QRectF& onTarget) const;
    void applyClip();
    QPen qtPen(const QTransform& logicalToTarget, bool vast) const;
    QBrush qtBrush(const BrushSpec& spec) const;
    void fillPathWith(const QPainterPath& path, const BrushSpec& brush);
    void setRop2();
    void drawBitmap(const QImage& image, const QRectF& source, const QRectF& dest);
    void transfer(const record::Blit& blit, std::uint32_t rop, QRectF dest, const QTransform& toTarget);
    void placeBitmap(const QImage& image, const QRectF& source, const QTransform& sourceToLogical);
    const QFont& fontFor(const FontSpec& spec, double& emLogical);

    QPainter& painter_;
    const DeviceContext& dc_;
    QTransform deviceToTarget_;
    QRectF target_;
    int appliedClip_ = -1;
    // The font last made, kept while the selection stays.
    FontSpec fontSpec_;
    QFont font_;
    double fontEm_ = 0;
    bool fontValid_ = false;
};

} // namespace metafile
