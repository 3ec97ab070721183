/*
 * Converts between points and Qt arc angles on the ellipse inscribed in a box; both directions
 * negate y, since angles turn counter-clockwise while y grows downwards.
 */
#include "platform/graphics/metafile/arc_geometry.h"

#include <cmath>
#include <numbers>

namespace metafile {

namespace {

double degreesOf(double radians)
{
    return radians * 180 / std::numbers::pi;
}

// The parametric angle of the ellipse point on the ray from the centre through p.
double rayAngle(const QRectF& box, QPointF p)
{
    const QPointF c = box.center();
    // Keeps a box without width or height from causing a division by zero.
    const double rx = std::max(box.width() / 2, 1e-9);
    const double ry = std::max(box.height() / 2, 1e-9);
    return degreesOf(std::atan2(-(p.y() - c.y()) / ry, (p.x() - c.x()) / rx));
}

} // namespace

ArcAngles arcAngles(const QRectF& box, QPointF start, QPointF end, bool counterClockwise)
{
    const double from = rayAngle(box, start);
    const double to = rayAngle(box, end);
    // Adding 720 keeps the dividend positive: from 90 to 0 gives 630, so 270 counter-clockwise, or
    // -90 clockwise.
    double sweep = std::fmod(to - from + 720, 360);
    if (sweep < 1e-9) sweep = 360;
    if (!counterClockwise) sweep -= 360;
    // Rounding can leave equal rays just under 360, which the subtraction turns into almost
    // nothing instead of a full turn.
    if (!counterClockwise && sweep > -1e-9) sweep = -360;
    return {from, sweep};
}

QPointF pointOnEllipse(const QRectF& box, double degrees)
{
    const double radians = degrees * std::numbers::pi / 180;
    return {box.center().x() + box.width() / 2 * std::cos(radians),
            box.center().y() - box.height() / 2 * std::sin(radians)};
}

} // namespace metafile
