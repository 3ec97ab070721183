/*
 * Works out a drawing rectangle from sizes alone; stretching takes precedence over centring.
 */
#include "platform/graphics/picture_display.h"

QRect pictureRect(QSize picture, QSize control, bool stretch, bool centre, bool neverScaled)
{
    if (stretch)
        return neverScaled ? QRect(QPoint(0, 0), picture) : QRect(QPoint(0, 0), control);
    // A picture 131 wide in a control 100 wide starts at -15, as -31 / 2 truncates.
    if (centre)
        return {QPoint((control.width() - picture.width()) / 2, (control.height() - picture.height()) / 2),
                picture};
    return {QPoint(0, 0), picture};
}
