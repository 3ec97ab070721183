#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QTransform>

// The house look: deep violet panels lit from the top left, light lettering, lime accents that
// match the desktop clock, motifs outlined in ink.
namespace style {

inline const QColor ink{14, 8, 24};
inline const QColor deep{42, 20, 80};
inline const QColor violet{106, 64, 192};
inline const QColor lavender{184, 164, 240};
inline const QColor mist{238, 232, 255};
inline const QColor lime{0, 255, 0};
inline const QColor green{16, 138, 16};
inline const QColor paper{255, 255, 255};
inline const QColor silver{200, 200, 212};
inline const QColor steel{128, 128, 144};
inline const QColor graphite{64, 64, 80};
inline const QColor red{224, 40, 40};
inline const QColor amber{255, 192, 32};
inline const QColor brown{144, 80, 16};
inline const QColor blue{40, 96, 216};
inline const QColor cyan{80, 208, 240};
// Never drawn: marks the transparent pixels of button glyphs.
inline const QColor glyphKey{255, 0, 255};

// Names and titles: a heavy slanted serif; labels: a bold sans; small captions: letter-spaced caps.
QFont wordmarkFont(qreal pixels);
QFont labelFont(qreal pixels, bool condensed = false);
QFont captionFont(qreal pixels);
// The largest label size up to `pixels` at which `text` fits in `width`.
QFont fittedLabelFont(const QString& text, qreal pixels, qreal width, bool condensed = false);

// While one of these lives, shading gives way to flat colours, so that a 16-colour picture shows
// clean areas of its palette instead of bands.
class FlatShading {
public:
    FlatShading(bool on);
    ~FlatShading();

private:
    bool previous;
};

// A base colour lit from the top left across `area`; flat: the base.
QBrush lit(const QColor& base, const QRectF& area);
// From one colour at `start` to another at `end`; flat: the first.
QBrush blend(const QColor& from, const QColor& to, const QPointF& start, const QPointF& end);
// A round highlight: `inner` at the focus, `base` halfway, `outer` at the rim; flat: the base.
QBrush glow(const QPointF& focus, qreal radius, const QColor& inner, const QColor& base, const QColor& outer);
// Fills the shape and draws its one-pixel ink outline.
void outlined(QPainter& p, const QPainterPath& shape, const QBrush& fill);
void outlinedRect(QPainter& p, const QRectF& rect, const QBrush& fill, qreal radius = 0);

// A violet panel with a one-pixel bevel: light top and left edges, ink bottom and right edges.
void panel(QPainter& p, const QRectF& area);
// A band that darkens from left to right, for banners.
void banner(QPainter& p, const QRectF& area);
// Light text with a soft ink shadow below right, from a baseline point.
void lightText(QPainter& p, const QPointF& baseline, const QString& text, const QFont& font,
               const QColor& colour = mist);
// The product emblem: a violet sphere in a tilted lime orbit.
void emblem(QPainter& p, const QPointF& centre, qreal radius, qreal ringWidth);
// The emblem's orbit: the frame it is drawn in (tilted about the centre) and its ellipse there.
QTransform orbitFrame(const QPointF& centre);
QRectF orbitEllipse(qreal radius);

} // namespace style
