#include "platform/controls/memo.h"

TMemo::TMemo(QWidget* parent, const QRect& bounds, const QStringList& lines) : QPlainTextEdit(parent)
{
    setGeometry(bounds);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLines(lines);
}

void TMemo::setLines(const QStringList& lines) { setPlainText(lines.join(u'\n')); }

void TMemo::setLook(const QColor& colour, const QFont& font, const QColor& fontColour)
{
    QPalette own;
    own.setColor(QPalette::Base, colour);
    own.setColor(QPalette::Text, fontColour);
    setPalette(own);
    setFont(font);
}
