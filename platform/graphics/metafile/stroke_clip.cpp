/*
 * Cuts a path down to what lies in a window before it is stroked. Curves are flattened and cut in
 * page pixels; figures that cross the window's edge go segment by segment through insidePart, and
 * the stretches kept are joined into runs. The result is mapped back to logical units.
 */
#include "platform/graphics/metafile/stroke_clip.h"

#include <optional>
#include <utility>

namespace metafile {

namespace {

// Liang-Barsky: the part of the segment a-b inside the box, as fractions along it.
std::optional<std::pair<double, double>> insidePart(QPointF a, QPointF b, const QRectF& box)
{
    double low = 0, high = 1;
    const QPointF d = b - a;
    // p is the segment's run towards an edge and q the room before it; p < 0 enters, p > 0 leaves.
    // From x = -10 to 30 in a box from 0 to 20, the left edge gives low = 10/40 = 0.25 and the
    // right one high = 30/40 = 0.75.
    const auto edge = [&](double p, double q) {
        if (p == 0) return q >= 0;
        const double t = q / p;
        if (p < 0) {
            if (t > high) return false;
            low = std::max(low, t);
        } else {
            if (t < low) return false;
            high = std::min(high, t);
        }
        return true;
    };
    if (edge(-d.x(), a.x() - box.left()) && edge(d.x(), box.right() - a.x()) &&
        edge(-d.y(), a.y() - box.top()) && edge(d.y(), box.bottom() - a.y()))
        return std::pair(low, high);
    return std::nullopt;
}

// A closed figure started again at a corner outside the window, so no corner that shows loses its
// join to the figure's start.
QPolygonF fromOutside(const QPolygonF& closed, const QRectF& window)
{
    // The last point repeats the first and is not counted; starting at corner 2 of 4 gives 2, 3,
    // 0, 1, 2.
    const qsizetype corners = closed.size() - 1;
    for (qsizetype k = 0; k < corners; ++k) {
        if (window.contains(closed[k])) continue;
        QPolygonF turned;
        turned.reserve(closed.size());
        for (qsizetype i = 0; i <= corners; ++i)
            turned.append(closed[(k + i) % corners]);
        return turned;
    }
    return closed;
}

} // namespace

QPainterPath clipForStroke(const QPainterPath& logical, const QTransform& toPage, const QRectF& window)
{
    if (window.contains(toPage.mapRect(logical.controlPointRect()))) return logical;
    bool invertible = false;
    const QTransform back = toPage.inverted(&invertible);
    if (!invertible) return {};
    QPainterPath shown;
    for (const QPolygonF& figure : logical.toSubpathPolygons(toPage)) {
        if (figure.size() < 2) continue;
        if (window.contains(figure.boundingRect())) {
            shown.addPolygon(figure);
            // Without the close, the ends would get caps instead of a join.
            if (figure.isClosed()) shown.closeSubpath();
            continue;
        }
        const QPolygonF run = figure.isClosed() ? fromOutside(figure, window) : figure;
        bool drawing = false;
        for (qsizetype i = 1; i < run.size(); ++i) {
            const QPointF a = run[i - 1], b = run[i];
            const auto part = insidePart(a, b, window);
            if (!part) {
                drawing = false;
                continue;
            }
            const QPointF from = a + (b - a) * part->first;
            if (!drawing || part->first > 0) shown.moveTo(from);
            shown.lineTo(a + (b - a) * part->second);
            // Only a segment kept to its end lets the next one continue the run and keep their
            // join.
            drawing = part->second >= 1;
        }
    }
    return back.map(shown);
}

} // namespace metafile
