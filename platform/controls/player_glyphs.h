#pragma once

#include "platform/media/player_buttons.h"

#include <QRect>

class QPainter;

// The image on a player button, centred in `area`: in its own colour while the button is
// enabled, in grey while it is not.
void drawPlayerGlyph(QPainter& painter, TMPBtnType button, const QRect& area, bool coloured);
