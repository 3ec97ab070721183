#pragma once

#include <QColor>
#include <QFont>

class QWidget;

// Gives a list or text control a colour and a font of its own, with the font's colour.
void setOwnLook(QWidget& control, const QColor& colour, const QFont& font, const QColor& fontColour);
