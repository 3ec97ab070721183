/*
 * Paints opaque RGB32 images for the desktop, its buttons, menu entries and window headers. A
 * public function creates the image, covers its whole area with a background, since a new QImage
 * starts with undefined pixels, then adds motif or emblem and finally lettering. Later layers rely
 * on the earlier ones being in place. Measurements for banners and headers come from the visible
 * height, while the desktop uses fixed pixel positions.
 */
#include "pictures.h"

#include "style.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

using namespace style;

namespace picture {

namespace {

void drawMotif(QPainter& p, motif::Draw motif, const QPointF& at, qreal size)
{
    // Motifs draw in 32 units, so size 28 gives a scale of 0.875. Saving the painter keeps that
    // scale, and whatever the motif sets, away from the lettering drawn next.
    p.save();
    p.translate(at);
    p.scale(size / 32, size / 32);
    motif(p);
    p.restore();
}

// Faint lavender orbits around a centre, tilted like the emblem's ring.
void orbits(QPainter& p, const QPointF& centre, std::initializer_list<qreal> radii, int alpha)
{
    p.save();
    p.setTransform(orbitFrame(centre), true);
    p.setPen(QPen(QColor(184, 164, 240, alpha), 1));
    p.setBrush(Qt::NoBrush);
    // orbitEllipse makes the half-width 1.9 times its argument, so dividing by 1.9 lets r be the
    // half-width itself: 250 gives an ellipse 500 wide and about 126 high.
    for (qreal r : radii)
        p.drawEllipse(orbitEllipse(r / 1.9));
    p.restore();
}

// Fixed-seed stars, so every run draws the same sky.
void stars(QPainter& p, const QRectF& sky, int count)
{
    quint32 seed = 0x4f52564b;
    // A linear congruential generator that wraps at 32 bits. Its low bits repeat after short
    // cycles, so the shift drops eight of them before the remainders are taken. Each star uses
    // four values in a fixed order; adding or moving a call changes the whole sky.
    const auto next = [&seed] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
    p.save();
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        const qreal x = sky.left() + next() % quint32(sky.width());
        const qreal y = sky.top() + next() % quint32(sky.height());
        // Alpha runs from 40 to 159, and the radius below from 0.5 to 1.4 pixels.
        const int alpha = 40 + int(next() % 120);
        const qreal r = 0.5 + (next() % 100) / 110.0;
        p.setBrush(QColor(232, 224, 255, alpha));
        p.drawEllipse(QPointF(x, y), r, r);
    }
    p.restore();
}

qreal advance(const QFont& font, const QString& text)
{
    return QFontMetricsF(font).horizontalAdvance(text);
}

} // namespace

