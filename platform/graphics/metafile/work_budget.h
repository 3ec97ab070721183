#pragma once

#include <QPainterPath>
#include <QRect>
#include <QTransform>

namespace metafile {

// How much drawing one play of a picture may ask for, in units of work: pixels touched, edges
// crossed and points, regions' rectangles and records processed. Counted rather than timed, so a
// picture draws the same way on every machine and at every load; a picture that asks for more
// stops where it ran out, keeping what it drew.
class WorkBudget {
public:
    explicit WorkBudget(qint64 units) : left_(units) {}
    // The budget a page of this size gets: enough to cover it many times over, and points and
    // records besides.
    static WorkBudget forPage(QSize pixels);

    // Takes the units a step needs. Once a step does not fit, that step and every later one are
    // refused.
    bool spend(qint64 units);
    bool exhausted() const { return exhausted_; }

private:
    qint64 left_;
    bool exhausted_ = false;
};

// What drawing costs on a page, for geometry already mapped to its pixels.
namespace work {

// Pixels of a box that fall on the page.
qint64 area(const QRectF& box, const QRect& page);
// Filling: the pixels of the bounding box on the page, plus every row each edge crosses there.
qint64 fill(const QPainterPath& onPage, const QRect& page);
// Stroking with a pen this many pixels wide: the length of every edge on the page, times the width.
qint64 stroke(const QPainterPath& onPage, double width, const QRect& page);
// Taking this many rectangles of a region onto the page, or combining a clip with them.
qint64 regionRects(qint64 count);

} // namespace work

} // namespace metafile
