#pragma once

#include <QPainterPath>
#include <QTransform>

namespace metafile {

// The part of a figure that can show when stroked within `window` (page pixels; the page widened
// by the reach of the pen): edges cut where they leave it, figures wholly inside kept as they are.
// Stroking then costs what shows, however far the figure runs off the page. In and out in logical
// units; `toPage` maps them to the page.
QPainterPath clipForStroke(const QPainterPath& logical, const QTransform& toPage, const QRectF& window);

} // namespace metafile
