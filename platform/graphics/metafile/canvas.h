#pragma once

#include "platform/graphics/metafile/device_context.h"
#include "platform/graphics/metafile/records.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>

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
    // Draws text and returns its advance along the baseline, logical units. Break characters take
    // their share of the justification.
    double text(const record::Text& text, QPointF origin, TextJustification& justification);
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
    const QFont& fontFor(const FontSpec& spec, double& emLogical);
    // Text split into what is drawn, characters or glyphs, with each one's advance in layout units.
    struct LaidText {
        QStringList pieces;
        QList<quint32> glyphs;
        std::vector<double> advances;
        double width = 0;
    };
    LaidText layOut(const record::Text& text, const QFont& font, double layoutScale,
                    TextJustification& justification);
    const QRawFont& rawFontFor(const QFont& font);
    quint32 substituteGlyph(quint32 index) const;
    void drawGlyphs(const LaidText& laid, QPointF at, const QFont& font);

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
    // The same font for drawing by glyph index, and how many of its glyphs the file's indices name
    // directly (none unless it is the face the file asks for).
    QRawFont raw_;
    quint32 rawGlyphs_ = 0;
    bool rawValid_ = false;
};

} // namespace metafile
