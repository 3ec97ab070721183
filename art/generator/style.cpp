/*
 * Supplies the fonts, brushes and painting helpers that give the pictures a common look. The brush
 * makers blend, glow and lit read one shared flag, which a FlatShading object sets for its
 * lifetime, and return a plain colour while it is on; panel and banner build their own gradients
 * and ignore it. The painting helpers leave the painter's pen, brush, font and transform as they
 * found them, so callers can mix them freely.
 */
#include "style.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QRadialGradient>

namespace style {

namespace {

QFont font(const QString& family, qreal pixels, bool bold, bool italic)
{
    QFont f(family);
    // Sizes are whole pixels, independent of screen resolution: a request for 12.48 gives 12.
    f.setPixelSize(qRound(pixels));
    f.setBold(bold);
    f.setItalic(italic);
    f.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoFontMerging));
    return f;
}

QPen inkPen()
{
    QPen pen(ink, 1.0);
    // A cosmetic pen ignores the painter's scale, so a motif drawn at 16 or at 28 pixels still
    // gets a one-pixel outline.
    pen.setCosmetic(true);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

} // namespace

QFont wordmarkFont(qreal pixels)
{
    return font("DejaVu Serif", pixels, true, true);
}

QFont labelFont(qreal pixels, bool condensed)
{
    QFont f = font("DejaVu Sans", pixels, true, false);
    if (condensed) f.setStretch(QFont::Condensed);
    return f;
}

QFont captionFont(qreal pixels)
{
    QFont f = font("DejaVu Sans", pixels, true, false);
    f.setCapitalization(QFont::AllUppercase);
    // Spacing grows with the size: 1 pixel at 8, 1.875 at 15. Capitals are applied when drawing;
    // the caller's string stays as it is.
    f.setLetterSpacing(QFont::AbsoluteSpacing, pixels / 8);
    return f;
}

QFont fittedLabelFont(const QString& text, qreal pixels, qreal width, bool condensed)
{
    QFont f = labelFont(pixels, condensed);
    // Steps down one pixel at a time and stops at 6 even if the text is still too wide, so very
    // long text can overrun the width.
    while (f.pixelSize() > 6 && QFontMetricsF(f).horizontalAdvance(text) > width)
        f.setPixelSize(f.pixelSize() - 1);
    return f;
}

namespace {
// Applies to the whole program, not to one painter.
bool flat = false;
} // namespace

// Keeps the earlier value so that nested objects work; they must end in reverse order of creation,
// as local variables do.
FlatShading::FlatShading(bool on) : previous(flat)
{
    flat = on;
}

FlatShading::~FlatShading()
{
    flat = previous;
}

QBrush blend(const QColor& from, const QColor& to, const QPointF& start, const QPointF& end)
{
    // Decided when the brush is made: a brush kept from before the flag changed keeps its old
    // shading.
    if (flat) return from;
    QLinearGradient gradient(start, end);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    return gradient;
}

QBrush glow(const QPointF& focus, qreal radius, const QColor& inner, const QColor& base, const QColor& outer)
{
    if (flat) return base;
    QRadialGradient gradient(focus, radius);
    gradient.setColorAt(0, inner);
    gradient.setColorAt(0.45, base);
    gradient.setColorAt(1, outer);
    return gradient;
}

QBrush lit(const QColor& base, const QRectF& area)
{
    if (flat) return base;
    QLinearGradient gradient(area.topLeft(), area.bottomRight());
    // The percentages act on the colour's HSV value: 100 becomes 135 at the top left and about 71
    // at the bottom right.
    gradient.setColorAt(0, base.lighter(135));
    gradient.setColorAt(0.45, base);
    gradient.setColorAt(1, base.darker(140));
    return gradient;
}

void outlined(QPainter& p, const QPainterPath& shape, const QBrush& fill)
{
    p.save();
    p.setPen(inkPen());
    p.setBrush(fill);
    p.drawPath(shape);
    p.restore();
}

