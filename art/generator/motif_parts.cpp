/*
 * Draws the pieces that larger pictures are put together from, each placed by the rectangle or
 * point it is given. A piece is built back to front, so the order of the calls decides what covers
 * what. Those that draw a frame return the area inside it, for the caller to fill next. Where a
 * piece turns the painter or clips it, it saves the state first and restores it at the end.
 */
#include "motif_parts.h"

#include "style.h"

#include <QPainterPath>
#include <QtMath>

using namespace style;

namespace motif {

void sheet(QPainter& p, const QRectF& area, int lines)
{
    // The fold takes 32% of the width: a sheet 19 wide loses a corner of 6.08 in both directions.
    const qreal fold = area.width() * 0.32;
    QPainterPath page;
    page.moveTo(area.topLeft());
    page.lineTo(area.right() - fold, area.top());
    page.lineTo(area.right(), area.top() + fold);
    page.lineTo(area.bottomRight());
    page.lineTo(area.bottomLeft());
    page.closeSubpath();
    outlined(p, page, blend(paper, QColor(222, 220, 234), area.topLeft(), area.bottomRight()));

    // This triangle shares the slanted edge of the page and lies inside it, so it reads as the
    // paper turned over.
    QPainterPath corner;
    corner.moveTo(area.right() - fold, area.top());
    corner.lineTo(area.right() - fold, area.top() + fold);
    corner.lineTo(area.right(), area.top() + fold);
    corner.closeSubpath();
    outlined(p, corner, silver);

    p.save();
    p.setPen(QPen(steel, 1.0));
    // Spreads the lines over the height below the fold. A sheet 27 high with a fold of 6.08 and 6
    // lines gets a step of 17.92 / 6, about 2.99. With no lines, qMax avoids dividing by zero and
    // the loop draws nothing.
    const qreal step = (area.height() - fold - 3) / qMax(1, lines);
    for (int i = 0; i < lines; ++i) {
        // Rounding and adding a half centres the 1-unit line on a whole unit, so it stays sharp at
        // full size. With a top of 2.5 and that fold, the first line is at round(10.58) + 0.5 =
        // 11.5.
        const qreal y = qRound(area.top() + fold + 2 + i * step) + 0.5;
        // The last line stops at the middle, like the end of a paragraph.
        const qreal right = i == lines - 1 ? area.center().x() : area.right() - 3;
        p.drawLine(QPointF(area.left() + 3, y), QPointF(right, y));
    }
    p.restore();
}

QRectF monitor(QPainter& p, const QRectF& bezel)
{
    outlinedRect(p, bezel, lit(silver, bezel), 2);
    // A bezel at (1.5, 3.5) sized 29 x 21 leaves glass at (4.5, 6.5) sized 23 x 15. The returned
    // area includes the line around the glass, so a caller that fills it must stay slightly
    // inside.
    const QRectF glass = bezel.adjusted(3, 3, -3, -3);
    outlinedRect(p, glass, blend(QColor(0, 0, 0), graphite, glass.bottomRight(), glass.topLeft()));
    return glass;
}

QRectF window(QPainter& p, const QRectF& frame)
{
    // A grey rim keeps the black window apart from a dark background.
    outlinedRect(p, frame, steel, 1.5);
    p.fillRect(frame.adjusted(1.5, 1.5, -1.5, -1.5), QColor(0, 0, 0));
    // The title bar is drawn after the black fill and covers its top. A frame at (1.5, 2.5) sized
    // 29 x 22 returns a client area at (3, 7.5) sized 26 x 15.5.
    const QRectF title(frame.left(), frame.top(), frame.width(), 5);
    outlinedRect(p, title, blend(violet, lavender, title.topRight(), title.topLeft()), 1.5);
    p.fillRect(QRectF(title.right() - 4, title.top() + 1.5, 2, 2), paper);
    return frame.adjusted(1.5, 5, -1.5, -1.5);
}

void pencil(QPainter& p, const QPointF& tip, qreal length)
{
    // With the origin at the tip and the axes turned, the pencil is drawn as if lying along x, and
    // its far end points up and right.
    p.save();
    p.translate(tip);
    p.rotate(-45);
    const qreal w = 2.6;
    const qreal cone = 4.5, eraser = 3, ferrule = 2;
    QPainterPath wood;
    wood.moveTo(0, 0);
    wood.lineTo(cone, -w);
    wood.lineTo(cone, w);
    wood.closeSubpath();
    outlined(p, wood, QColor(240, 206, 150));
    QPainterPath lead;
    lead.moveTo(0, 0);
    lead.lineTo(cone * 0.4, -w * 0.4);
    lead.lineTo(cone * 0.4, w * 0.4);
    lead.closeSubpath();
    p.fillPath(lead, graphite);

    // The body takes what the other parts leave, so the length must exceed 4.5 + 3 + 2 = 9.5. At
    // 23 the body is 13.5 long, from 4.5 to 18.
    const QRectF body(cone, -w, length - cone - eraser - ferrule, 2 * w);
    outlinedRect(p, body, lit(amber, body));
    const QRectF band(body.right(), -w, ferrule, 2 * w);
    outlinedRect(p, band, silver);
    outlinedRect(p, QRectF(band.right(), -w, eraser, 2 * w), red, 1);
    p.restore();
}

void landscape(QPainter& p, const QRectF& area)
{
    p.save();
    // The near hill runs one unit past the right and bottom edges so that no gap shows there; the
    // clip cuts off the excess.
    p.setClipRect(area);
    p.fillRect(area, blend(cyan, blue, area.bottomLeft(), area.topLeft()));
    const qreal w = area.width(), h = area.height();
    p.setPen(Qt::NoPen);
    p.setBrush(amber);
    p.drawEllipse(QPointF(area.left() + w * 0.74, area.top() + h * 0.3), w * 0.13, w * 0.13);
    QPainterPath far;
    far.moveTo(area.left(), area.bottom());
    far.lineTo(area.left() + w * 0.38, area.top() + h * 0.35);
    far.lineTo(area.left() + w * 0.7, area.bottom());
    far.closeSubpath();
    p.setBrush(lit(violet, area));
    p.drawPath(far);
    QPainterPath near;
    near.moveTo(area.left() + w * 0.25, area.bottom());
    near.quadTo(area.left() + w * 0.65, area.top() + h * 0.45, area.right() + 1, area.top() + h * 0.62);
    near.lineTo(area.right() + 1, area.bottom() + 1);
    near.closeSubpath();
    p.setBrush(green);
    p.drawPath(near);
    p.restore();
}

void arrowBadge(QPainter& p, const QPointF& centre, qreal radius)
{
    QPainterPath disc;
    disc.addEllipse(centre, radius, radius);
    outlined(p, disc,
             glow(centre - QPointF(radius * 0.4, radius * 0.4), radius * 1.6, QColor(140, 255, 120),
                  QColor(20, 190, 20), green));
    // The arrow scales with the disc: a radius of 8 gives r = 4.4, so the arrow is 8.8 wide and
    // stays well inside the rim.
    const qreal r = radius * 0.55;
    QPainterPath arrow;
    arrow.moveTo(centre + QPointF(-r, -r * 0.3));
    arrow.lineTo(centre + QPointF(0, -r * 0.3));
    arrow.lineTo(centre + QPointF(0, -r * 0.85));
    arrow.lineTo(centre + QPointF(r, 0));
    arrow.lineTo(centre + QPointF(0, r * 0.85));
    arrow.lineTo(centre + QPointF(0, r * 0.3));
    arrow.lineTo(centre + QPointF(-r, r * 0.3));
    arrow.closeSubpath();
    p.fillPath(arrow, paper);
}

void gear(QPainter& p, const QPointF& centre, qreal radius)
{
    QPainterPath teeth;
    const int count = 8;
    // Sixteen steps of 22.5 degrees alternate between tooth and gap. One step ends at the angle
    // where the next begins, so the joining line runs straight towards the centre and forms the
    // side of a tooth. A radius of 8.5 gives gaps at 6.29.
    for (int i = 0; i < count * 2; ++i) {
        const qreal outer = i % 2 == 0 ? radius : radius * 0.74;
        const qreal a0 = (i - 0.5) * M_PI / count, a1 = (i + 0.5) * M_PI / count;
        const QPointF from = centre + QPointF(qCos(a0), qSin(a0)) * outer;
        const QPointF to = centre + QPointF(qCos(a1), qSin(a1)) * outer;
        if (i == 0)
            teeth.moveTo(from);
        else
            teeth.lineTo(from);
        teeth.lineTo(to);
    }
    teeth.closeSubpath();
    // The path's default odd-even filling turns this inner circle into a hole.
    teeth.addEllipse(centre, radius * 0.32, radius * 0.32);
    const QRectF box(centre - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius));
    outlined(p, teeth, lit(amber, box));
}

} // namespace motif
