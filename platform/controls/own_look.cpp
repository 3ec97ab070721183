/*
 * Changes only the Base and Text colours in the control's present palette, so its other colours
 * carry over.
 */
#include "platform/controls/own_look.h"

#include <QWidget>

void setOwnLook(QWidget& control, const QColor& colour, const QFont& font, const QColor& fontColour)
{
    QPalette own = control.palette();
    own.setColor(QPalette::Base, colour);
    own.setColor(QPalette::Text, fontColour);
    control.setPalette(own);
    control.setFont(font);
}
