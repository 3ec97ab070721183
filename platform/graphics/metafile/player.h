#pragma once

#include "platform/graphics/metafile/canvas.h"
#include "platform/graphics/metafile/context_records.h"
#include "platform/graphics/metafile/play_setup.h"

namespace metafile {

// Plays a checked record list through a device context onto a painter: the frame of the picture
// lands on the target rectangle, a page of pixels. Playing stops where the page's work budget runs
// out.
class Player : private ContextRecords {
public:
    Player(QPainter& painter, const PlaySetup& setup, const QRect& target);

    void play(const std::vector<record::Record>& records);

    using ContextRecords::operator();
    void operator()(const record::SelectObject& r);
    void operator()(const record::MoveTo& r);
    void operator()(const record::LineTo& r);
    void operator()(const record::Poly& r);
    void operator()(const record::PolyPoly& r);
    void operator()(const record::Box& r);
    void operator()(const record::Arc& r);
    void operator()(const record::AngleArc& r);
    void operator()(const record::SetPixel& r);
    void operator()(const record::Path& r);
    void operator()(const record::SelectClipPath& r);
    void operator()(const record::ClipRect& r)
    {
        dc_.clipRect(r.box, r.exclude);
        payForClip();
    }
    void operator()(const record::OffsetClip& r)
    {
        dc_.offsetClip(r.by);
        payForClip();
    }
    void operator()(const record::SelectClipRegion& r);
    void operator()(const record::PaintRegion& r);
    void operator()(const record::Text& r);
    void operator()(const record::Blit& r);
    template <typename T> void operator()(const record::Boxed<T>& r) { (*this)(*r); }
    void operator()(const record::Gradient& r);

private:
    // A figure in logical units: into the open path, or onto the page. A `boxed` one was given by
    // its box.
    void put(const QPainterPath& figure, bool closed, bool boxed = false);
    // Continues the open path from the current position.
    void joinPath();
    // A figure that starts at the current position and moves it to its end: lines and arcs "to".
    void continueFigure(const QPainterPath& figure);
    const BrushSpec* brushOf(const std::optional<record::ObjectRef>& ref) const;
    // The pixels a region to paint covers, paid for; nothing where it names no region or the
    // budget runs out.
    std::optional<QRegion> regionOf(const std::variant<RegionSpec, int>& region);
    // Clip operations cost the rectangles of the clip they leave.
    void payForClip();
    // Whether the budget has the pixels a box in logical units covers on the target, times `each`.
    bool affords(const QRectF& logical, qint64 each = 1);

    QRect target_;
    WorkBudget budget_;
    Canvas canvas_;
};

} // namespace metafile
