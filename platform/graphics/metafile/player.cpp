#include "platform/graphics/metafile/player.h"

#include "platform/graphics/metafile/arc_geometry.h"

#include <QPainterPathStroker>

namespace metafile {

namespace {

QTransform frameToTarget(const QRectF& frame, const QRectF& target)
{
    return QTransform::fromTranslate(-frame.left(), -frame.top()) *
           QTransform::fromScale(target.width() / frame.width(), target.height() / frame.height()) *
           QTransform::fromTranslate(target.left(), target.top());
}

QPainterPath polyline(const QPolygonF& points)
{
    QPainterPath path;
    path.addPolygon(points);
    return path;
}

QPainterPath beziers(QPointF from, const QPolygonF& points, qsizetype first)
{
    QPainterPath path(from);
    for (qsizetype i = first; i + 2 < points.size(); i += 3)
        path.cubicTo(points[i], points[i + 1], points[i + 2]);
    return path;
}

} // namespace

Player::Player(QPainter& painter, const PlaySetup& setup, const QRectF& target)
    : dc_(setup), canvas_(painter, dc_, frameToTarget(setup.frame, target), target)
{
}

void Player::play(const std::vector<record::Record>& records)
{
    for (const record::Record& r : records)
        std::visit(*this, r);
}

void Player::operator()(const record::SetInteger& r)
{
    DcState& s = dc_.state();
    switch (r.setting) {
    case record::Setting::BkMode:
        s.bkMode = r.value;
        break;
    case record::Setting::PolyFillMode:
        s.polyFillMode = r.value;
        break;
    case record::Setting::Rop2:
        s.rop2 = r.value;
        break;
    case record::Setting::TextAlign:
        s.textAlign = r.value;
        break;
    case record::Setting::ArcDirection:
        s.arcDirection = r.value;
        break;
    }
}

void Player::operator()(const record::SetColour& r)
{
    (r.which == record::ColourSetting::Text ? dc_.state().textColour : dc_.state().bkColour) = r.colour;
}

void Player::joinPath()
{
    const QPointF at = dc_.logicalToDevice().map(dc_.state().current);
    QPainterPath& path = dc_.path();
    if (path.elementCount() == 0 || path.currentPosition() != at) path.moveTo(at);
}

void Player::put(const QPainterPath& figure, bool closed)
{
    if (!dc_.pathOpen()) {
        canvas_.shape(figure, closed, true);
        return;
    }
    dc_.path().addPath(dc_.logicalToDevice().map(figure));
}

// A move starts a new figure of the open path.
void Player::operator()(const record::MoveTo& r)
{
    dc_.state().current = r.to;
    if (dc_.pathOpen()) joinPath();
}

void Player::operator()(const record::LineTo& r)
{
    QPainterPath line(dc_.state().current);
    line.lineTo(r.to);
    if (dc_.pathOpen()) {
        joinPath();
        dc_.path().lineTo(dc_.logicalToDevice().map(r.to));
    } else {
        canvas_.shape(line, false, true);
    }
    dc_.state().current = r.to;
}

void Player::operator()(const record::Poly& r)
{
    if (r.points.isEmpty()) return;
    const QPointF current = dc_.state().current;
    switch (r.kind) {
    case record::PolyKind::Polyline:
        put(polyline(r.points), false);
        return;
    case record::PolyKind::Polygon: {
        QPainterPath shape = polyline(r.points);
        shape.closeSubpath();
        put(shape, true);
        return;
    }
    case record::PolyKind::Bezier:
        put(beziers(r.points.front(), r.points, 1), false);
        return;
    case record::PolyKind::PolylineTo:
    case record::PolyKind::BezierTo: {
        QPainterPath figure =
            r.kind == record::PolyKind::BezierTo ? beziers(current, r.points, 0) : QPainterPath(current);
        if (r.kind == record::PolyKind::PolylineTo)
            for (const QPointF& p : r.points)
                figure.lineTo(p);
        continueFigure(figure);
        return;
    }
    }
}

void Player::operator()(const record::PolyPoly& r)
{
    QPainterPath shape;
    for (const QPolygonF& part : r.parts) {
        if (part.isEmpty()) continue;
        shape.addPolygon(part);
        if (r.closed) shape.closeSubpath();
    }
    put(shape, r.closed);
}

void Player::operator()(const record::Box& r)
{
    const QRectF box = canvas_.penFrame(r.box.normalized());
    QPainterPath shape;
    switch (r.kind) {
    case record::BoxKind::Rectangle:
        shape.addRect(box);
        break;
    case record::BoxKind::Ellipse:
        shape.addEllipse(box);
        break;
    case record::BoxKind::RoundRect:
        shape.addRoundedRect(box, std::abs(r.corner.width()) / 2, std::abs(r.corner.height()) / 2);
        break;
    }
    put(shape, true);
}

void Player::operator()(const record::Arc& r)
{
    const QRectF box = canvas_.penFrame(r.box.normalized());
    // Arc directions are as seen on the page: a mapping that turns the y axis over turns them too.
    const bool flipped = dc_.logicalToDevice().determinant() < 0;
    const bool counterClockwise = (dc_.state().arcDirection != kArcClockwise) != flipped;
    const ArcAngles angles = arcAngles(box, r.start, r.end, counterClockwise);
    QPainterPath shape;
    switch (r.kind) {
    case record::ArcKind::Arc:
        shape.arcMoveTo(box, angles.start);
        shape.arcTo(box, angles.start, angles.sweep);
        put(shape, false);
        return;
    case record::ArcKind::Chord:
        shape.arcMoveTo(box, angles.start);
        shape.arcTo(box, angles.start, angles.sweep);
        shape.closeSubpath();
        put(shape, true);
        return;
    case record::ArcKind::Pie:
        shape.moveTo(box.center());
        shape.arcTo(box, angles.start, angles.sweep);
        shape.closeSubpath();
        put(shape, true);
        return;
    case record::ArcKind::ArcTo: {
        shape.moveTo(dc_.state().current);
        shape.lineTo(pointOnEllipse(box, angles.start));
        shape.arcTo(box, angles.start, angles.sweep);
        continueFigure(shape);
        return;
    }
    }
}

void Player::operator()(const record::AngleArc& r)
{
    const QRectF box(r.centre - QPointF(r.radius, r.radius), QSizeF(2 * r.radius, 2 * r.radius));
    QPainterPath shape(dc_.state().current);
    shape.lineTo(pointOnEllipse(box, r.startDegrees));
    shape.arcTo(box, r.startDegrees, r.sweepDegrees);
    continueFigure(shape);
}

void Player::continueFigure(const QPainterPath& figure)
{
    if (dc_.pathOpen()) {
        joinPath();
        dc_.path().connectPath(dc_.logicalToDevice().map(figure));
    } else {
        canvas_.shape(figure, false, true);
    }
    dc_.state().current = figure.currentPosition();
}

void Player::operator()(const record::SetPixel& r)
{
    canvas_.pixel(r.at, r.colour);
}

void Player::operator()(const record::Path& r)
{
    switch (r.step) {
    case record::PathStep::Begin:
        dc_.beginPath();
        return;
    case record::PathStep::End:
        dc_.endPath();
        return;
    case record::PathStep::CloseFigure:
        if (dc_.pathOpen()) dc_.path().closeSubpath();
        return;
    case record::PathStep::Abort:
        dc_.abortPath();
        return;
    case record::PathStep::Fill:
    case record::PathStep::Stroke:
    case record::PathStep::StrokeAndFill:
        if (const std::optional<QPainterPath> path = dc_.takePath())
            canvas_.shape(*path, r.step != record::PathStep::Stroke, r.step != record::PathStep::Fill);
        return;
    case record::PathStep::Flatten:
        return; // curves are drawn as curves either way
    case record::PathStep::Widen: {
        if (dc_.pathOpen()) return;
        QPainterPathStroker stroker;
        const QTransform& m = dc_.logicalToDevice();
        stroker.setWidth(std::max(dc_.state().pen.width * std::sqrt(std::abs(m.determinant())), 1.0));
        dc_.path() = stroker.createStroke(dc_.path());
        return;
    }
    }
}

void Player::operator()(const record::SelectClipPath& r)
{
    if (dc_.pathOpen()) return;
    const QPainterPath area = dc_.path();
    dc_.abortPath();
    QPainterPath filled = area;
    filled.setFillRule(dc_.state().polyFillMode == kFillWinding ? Qt::WindingFill : Qt::OddEvenFill);
    dc_.combineClip(filled, r.mode);
}

std::optional<QPainterPath> Player::regionOf(const std::variant<RegionSpec, int>& region) const
{
    if (const auto* spec = std::get_if<RegionSpec>(&region)) return dc_.regionArea(*spec);
    if (const GdiObject* object = dc_.object(std::get<int>(region)))
        if (const auto* spec = std::get_if<RegionSpec>(object)) return dc_.regionArea(*spec);
    return std::nullopt;
}

void Player::operator()(const record::SelectClipRegion& r)
{
    dc_.combineClip(r.region ? std::optional(dc_.regionArea(*r.region)) : std::nullopt, r.mode);
}

const BrushSpec* Player::brushOf(const std::optional<record::ObjectRef>& ref) const
{
    if (!ref) return &dc_.state().brush;
    const GdiObject* object = dc_.object(*ref);
    return object ? std::get_if<BrushSpec>(object) : nullptr;
}

void Player::operator()(const record::PaintRegion& r)
{
    const std::optional<QPainterPath> area = regionOf(r.region);
    if (!area) return;
    if (r.how == record::RegionPaint::Invert) {
        canvas_.invertDeviceArea(*area);
        return;
    }
    const BrushSpec* brush = brushOf(r.brush);
    if (!brush) return;
    if (r.how == record::RegionPaint::Frame)
        canvas_.frameDeviceArea(*area, *brush, r.frame);
    else
        canvas_.fillDeviceArea(*area, *brush);
}

void Player::operator()(const record::Text& r)
{
    if (dc_.pathOpen()) return;
    const bool updateCp = dc_.state().textAlign & kAlignUpdateCp;
    const QPointF origin = updateCp ? dc_.state().current : r.reference;
    const double advance = canvas_.text(r, origin);
    if (!updateCp) return;
    const int horizontal = dc_.state().textAlign & kAlignHorizontalMask;
    if (horizontal == 0)
        dc_.state().current.rx() += advance;
    else if (horizontal == kAlignRight)
        dc_.state().current.rx() -= advance;
}

void Player::operator()(const record::Blit& r)
{
    canvas_.blit(r);
}

} // namespace metafile
