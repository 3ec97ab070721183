#pragma once

#include "platform/graphics/metafile/records.h"

#include <QPainter>

namespace metafile {

// Draws a GradientFill record's rectangles or triangles, given in logical units, within `target`
// (pixels) and the painter's clip. Rectangles are linear ramps; triangles shade each pixel from
// their three corners' colours. Neither is antialiased.
void drawGradient(QPainter& painter, const record::Gradient& gradient, const QTransform& logicalToTarget,
                  const QRectF& target);

} // namespace metafile