void outlinedRect(QPainter& p, const QRectF& rect, const QBrush& fill, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    outlined(p, path, fill);
}

void panel(QPainter& p, const QRectF& area)
{
    QLinearGradient fill(area.topLeft(), area.bottomLeft());
    fill.setColorAt(0, QColor(62, 33, 116));
    fill.setColorAt(1, QColor(24, 12, 50));
    p.fillRect(area, fill);
    // Moves the corners to pixel centres: an area of 100 x 49 gives lines between 0.5 and 99.5
    // across, 0.5 and 48.5 down. With antialiasing off, each line fills exactly one row or column.
    const QRectF r = area.adjusted(0.5, 0.5, -0.5, -0.5);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(150, 122, 228));
    p.drawLine(r.topLeft(), r.topRight());
    p.setPen(QColor(112, 84, 190));
    p.drawLine(r.topLeft(), r.bottomLeft());
    // The ink edges come last and so take the corners they share with the light edges.
    p.setPen(ink);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    p.restore();
}

void banner(QPainter& p, const QRectF& area)
{
    QLinearGradient fill(area.topLeft(), area.topRight());
    fill.setColorAt(0, QColor(74, 38, 140));
    fill.setColorAt(0.55, QColor(38, 18, 76));
    fill.setColorAt(1, QColor(14, 7, 30));
    p.fillRect(area, fill);
    // A second layer over the first: faint white at the top, nothing at mid-height, darkening
    // towards the bottom.
    QLinearGradient sheen(area.topLeft(), area.bottomLeft());
    sheen.setColorAt(0, QColor(255, 255, 255, 34));
    sheen.setColorAt(0.5, QColor(255, 255, 255, 0));
    sheen.setColorAt(1, QColor(0, 0, 0, 60));
    p.fillRect(area, sheen);
}

void lightText(QPainter& p, const QPointF& baseline, const QString& text, const QFont& font,
               const QColor& colour)
{
    p.save();
    p.setFont(font);
    p.setPen(QColor(ink.red(), ink.green(), ink.blue(), 170));
    p.drawText(baseline + QPointF(1, 1), text);
    p.setPen(colour);
    p.drawText(baseline, text);
    p.restore();
}

QTransform orbitFrame(const QPointF& centre)
{
    // Points are rotated first and then moved, so the origin lands on the centre. With y pointing
    // down, -18 degrees raises the right end.
    return QTransform::fromTranslate(centre.x(), centre.y()).rotate(-18);
}

QRectF orbitEllipse(qreal radius)
{
    // Half-width 1.9 and half-height 0.48 times the radius: radius 94 gives about 357 x 90.
    return QRectF(-radius * 1.9, -radius * 0.48, radius * 3.8, radius * 0.96);
}

void emblem(QPainter& p, const QPointF& centre, qreal radius, qreal ringWidth)
{
    p.save();
    p.setTransform(orbitFrame(centre), true);
    const QRectF orbit = orbitEllipse(radius);
    QPen ring(lime, ringWidth);
    p.setPen(ring);
    p.setBrush(Qt::NoBrush);
    // Angles count in sixteenths of a degree, anticlockwise from three o'clock, so this is the
    // upper half. The sphere is painted over it, and the lower half after the sphere, which makes
    // the ring pass behind and then in front.
    p.drawArc(orbit, 0, 180 * 16);

    p.setPen(QPen(QColor(150, 122, 228), ringWidth * 0.4));
    p.setBrush(glow(QPointF(-radius * 0.4, -radius * 0.45), radius * 1.5, QColor(196, 170, 255), violet,
                    QColor(22, 10, 48)));
    p.drawEllipse(QPointF(0, 0), radius, radius);

    p.setPen(ring);
    p.setBrush(Qt::NoBrush);
    p.drawArc(orbit, 180 * 16, 180 * 16);
    p.restore();
}

} // namespace style
