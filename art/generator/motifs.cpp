/*
 * Draws the icon pictures on a square of 32 units, leaving the scaling to the painter it is given.
 * Each picture is layered from back to front with the outlining helpers and the shared pieces, so
 * moving a call changes what hides what. Frames and screens are drawn first and hand back the area
 * in which the content is then placed. Several pictures leave their last pen and brush set on the
 * painter, so code drawing after them must set its own.
 */
#include "motifs.h"

#include "motif_parts.h"
#include "style.h"

#include <QConicalGradient>
#include <QPainterPath>

using namespace style;

namespace motif {

namespace {

// Draws an open angle pointing right, 3 wide and 5 high, with `at` as its upper end. A polyline is
// neither closed nor filled, so the current brush does not matter.
void prompt(QPainter& p, const QPointF& at, const QColor& colour)
{
    p.save();
    QPen pen(colour, 1.6, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    p.setPen(pen);
    p.drawPolyline(QList<QPointF>{at, at + QPointF(3, 2.5), at + QPointF(0, 5)});
    p.restore();
}

// Whether the motif is being drawn at half size or less, where fine detail turns to mud.
bool drawnSmall(const QPainter& p)
{
    // The horizontal scale stands for the size: 32 units on 16 pixels give 0.5, which is small,
    // while 24 pixels give exactly 0.75 and get the full detail. It must be asked before any
    // rotation, which would change m11 too.
    return p.transform().m11() < 0.75;
}

} // namespace

void diskExplorer(QPainter& p)
{
    const QRectF drive(1.5, 14.5, 24, 13);
    outlinedRect(p, drive, lit(silver, drive), 2);
    outlinedRect(p, QRectF(3.5, 22.5, 20, 3), graphite, 1);
    p.setPen(Qt::NoPen);
    p.setBrush(lime);
    p.drawEllipse(QPointF(20, 24), 1.2, 1.2);
    p.setPen(QPen(steel, 1));
    // A 1-unit line centred on 17.5 covers 17 to 18, a whole pixel row at full size.
    p.drawLine(QPointF(4, 17.5), QPointF(13, 17.5));
    p.drawLine(QPointF(4, 19.5), QPointF(10, 19.5));

    // The handle is drawn before the lens so that the ring lies over the place where they meet.
    QPainterPath handle;
    handle.moveTo(24.5, 14.5);
    handle.lineTo(30.5, 20.5);
    handle.lineTo(28.5, 22.5);
    handle.lineTo(22.5, 16.5);
    handle.closeSubpath();
    outlined(p, handle, lit(brown, handle.boundingRect()));
    QPainterPath lens;
    lens.addEllipse(QPointF(19.5, 9.5), 7.5, 7.5);
    // The second circle cuts the first into a ring through odd-even filling; the glass is then
    // painted into the opening as a separate shape.
    lens.addEllipse(QPointF(19.5, 9.5), 5, 5);
    outlined(p, lens, lit(steel, lens.boundingRect()));
    QPainterPath glass;
    glass.addEllipse(QPointF(19.5, 9.5), 5, 5);
    p.fillPath(glass, glow(QPointF(17.5, 7.5), 6, paper, cyan, QColor(40, 150, 200)));
}

void homeNote(QPainter& p)
{
    // The chimney comes first and the roof last of the three, so the roof overlaps the chimney and
    // the top 2 units of the walls, which start at 14.5 while the eaves are at 16.5.
    outlinedRect(p, QRectF(18.5, 4.5, 4, 7), lit(red, QRectF(18, 4, 5, 8)));
    const QRectF walls(4.5, 14.5, 19, 15);
    outlinedRect(p, walls, lit(QColor(244, 238, 222), walls));
    QPainterPath roof;
    roof.moveTo(1.5, 16.5);
    roof.lineTo(14, 3.5);
    roof.lineTo(26.5, 16.5);
    roof.closeSubpath();
    outlined(p, roof, lit(violet, roof.boundingRect()));
    outlinedRect(p, QRectF(7.5, 20.5, 6, 9), lit(deep, QRectF(7, 20, 7, 10)));
    outlinedRect(p, QRectF(15.5, 18.5, 5, 5), amber);
    // Placed last, the note covers the lower right of the house, including part of the window.
    sheet(p, QRectF(18.5, 17.5, 11, 13), 3);
}

void textEditor(QPainter& p)
{
    sheet(p, QRectF(4.5, 2.5, 19, 27), 6);
    // At 45 degrees a length of 23 spans about 16.3 units each way, so the pencil ends near (28.3,
    // 11.7), beyond the sheet's right edge at 23.5 but inside the square.
    pencil(p, QPointF(12, 28), 23);
}

void textConsole(QPainter& p)
{
    // Neck and foot go before the monitor, whose bezel reaches down to 24.5 and hides the top of
    // the neck at 23.5.
    outlinedRect(p, QRectF(12.5, 23.5, 7, 4), steel);
    outlinedRect(p, QRectF(6.5, 26.5, 19, 3), lit(silver, QRectF(6, 26, 20, 4)), 1.5);
    const QRectF glass = monitor(p, QRectF(1.5, 3.5, 29, 21));
    prompt(p, glass.topLeft() + QPointF(3, 3), paper);
    // The glass starts at (4.5, 6.5), so the prompt begins at (7.5, 9.5) and this cursor bar at
    // (12.5, 13), level with the lower part of the prompt.
    p.fillRect(QRectF(glass.left() + 8, glass.top() + 6.5, 4, 1.6), paper);
    p.fillRect(QRectF(glass.left() + 3, glass.top() + 11, 15, 1.2), steel);
}

void graphicConsole(QPainter& p)
{
    const QRectF body = window(p, QRectF(1.5, 2.5, 29, 22));
    if (drawnSmall(p)) {
        // At 16 pixels two units make a pixel: a bolder prompt on whole pixels.
        p.save();
        p.setPen(QPen(lime, 2.4, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.drawPolyline(QList<QPointF>{{6, 11}, {10, 14}, {6, 17}});
        p.restore();
        // Even coordinates fall on whole pixels at half size: this bar becomes 3 x 1 pixels at (6,
        // 8).
        p.fillRect(QRectF(12, 16, 6, 2), lime);
        p.fillRect(QRectF(6, 20, 16, 2), green);
        return;
    }
    // At larger sizes the content is placed relative to the client area, so it moves along with
    // the window frame.
    prompt(p, body.topLeft() + QPointF(2.5, 3), lime);
    p.fillRect(QRectF(body.left() + 7.5, body.top() + 6.5, 4, 1.6), lime);
    p.fillRect(QRectF(body.left() + 2.5, body.top() + 11, 17, 1.2), green);
    p.fillRect(QRectF(body.left() + 2.5, body.top() + 13.5, 11, 1.2), green);
}

void imageViewer(QPainter& p)
{
    const QRectF frame(1.5, 4.5, 29, 23);
    outlinedRect(p, frame, lit(brown, frame), 1);
    const QRectF picture = frame.adjusted(3, 3, -3, -3);
    landscape(p, picture);
    // The outline follows the landscape so that it covers the picture's edge. Without clearing the
    // brush, drawRect would fill the rectangle and hide the landscape.
    p.setPen(QPen(ink, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(picture);
}

void shutdown(QPainter& p)
{
    QPainterPath disc;
    disc.addEllipse(QPointF(16, 16), 14, 14);
    outlined(p, disc, glow(QPointF(11, 10), 20, QColor(255, 130, 120), red, QColor(110, 10, 16)));
    // Saving the state keeps the wide, round-ended pen from reaching whatever is drawn next.
    p.save();
    QPen pen(paper, 2.8, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(9, 9.5, 14, 14), 125 * 16, -250 * 16);
    p.drawLine(QPointF(16, 6.5), QPointF(16, 15));
    p.restore();
}

void desktopBackground(QPainter& p)
{
    outlinedRect(p, QRectF(12.5, 23.5, 7, 3), steel);
    outlinedRect(p, QRectF(7.5, 25.5, 17, 3), lit(silver, QRectF(7, 25, 18, 4)), 1.5);
    const QRectF glass = monitor(p, QRectF(1.5, 3.5, 27, 21));
    // The half-unit inset leaves the line around the glass visible.
    p.fillRect(glass.adjusted(0.5, 0.5, -0.5, -0.5),
               blend(deep, violet, glass.bottomRight(), glass.topLeft()));
    // The glass is centred on (15, 14); moving the emblem to (13, 13.5) leaves more of it clear of
    // the brush at the lower right.
    emblem(p, glass.center() + QPointF(-2, -0.5), 3.2, 1.2);

    p.save();
    // After the turn, negative y points up and left. The bristles' tip at -8 lands near (16.3,
    // 16.3) and the handle's end at 12 near (30.5, 30.5).
    p.translate(22, 22);
    p.rotate(-45);
    outlinedRect(p, QRectF(-1.8, 2, 3.6, 10), lit(brown, QRectF(-2, 2, 4, 10)), 1.5);
    outlinedRect(p, QRectF(-2.2, -1, 4.4, 3), silver);
    QPainterPath bristles;
    bristles.moveTo(-2.2, -1);
    bristles.quadTo(-2.4, -6, 0, -8);
    bristles.quadTo(2.4, -6, 2.2, -1);
    bristles.closeSubpath();
    outlined(p, bristles, lime);
    p.restore();
}

void mediaPlayer(QPainter& p)
{
    const QRectF film(1.5, 4.5, 23, 20);
    outlinedRect(p, film, graphite, 1);
    // The film holes are 2 wide and 4 apart, from 3.5 to 21.5, which keeps them within the film's
    // right edge at 24.5.
    for (int i = 0; i < 5; ++i) {
        p.fillRect(QRectF(3.5 + i * 4, 5.5, 2, 2), silver);
        p.fillRect(QRectF(3.5 + i * 4, 21.5, 2, 2), silver);
    }
    const QRectF frame(2.5, 8.5, 21, 12);
    p.fillRect(frame, blend(deep, violet, frame.bottomLeft(), frame.topLeft()));
    QPainterPath play;
    play.moveTo(10, 10.5);
    play.lineTo(16.5, 14.5);
    play.lineTo(10, 18.5);
    play.closeSubpath();
    p.fillPath(play, lime);

    QPainterPath note;
    note.addEllipse(QPointF(19.5, 27), 3, 2.3);
    note.addEllipse(QPointF(27, 25), 3, 2.3);
    note.addRect(QRectF(21.3, 13, 1.6, 14));
    note.addRect(QRectF(28.8, 11, 1.6, 14));
    // The beam's ends match the outer edges and tops of the stems: 21.3 at height 13, and 28.8 +
    // 1.6 = 30.4 at height 11. Moving a stem means moving these points too.
    QPainterPath beam;
    beam.moveTo(21.3, 13);
    beam.lineTo(30.4, 11);
    beam.lineTo(30.4, 14);
    beam.lineTo(21.3, 16);
    beam.closeSubpath();
    note = note.united(beam);
    outlined(p, note, lit(amber, note.boundingRect()));
}

void openWith(QPainter& p)
{
    sheet(p, QRectF(3.5, 2.5, 18, 24), 5);
    // The badge spans 14.5 to 30.5 both ways and overlaps the sheet's lower right corner.
    arrowBadge(p, QPointF(22.5, 22.5), 8);
}

void runProgram(QPainter& p)
{
    const QRectF body = window(p, QRectF(1.5, 2.5, 25, 20));
    // Replaces the black client area with a light panel; the inset at the left and top leaves a
    // thin dark edge there.
    p.fillRect(body.adjusted(0.5, 0.5, 0, 0), blend(silver, steel, body.topLeft(), body.bottomLeft()));
    p.fillRect(QRectF(body.left() + 2.5, body.top() + 3, 9, 1.5), graphite);
    p.fillRect(QRectF(body.left() + 2.5, body.top() + 6, 6, 1.5), graphite);
    // The gear reaches 22.5 + 8.5 = 31, just inside the square, and goes last to lie over the
    // window.
    gear(p, QPointF(22.5, 22.5), 8.5);
}

void programCenter(QPainter& p)
{
    enum class Mark { Circle, Square, Triangle, Plus };
    struct Tile {
        QPointF at;
        QColor colour;
        QColor markColour;
        Mark mark;
    };
    // Tiles of 12 units at 2.5 and 17.5 leave a gap of 3 between them.
    const Tile tiles[] = {{{2.5, 2.5}, violet, paper, Mark::Circle},
                          {{17.5, 2.5}, lime, ink, Mark::Triangle},
                          {{2.5, 17.5}, amber, ink, Mark::Plus},
                          {{17.5, 17.5}, blue, paper, Mark::Square}};
    for (const Tile& tile : tiles) {
        const QRectF box(tile.at, QSizeF(12, 12));
        outlinedRect(p, box, lit(tile.colour, box), 2.5);
        // The first tile's centre is 2.5 + 6 = 8.5, which the half unit moves to 9.
        const QPointF c = box.center() + QPointF(0.5, 0.5); // on whole pixels, so marks stay crisp
        QPainterPath mark;
        switch (tile.mark) {
        case Mark::Circle:
            mark.addEllipse(c, 3, 3);
            break;
        case Mark::Square:
            mark.addRect(QRectF(c - QPointF(3, 3), QSizeF(6, 6)));
            break;
        case Mark::Triangle:
            mark.addPolygon(QPolygonF{c + QPointF(0, -3), c + QPointF(3.2, 2.6), c + QPointF(-3.2, 2.6)});
            break;
        case Mark::Plus:
            mark.addRect(QRectF(c - QPointF(3, 1), QSizeF(6, 2)));
            mark.addRect(QRectF(c - QPointF(1, 3), QSizeF(2, 6)));
            // The two bars of the plus overlap in a 2 x 2 square, which the default odd-even
            // filling would leave empty.
            mark.setFillRule(Qt::WindingFill);
            break;
        }
        p.fillPath(mark, tile.markColour);
    }
}

void microchip(QPainter& p)
{
    // The legs reach one unit under the body, which spans 6.5 to 25.5, so they must be drawn
    // before it. On each side they start at 9.5, 13.5, 17.5 and 21.5.
    for (int i = 0; i < 4; ++i) {
        const qreal at = 9.5 + i * 4;
        outlinedRect(p, QRectF(at, 2.5, 2, 5), silver);
        outlinedRect(p, QRectF(at, 24.5, 2, 5), silver);
        outlinedRect(p, QRectF(2.5, at, 5, 2), silver);
        outlinedRect(p, QRectF(24.5, at, 5, 2), silver);
    }
    const QRectF body(6.5, 6.5, 19, 19);
    outlinedRect(p, body, blend(graphite, QColor(0, 0, 0), body.topLeft(), body.bottomRight()), 1.5);
    outlinedRect(p, QRectF(11.5, 11.5, 9, 9), lit(violet, QRectF(11, 11, 10, 10)));
    p.setPen(Qt::NoPen);
    p.setBrush(lime);
    p.drawEllipse(QPointF(10, 10), 1.6, 1.6);
}

void compactDisc(QPainter& p)
{
    QPainterPath disc;
    disc.addEllipse(QPointF(16, 16), 14.5, 14.5);
    // The inner circle is a real hole that shows what lies behind the disc. The hub repeats it
    // below, as a solid hub would close it.
    disc.addEllipse(QPointF(16, 16), 2.5, 2.5);
    // The colours run around the centre starting at 35 degrees. The first and last stops are both
    // silver, so no seam shows where the circle closes.
    QConicalGradient sheen(QPointF(16, 16), 35);
    sheen.setColorAt(0, silver);
    sheen.setColorAt(0.12, paper);
    sheen.setColorAt(0.22, cyan);
    sheen.setColorAt(0.32, lavender);
    sheen.setColorAt(0.5, silver);
    sheen.setColorAt(0.62, paper);
    sheen.setColorAt(0.72, QColor(255, 226, 140));
    sheen.setColorAt(0.84, lavender);
    sheen.setColorAt(1, silver);
    outlined(p, disc, sheen);
    QPainterPath hub;
    hub.addEllipse(QPointF(16, 16), 6, 6);
    hub.addEllipse(QPointF(16, 16), 2.5, 2.5);
    outlined(p, hub, QColor(226, 226, 236));
}

void floppyDisk(QPainter& p)
{
    QPainterPath body;
    // The outline cuts 3 units off the top right corner.
    body.moveTo(2.5, 2.5);
    body.lineTo(26.5, 2.5);
    body.lineTo(29.5, 5.5);
    body.lineTo(29.5, 29.5);
    body.lineTo(2.5, 29.5);
    body.closeSubpath();
    outlined(p, body, lit(blue, body.boundingRect()));
    const QRectF shutter(9.5, 2.5, 14, 10);
    outlinedRect(p, shutter, lit(silver, shutter));
    p.fillRect(QRectF(18, 4.5, 3, 6), graphite);
    const QRectF label(6.5, 16.5, 19, 13);
    outlinedRect(p, label, paper);
    p.setPen(QPen(steel, 1));
    // The half unit centres each line on a whole unit: 20.5, 23.5 and 26.5, all within the label,
    // which runs from 16.5 to 29.5.
    for (int y : {20, 23, 26})
        p.drawLine(QPointF(9, y + 0.5), QPointF(23, y + 0.5));
}

} // namespace motif
