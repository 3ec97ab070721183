#pragma once

#include <QRect>
#include <QSize>

// Where a picture is drawn in its control: stretched over the whole control; else at its own
// size, centred (offsets truncated toward zero, so a larger picture is cut evenly); else at its
// own size from the top-left corner, clipped. An icon is never scaled: stretched, it stays at
// its own size in the top-left corner.
QRect pictureRect(QSize picture, QSize control, bool stretch, bool centre, bool neverScaled = false);
