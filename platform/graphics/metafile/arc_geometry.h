#pragma once

#include <QPainterPath>
#include <QRectF>

namespace metafile {

// An elliptic arc as Qt draws it: angles in degrees, counter-clockwise on a y-down page.
struct ArcAngles {
    double start;
    double sweep;
};

// The arc of `box` from the ray through `start` to the ray through `end`, turning
// counter-clockwise (on a y-down page) or clockwise. Equal rays give the whole ellipse.
ArcAngles arcAngles(const QRectF& box, QPointF start, QPointF end, bool counterClockwise);

// The point of the ellipse in `box` at a Qt arc angle.
QPointF pointOnEllipse(const QRectF& box, double degrees);

} // namespace metafile