namespace {

void space(QPainter& p, const QRectF& all, const QPointF& centre)
{
    QRadialGradient depth(centre, 660);
    depth.setColorAt(0, QColor(60, 30, 116));
    depth.setColorAt(0.3, QColor(31, 15, 64));
    depth.setColorAt(0.7, QColor(11, 6, 25));
    depth.setColorAt(1, QColor(5, 3, 9));
    p.fillRect(all, depth);
    stars(p, QRectF(0, 0, all.width(), 520), 170);
    orbits(p, centre, {250, 330, 430, 560}, 30);
    // Fades to the black of the strip below the picture, where the clock stands.
    QLinearGradient floor(0, 400, 0, 553);
    floor.setColorAt(0, QColor(0, 0, 0, 0));
    floor.setColorAt(1, QColor(0, 0, 0, 255));
    // Goes on last so that it also dims stars and orbits: at y 520, where the stars end, black
    // already covers about 78 percent. Below 553 the gradient keeps its end colour, solid black.
    p.fillRect(QRectF(0, 400, all.width(), all.height() - 400), floor);
}

// The emblem, large, its orbit glowing, with a moon riding the front of the orbit.
void planet(QPainter& p, const QPointF& centre, qreal radius)
{
    p.save();
    p.setTransform(orbitFrame(centre), true);
    // The wide faint stroke goes under the narrower, stronger one, which together fade outwards.
    // The ellipses stay unfilled because the painter still has its default empty brush: the
    // helpers called by space() restore theirs.
    for (const auto& [width, alpha] : {std::pair{12.0, 26}, {6.0, 50}}) {
        p.setPen(QPen(QColor(0, 255, 0, alpha), width));
        p.drawEllipse(orbitEllipse(radius));
    }
    p.restore();
    emblem(p, centre, radius, 3);
    const QRectF orbit = orbitEllipse(radius);
    // The factors lie on the ellipse, as 0.83² + 0.56² is about 1, and the positive y puts the
    // moon on the front half. The painter has left the tilted frame, so the point is mapped by
    // hand: centre (598, 212) and radius 94 give about (465, 282).
    const QPointF moonAt =
        orbitFrame(centre).map(QPointF(orbit.width() / 2 * -0.83, orbit.height() / 2 * 0.56));
    QRadialGradient moon(moonAt, 9);
    moon.setColorAt(0, QColor(236, 255, 228));
    moon.setColorAt(0.35, lime);
    moon.setColorAt(1, QColor(0, 255, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(moon);
    p.drawEllipse(moonAt, 9, 9);
}

// "Orvik" large, right-aligned at `right`, over a lime rule and the edition line.
void wordmark(QPainter& p, qreal right, qreal baselineY)
{
    const QFont mark = wordmarkFont(100);
    const QString name = "Orvik";
    const QPointF baseline(right - advance(mark, name), baselineY);
    QPainterPath letters;
    letters.addText(baseline, mark, name);
    // As a path, the name can take a gradient and be shifted for its shadow, which has to be
    // filled before the face.
    p.fillPath(letters.translated(3, 4), QColor(0, 0, 0, 150));
    QLinearGradient face(0, baseline.y() - 75, 0, baseline.y());
    face.setColorAt(0, mist);
    face.setColorAt(1, lavender);
    p.fillPath(letters, face);

    const QFont caption = captionFont(15);
    const QString line = "Zidador  ·  Brisal";
    p.setPen(QPen(lime, 1));
    p.drawLine(QPointF(baseline.x() + 14, baselineY + 12.5), QPointF(right - 4, baselineY + 12.5));
    p.setFont(caption);
    // The caption font draws capitals from mixed-case text, so the capitals are what must be
    // measured for right alignment.
    p.drawText(QPointF(right - advance(caption, line.toUpper()) - 4, baselineY + 32), line);
}

} // namespace

// Only the background's extent and the horizontal spread of the stars follow the size. Emblem,
// wordmark and fade keep their pixel positions, so the name ends at x 770 at any width.
QImage desktopBackground(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(598, 212);
    space(p, QRectF(QPointF(0, 0), QSizeF(size)), centre);
    planet(p, centre, 94);
    wordmark(p, 770, 452);
    return image;
}

QImage pictureButton(QSize size, motif::Draw motif, const QString& label, const QString& caption)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The window shows 49 of the 50 rows; the bevel closes on the last one shown.
    panel(p, QRectF(0, 0, size.width(), size.height() - 1));
    p.fillRect(QRectF(0, size.height() - 1, size.width(), 1), ink);
    drawMotif(p, motif, QPointF(5, 10), 28);
    const qreal left = 38, width = size.width() - left - 4;
    QFont title = fittedLabelFont(label, 13, width);
    // On a 100-pixel button the text has 58 pixels. A label that had to shrink to 11 or less
    // starts again at 13 in the condensed face, which may fit at a larger size.
    if (title.pixelSize() < 12) title = fittedLabelFont(label, 13, width, true);
    lightText(p, QPointF(left, 23), label, title);
    QFont small = captionFont(8);
    // captionFont(8) spaces letters by 1 pixel; half of that saves room before the condensed face
    // is tried.
    small.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    if (QFontMetricsF(small).horizontalAdvance(caption) > width) small.setStretch(QFont::Condensed);
    p.setFont(small);
    p.setPen(lime);
    p.drawText(QPointF(left, 36), caption);
    return image;
}

namespace {

// Menu pictures are 100 x 50 but shown squeezed into 16 x 16: draw in a 16-unit square stretched
// to the picture, so the shapes come out square again.
QImage squeezedTile(QSize size, void (*draw)(QPainter&))
{
    QImage image(size, QImage::Format_RGB32);
    // Ink shows in the corners that the rounded tile leaves uncovered.
    image.fill(ink);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // For 100 x 50 the scales are 6.25 and 3.125: a circle is painted twice as wide as high and
    // turns round again when squeezed.
    p.scale(size.width() / 16.0, size.height() / 16.0);
    QPainterPath tile;
    tile.addRoundedRect(QRectF(0.4, 0.4, 15.2, 15.2), 2.5, 2.5);
    QLinearGradient fill(0, 0, 0, 16);
    fill.setColorAt(0, QColor(74, 40, 138));
    fill.setColorAt(1, QColor(24, 12, 50));
    p.setPen(QPen(QColor(150, 122, 228), 0.5));
    p.setBrush(fill);
    p.drawPath(tile);
    draw(p);
    return image;
}

void emblemMark(QPainter& p)
{
    // The orbit reaches 6.84 units from its centre, plus 0.65 for half the ring, which stays
    // within the tile's 7.6.
    emblem(p, QPointF(8, 8.2), 3.6, 1.3);
}

void twoScreens(QPainter& p)
{
    const auto screen = [&p](const QRectF& frame, const QColor& face, const QColor& bar) {
        p.setPen(QPen(ink, 0.7));
        p.setBrush(face);
        p.drawRect(frame);
        p.setBrush(bar);
        p.drawRect(QRectF(frame.left(), frame.top(), frame.width(), 2.4));
    };
    screen(QRectF(1.8, 2.0, 8.4, 7.2), silver, lavender);
    // Painted second, so it overlaps the lower right corner of the first screen.
    screen(QRectF(5.8, 6.6, 8.4, 7.2), paper, lime);
    p.setPen(QPen(amber, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QList<QPointF>{{3.4, 10.6}, {3.4, 13.0}, {4.8, 13.0}});
}

} // namespace

QImage menuEntry(QSize size)
{
    return squeezedTile(size, emblemMark);
}

QImage menuInterfaceChoice(QSize size)
{
    return squeezedTile(size, twoScreens);
}

QImage titleBanner(QSize size, QRect visible, motif::Draw motif, const QString& name, const QString& title,
                   const QString& caption)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    banner(p, QRectF(QPointF(0, 0), QSizeF(size)));
    const qreal h = visible.height();
    orbits(p, QPointF(visible.right() - h * 0.9, h * 0.55), {h * 0.7, h * 1.1, h * 1.6}, 40);

