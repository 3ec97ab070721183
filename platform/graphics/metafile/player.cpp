/*
 * Plays a metafile's records onto a painter, dispatching each by its type to an overload. Figures
 * are built as paths in logical units, then handed to the canvas or, while the context has a path
 * open, appended to that path in device units for a later fill, stroke or clip. Current position,
 * pen, brush and clip live in the shared context, so the records must run in their given order.
 * Drawing is paid for from one work budget, and a record it cannot cover is skipped or cut short.
 */
#include "platform/graphics/metafile/player.h"

#include "platform/graphics/metafile/arc_geometry.h"

#include <QPainterPathStroker>
#include <cmath>
#include <limits>

namespace metafile {

namespace {

QTransform frameToTarget(const QRectF& frame, const QRectF& target)
{
    // Qt applies the leftmost factor first. A frame at (100, 50) of 200 by 100 on a 400 by 400
    // target at the origin scales by 2 and 4, so (200, 100) lands on (200, 200). The frame's width
    // and height must not be zero.
    return QTransform::fromTranslate(-frame.left(), -frame.top()) *
           QTransform::fromScale(target.width() / frame.width(), target.height() / frame.height()) *
           QTransform::fromTranslate(target.left(), target.top());
}

// Shading costs several times what a plain fill does.
constexpr qint64 kShadingCost = 4;
// The pixels a glyph of the default font covers, and the least any glyph is counted.
constexpr double kDefaultGlyphPixels = 256;
// Glyphs are drawn as outlines, each pixel of their box costing what several plain ones do.
constexpr double kGlyphPixelCost = 6;

QPainterPath polyline(const QPolygonF& points)
{
    QPainterPath path;
    path.addPolygon(points);
    return path;
}

QPainterPath beziers(QPointF from, const QPolygonF& points, qsizetype first)
{
    QPainterPath path(from);
    // Each curve takes three points, and one or two left over are ignored: of 8 points with
    // `first` 1, points 1 to 3 and 4 to 6 make curves and point 7 is dropped.
    for (qsizetype i = first; i + 2 < points.size(); i += 3)
        path.cubicTo(points[i], points[i + 1], points[i + 2]);
    return path;
}

} // namespace

// `canvas_` takes `dc_` and `budget_`, so both must be set up before it; members are built in the
// order the class declares them, not in the order of this list.
Player::Player(QPainter& painter, const PlaySetup& setup, const QRect& target)
    : ContextRecords(setup, frameToTarget(setup.frame, target), target), target_(target),
      budget_(WorkBudget::forPage(target.size())),
      canvas_(painter, dc_, frameToTarget(setup.frame, target), target, budget_)
{
}

void Player::play(const std::vector<record::Record>& records)
{
    for (const record::Record& r : records) {
        // Running out here ends the playing, and what is already drawn stays.
        if (!budget_.spend(1)) return;
        std::visit(*this, r);
    }
}

// Selecting a region makes it the clip, paid for as a clip region is.
void Player::operator()(const record::SelectObject& r)
{
    // Looked up before selecting, because a region is charged by its rectangles first; one the
    // budget cannot cover is not selected and the old clip stands.
    const GdiObject* chosen = dc_.object(r.object);
    const auto* region = chosen ? std::get_if<RegionSpec>(chosen) : nullptr;
    if (region && !budget_.spend(work::regionRects(qint64(region->rects.size())))) return;
    dc_.selectObject(r.object);
    if (region) payForClip();
}

// Charges for the clip as it came out after combining, by its rectangles, or one unit when there
// is none.
void Player::payForClip()
{
    budget_.spend(dc_.state().clip ? dc_.state().clip->rectCount() : 1);
}

bool Player::affords(const QRectF& logical, qint64 each)
{
    const qint64 pixels = work::area(dc_.logicalToPage().mapRect(logical), target_);
    // A product that would overflow is replaced by the bare pixel count. Normally 100 by 50 pixels
    // at 4 each cost 20000.
    return budget_.spend(pixels > std::numeric_limits<qint64>::max() / each ? pixels : pixels * each);
}

void Player::joinPath()
{
    // Starts a new figure only if the path does not already end at the current position, so that
    // successive lines stay connected and close as one figure.
    const QPointF at = dc_.logicalToDevice().map(dc_.state().current);
    QPainterPath& path = dc_.path();
    if (path.elementCount() == 0 || path.currentPosition() != at) path.moveTo(at);
}

// For figures that neither use nor move the current position. Only closed ones are filled; in an
// open path the flags fall away, since the record that ends up painting the path chooses fill and
// stroke.
void Player::put(const QPainterPath& figure, bool closed, bool boxed)
{
    if (!dc_.pathOpen()) {
        canvas_.shape(figure, closed, true, boxed);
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
        // Must come before the current position moves, as the segment starts from the old one.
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
    // The first point is the start, so control points begin at index 1. The kinds ending in To
    // start at the current position instead and use every point.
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
        // Skipped so that closing does not act on the part before it.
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
        // The record gives the corner ellipse's full size and Qt wants radii: a corner of 20 by 10
        // gives 10 and 5.
        shape.addRoundedRect(box, std::abs(r.corner.width()) / 2, std::abs(r.corner.height()) / 2);
        break;
    }
    put(shape, true, true);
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
        // Without this move, arcTo would draw a line to the arc's start from wherever the path
        // stood; the pie below relies on that line for its first spoke.
        shape.arcMoveTo(box, angles.start);
        shape.arcTo(box, angles.start, angles.sweep);
        put(shape, false, true);
        return;
    case record::ArcKind::Chord:
        shape.arcMoveTo(box, angles.start);
        shape.arcTo(box, angles.start, angles.sweep);
        shape.closeSubpath();
        put(shape, true, true);
        return;
    case record::ArcKind::Pie:
        shape.moveTo(box.center());
        shape.arcTo(box, angles.start, angles.sweep);
        shape.closeSubpath();
        put(shape, true, true);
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

// The sign of the sweep alone sets the direction; the context's arc direction plays no part.
void Player::operator()(const record::AngleArc& r)
{
    const QRectF box(r.centre - QPointF(r.radius, r.radius), QSizeF(2 * r.radius, 2 * r.radius));
    QPainterPath shape(dc_.state().current);
    shape.lineTo(pointOnEllipse(box, r.startDegrees));
    shape.arcTo(box, r.startDegrees, r.sweepDegrees);
    continueFigure(shape);
}

// The figure must begin at the current position in logical units. joinPath brings the open path's
// end to that same point, so connecting adds no stray line, and the figure's end then becomes the
// current position.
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
        // The current position stays at the last point drawn, so a following line starts a new
        // figure there rather than at the closed figure's start.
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
        // The pen's width in device units, at least one: width 5 under scales of 2 and 8 gives 5 *
        // 4 = 20.
        stroker.setWidth(std::max(dc_.state().pen.width * std::sqrt(std::abs(m.determinant())), 1.0));
        dc_.path() = stroker.createStroke(dc_.path());
        return;
    }
    }
}

