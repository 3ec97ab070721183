/*
 * Settles the label's background at construction: an invalid colour turns the automatic fill off,
 * a valid one becomes the palette's Window colour.
 */
#include "platform/controls/static_text.h"

TStaticText::TStaticText(QWidget* parent, QPoint place, const QString& caption, const QFont& font,
                         const QColor& fontColour, const QColor& colour)
    : TLabel(parent, place, caption, font, fontColour), colour_(colour)
{
    if (!colour.isValid()) {
        setAutoFillBackground(false);
        return;
    }
    QPalette own = palette();
    own.setColor(QPalette::Window, colour);
    setPalette(own);
}