    // The motif gets equal margins above and at the left: a visible height of 20 gives size 16 and
    // margins of 2. Vertical positions count from the image's top row, not from visible.top().
    const qreal motifSize = h >= 40 ? 32 : 16;
    const qreal left = visible.left() + (h - motifSize) / 2;
    drawMotif(p, motif, QPointF(left, (h - motifSize) / 2), motifSize);
    const bool twoLines = !caption.isEmpty();
    const qreal nameSize = twoLines ? 24 : 16;
    const qreal baseline = twoLines ? h * 0.56 : h * 0.5 + nameSize * 0.36;
    const QFont mark = wordmarkFont(nameSize);
    // This point moves along the line: past the measured name to the dot, then on to the title,
    // whose font is fitted to what remains before the right edge.
    QPointF at(left + motifSize + (twoLines ? 10 : 7), baseline);
    lightText(p, at, name, mark);
    at.rx() += advance(mark, name) + nameSize * 0.3;
    p.setPen(Qt::NoPen);
    p.setBrush(lime);
    p.drawEllipse(QPointF(at.x(), baseline - nameSize * 0.3), 1.6, 1.6);
    at.rx() += nameSize * 0.35;
    const QFont heading =
        fittedLabelFont(title, nameSize * (twoLines ? 0.72 : 0.78), visible.right() - 8 - at.x());
    lightText(p, at, title, heading, lavender.lighter(112));
    if (twoLines) {
        p.setFont(captionFont(9));
        p.setPen(lime);
        p.drawText(QPointF(left + motifSize + 11, h * 0.84), caption);
    }
    return image;
}

QImage driveHeader(QSize size, QRect visible, motif::Draw motif, const QString& title, const QString& caption)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    banner(p, QRectF(QPointF(0, 0), QSizeF(size)));
    const qreal h = visible.height();
    const qreal art = h * 0.78;
    // With a visible height of 100 the motif is 78 high, 11 from the top, and its right side stays
    // 10 short of visible.right().
    const QPointF artAt(visible.right() - art - h * 0.1, (h - art) / 2);
    orbits(p, artAt + QPointF(art / 2, art / 2), {art * 0.62, art * 0.85}, 45);
    QRadialGradient glow(artAt + QPointF(art / 2, art / 2), art * 0.7);
    glow.setColorAt(0, QColor(150, 122, 228, 90));
    glow.setColorAt(1, QColor(150, 122, 228, 0));
    // Beyond its radius the glow is fully transparent, so filling the whole picture changes only
    // the area around the motif.
    p.fillRect(QRectF(QPointF(0, 0), QSizeF(size)), glow);
    drawMotif(p, motif, artAt, art);

    const qreal left = h * 0.14;
    const QFont mark = wordmarkFont(h * 0.16);
    lightText(p, QPointF(left + h * 0.2, h * 0.24), "Orvik", mark, lavender);
    emblem(p, QPointF(left + h * 0.08, h * 0.19), h * 0.045, 1);
    const QFont heading = fittedLabelFont(title, h * 0.32, artAt.x() - left - 8);
    lightText(p, QPointF(left, h * 0.6), title, heading);
    p.setPen(QPen(lime, 1));
    // Rounding and adding a half centres the one-pixel line on a pixel row at any height, so it is
    // not smeared over two.
    p.drawLine(QPointF(left, qRound(h * 0.68) + 0.5), QPointF(left + h * 0.9, qRound(h * 0.68) + 0.5));
    // The minimum of 8 pixels takes over at visible heights below about 107. The lime pen set for
    // the rule also colours this caption.
    p.setFont(captionFont(qMax(8.0, h * 0.075)));
    p.drawText(QPointF(left, h * 0.82), caption);
    return image;
}

} // namespace picture