void Player::operator()(const record::SelectClipPath& r)
{
    if (dc_.pathOpen()) return;
    // Copied before the context drops it; the path is used up even if the budget then refuses the
    // clip.
    const QPainterPath area = dc_.path();
    dc_.abortPath();
    if (!budget_.spend(work::fill(dc_.deviceToPage().map(area), target_))) return;
    const Qt::FillRule rule = dc_.state().polyFillMode == kFillWinding ? Qt::WindingFill : Qt::OddEvenFill;
    dc_.combineClip(dc_.devicePixels(area, rule), r.mode);
    payForClip();
}

std::optional<QRegion> Player::regionOf(const std::variant<RegionSpec, int>& region)
{
    const RegionSpec* painted = dc_.paintedRegion(region);
    if (!painted) return std::nullopt;
    // Each rectangle costs the pixels it covers: under a turning transform it is filled as a polygon.
    const QTransform toPage = dc_.logicalToPage();
    // Overlaps are counted twice, since rectangles are charged one by one. No region and no budget
    // both give nullopt, and the caller paints nothing.
    qint64 cost = work::regionRects(qint64(painted->rects.size()));
    for (const QRectF& r : painted->rects)
        cost += work::area(toPage.mapRect(r), target_);
    if (!budget_.spend(cost)) return std::nullopt;
    return dc_.regionPixels(*painted, toPage);
}

void Player::operator()(const record::SelectClipRegion& r)
{
    if (r.region && !budget_.spend(work::regionRects(qint64(r.region->rects.size())))) return;
    // This region is in device units, unlike painted ones, which are mapped from logical units.
    dc_.combineClip(r.region ? std::optional(dc_.regionPixels(*r.region, dc_.deviceToPage())) : std::nullopt,
                    r.mode);
    payForClip();
}

// Without a reference the selected brush serves; a reference to a missing object or another kind
// gives null.
const BrushSpec* Player::brushOf(const std::optional<record::ObjectRef>& ref) const
{
    if (!ref) return &dc_.state().brush;
    const GdiObject* object = dc_.object(*ref);
    return object ? std::get_if<BrushSpec>(object) : nullptr;
}

void Player::operator()(const record::PaintRegion& r)
{
    const std::optional<QRegion> area = regionOf(r.region);
    if (!area) return;
    // Inverting needs no brush, so it is done before one is looked up.
    if (r.how == record::RegionPaint::Invert) {
        canvas_.invertPixels(*area);
        return;
    }
    const BrushSpec* brush = brushOf(r.brush);
    if (!brush) return;
    if (r.how == record::RegionPaint::Frame)
        canvas_.framePixels(*area, *brush, r.frame);
    else
        canvas_.fillPixels(*area, *brush);
}

void Player::operator()(const record::Text& r)
{
    if (dc_.pathOpen()) return;
    const double em =
        std::abs(dc_.state().font.height) * std::sqrt(std::abs(dc_.logicalToPage().determinant()));
    // A glyph counts as an em square, each side capped at the target's. An em of 20 pixels gives
    // 400, so ten characters cost 6 * 400 * 11 = 26400; the extra one makes empty text cost
    // something too.
    const double perGlyph = std::max(
        std::min(em, double(target_.width())) * std::min(em, double(target_.height())), kDefaultGlyphPixels);
    if (!budget_.spend(qint64(kGlyphPixelCost * perGlyph * double(r.text.size() + 1)))) return;
    dc_.moveAfterText(canvas_.text(r, dc_.textOrigin(r.reference), dc_.state().justification));
}

void Player::operator()(const record::Blit& r)
{
    if (affords(r.dest)) canvas_.blit(r);
}

void Player::operator()(const record::Gradient& r)
{
    size_t afforded = 0;
    for (const auto& piece : r.pieces) {
        QPolygonF corners;
        for (size_t i = 0; i < (r.mode == 2 ? 3u : 2u); ++i)
            corners.append(r.vertices[size_t(piece[i])].at);
        // Pieces are paid for in order by their bounding boxes; the first one too dear ends the
        // list, and those before it are still drawn.
        if (!affords(corners.boundingRect(), kShadingCost)) break;
        ++afforded;
    }
    if (afforded == r.pieces.size()) {
        canvas_.gradient(r);
        return;
    }
    record::Gradient fitting = r;
    fitting.pieces.resize(afforded);
    canvas_.gradient(fitting);
}

} // namespace metafile
