/*
 * Draws the player's button symbols. shape() builds each one as a path on a small grid, and
 * drawPlayerGlyph() centres it on the button and fills it, in the button's own colour or as a grey
 * embossed image.
 */
#include "platform/controls/player_glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <array>

namespace {

// Shapes on a 12 x 10 grid.
QPainterPath triangle(qreal left, qreal right, bool pointsRight)
{
    QPainterPath path;
    // The upright edge is at base and the point at mid-height: triangle(2, 7, false) has its edge
    // at x = 7 and its point at x = 2.
    const qreal tip = pointsRight ? right : left;
    const qreal base = pointsRight ? left : right;
    path.moveTo(base, 0);
    path.lineTo(tip, 5);
    path.lineTo(base, 10);
    path.closeSubpath();
    return path;
}

QPainterPath bar(qreal left, qreal width, qreal top = 0, qreal height = 10)
{
    QPainterPath path;
    path.addRect(left, top, width, height);
    return path;
}

QPainterPath shape(TMPBtnType button)
{
    switch (button) {
    case btPlay:
        return triangle(3, 10, true);
    case btPause:
        // Adding two paths unites them, so the parts are filled as one shape.
        return bar(2, 3) + bar(7, 3);
    case btStop:
        return bar(1, 10, 0, 10);
    case btNext:
        return triangle(0, 5, true) + triangle(5, 10, true) + bar(10, 2);
    case btPrev:
        return bar(0, 2) + triangle(2, 7, false) + triangle(7, 12, false);
    case btStep:
        return bar(1, 2) + triangle(4, 11, true);
    case btBack:
        return triangle(1, 8, false) + bar(9, 2);
    case btRecord: {
        QPainterPath path;
        path.addEllipse(1, 0, 10, 10);
        return path;
    }
    case btEject: {
        QPainterPath path;
        path.moveTo(6, 0);
        path.lineTo(12, 6);
        path.lineTo(0, 6);
        path.closeSubpath();
        return path + bar(0, 12, 8, 2);
    }
    }
    return {};
}

// Indexed by button value, so the order has to follow TMPBtnType.
constexpr std::array<QRgb, kPlayerButtonCount> colours = {
    0x008000, // play
    0x0000a0, // pause
    0xa00000, // stop
    0x004080, // next
    0x004080, // previous
    0x008080, // step
    0x008080, // back
    0xe00000, // record
    0x404040, // eject
};

} // namespace

void drawPlayerGlyph(QPainter& painter, TMPBtnType button, const QRect& area, bool coloured)
{
    const QPainterPath path = shape(button);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    // Half the grid is 6 by 5, and the added 1 makes up for QRect::center() rounding down on even
    // sizes. In an area 28 wide starting at 0 the centre is 13, so the grid starts at 8 and ends
    // at 20, with 8 pixels free on both sides.
    painter.translate(area.center().x() - 6 + 1, area.center().y() - 5 + 1);
    if (!coloured) {
        // The grey image: its shape in the shadow colour over a white copy one pixel down and right.
        painter.setBrush(Qt::white);
        painter.drawPath(path.translated(1, 1));
    }
    painter.setBrush(coloured ? QColor(colours[button]) : QColor(128, 128, 128));
    painter.drawPath(path);
    painter.restore();
}
