#include "platform/graphics/metafile/work_budget.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace metafile {

namespace {

// Times over each pixel of the page a picture may draw, and the work allowed on top whatever the
// page's size. Real pictures stay far below both (the samples use at most a few per cent); a
// hostile one stops within half a second at 1920x1080.
constexpr qint64 kCoverings = 48;
constexpr qint64 kBaseUnits = 64'000'000;
// A unit is about what filling a pixel costs. A row an edge crosses costs the scan conversion
// some dozens of them; a pixel along a line, drawn alone rather than in a run, some more.
constexpr double kEdgeRowCost = 64;
constexpr double kLinePixelCost = 16;
// A region's rectangle costs the merging of regions it goes through some dozens of them.
constexpr qint64 kRegionRectCost = 64;

// The part of a segment that lies within the rows (or columns) `low` to `high`.
double spanWithin(double a, double b, double low, double high)
{
    return std::max(0.0, std::min(std::max(a, b), high) - std::max(std::min(a, b), low));
}

// Calls `each` for every edge of the path, curves taken by their control polygon; `closed` adds
// the edge back to each figure's start, as filling does.
template <typename Each> void forEachEdge(const QPainterPath& path, bool closed, Each each)
{
    QPointF start, previous;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const QPointF p(e.x, e.y);
        if (e.isMoveTo()) {
            if (i > 0 && closed) each(previous, start);
            start = p;
        } else {
            each(previous, p);
        }
        previous = p;
    }
    if (path.elementCount() > 0 && closed) each(previous, start);
}

qint64 saturated(double units)
{
    return std::isfinite(units) && units < 4e18 ? qint64(units) : std::numeric_limits<qint64>::max();
}

} // namespace

WorkBudget WorkBudget::forPage(QSize pixels)
{
    return WorkBudget(kCoverings * qint64(std::max(pixels.width(), 1)) * std::max(pixels.height(), 1) +
                      kBaseUnits);
}

bool WorkBudget::spend(qint64 units)
{
    if (exhausted_ || units > left_) {
        exhausted_ = true;
        return false;
    }
    left_ -= units;
    return true;
}

namespace work {

qint64 area(const QRectF& box, const QRect& page)
{
    const QRectF on = box.normalized().intersected(QRectF(page));
    return on.isEmpty() ? 0 : saturated(std::ceil(on.width() + 1) * std::ceil(on.height() + 1));
}

qint64 fill(const QPainterPath& onPage, const QRect& page)
{
    double rows = 0;
    forEachEdge(onPage, true,
                [&](QPointF a, QPointF b) { rows += spanWithin(a.y(), b.y(), page.top(), page.bottom()); });
    return saturated(double(area(onPage.controlPointRect(), page)) + kEdgeRowCost * rows +
                     onPage.elementCount());
}

qint64 stroke(const QPainterPath& onPage, double width, const QRect& page)
{
    const double reach = std::max(width, 1.0);
    const QRectF near = QRectF(page).adjusted(-reach, -reach, reach, reach);
    double length = 0;
    forEachEdge(onPage, false, [&](QPointF a, QPointF b) {
        length += std::hypot(spanWithin(a.x(), b.x(), near.left(), near.right()),
                             spanWithin(a.y(), b.y(), near.top(), near.bottom()));
    });
    return saturated((length + 1) * (reach + kLinePixelCost) + onPage.elementCount());
}

qint64 regionRects(qint64 count)
{
    return saturated(double(count) * kRegionRectCost);
}

} // namespace work

} // namespace metafile
