#pragma once

#include "platform/graphics/metafile/records.h"

#include <QPainter>

namespace metafile {

// Draws a GradientFill record's rectangles or triangles, given in logical units, through the
// painter's clip.
void drawGradient(QPainter& painter, const record::Gradient& gradient, const QTransform& logicalToTarget);

} // namespace metafile
