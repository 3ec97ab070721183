#pragma once

#include "platform/graphics/metafile/gdi_objects.h"

#include <QPen>
#include <QTransform>

namespace metafile {

// How much a transform enlarges lengths, on average over directions.
double lengthScale(const QTransform& t);

// The Qt pen that draws a metafile pen in `colour` under a painter transform of `logicalToTarget`.
// A `vast` figure is drawn without dashes.
QPen gdiPen(const PenSpec& spec, QColor colour, double miterLimit, const QTransform& logicalToTarget,
            bool vast);

} // namespace metafile
