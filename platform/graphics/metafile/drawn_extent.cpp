#include "platform/graphics/metafile/drawn_extent.h"

#include "platform/graphics/metafile/context_records.h"
#include "platform/graphics/metafile/text_layout.h"

#include <cmath>

namespace metafile {

namespace {

// Device coordinates past this only come from damaged mappings.
constexpr double kFarthest = 1e7;
// Text is laid out character by character, about a microsecond each. Past this many the frame
// counts no more of it: far more than real files write, and about where the work budget stops
// drawing text on a full screen.
constexpr qint64 kMostCharactersLaidOut = 100'000;

class Extent : private ContextRecords {
public:
    explicit Extent(const PlaySetup& setup) : ContextRecords(setup, QTransform(), QRect()), layout_(dc_) {}

    std::optional<QRectF> box() const { return box_; }

    using ContextRecords::operator();
    void operator()(const record::SelectObject& r)
    {
        // A region selected clips, which the extent leaves out.
        const GdiObject* object = dc_.object(r.object);
        if (object && !std::holds_alternative<RegionSpec>(*object)) dc_.selectObject(r.object);
    }
    void operator()(const record::MoveTo& r) { dc_.state().current = r.to; }
    void operator()(const record::LineTo& r)
    {
        outlined(QRectF(dc_.state().current, r.to));
        dc_.state().current = r.to;
    }
    void operator()(const record::Poly& r);
    void operator()(const record::PolyPoly& r)
    {
        for (const QPolygonF& part : r.parts)
            outlined(part.boundingRect());
    }
    void operator()(const record::Box& r) { outlined(r.box); }
    void operator()(const record::Arc& r) { outlined(r.box); }
    void operator()(const record::SetPixel& r) { include(dc_.logicalToDevice().mapRect(QRectF(r.at, r.at))); }
    void operator()(const record::PaintRegion& r);
    void operator()(const record::Boxed<record::Text>& r);
    void operator()(const record::Boxed<record::Blit>& r);
    // The rest draw nothing, or occur only in EMF.
    template <typename T> void operator()(const T&) {}

private:
    void include(const QRectF& device);
    // A figure the pen outlines, by its box in logical units.
    void outlined(const QRectF& logical);

    TextLayout layout_;
    qint64 charactersLeft_ = kMostCharactersLaidOut;
    std::optional<QRectF> box_;
};

void Extent::include(const QRectF& device)
{
    const QRectF r = device.normalized();
    if (!std::isfinite(r.left()) || !std::isfinite(r.top()) || !std::isfinite(r.right()) ||
        !std::isfinite(r.bottom()))
        return;
    const auto bounded = [](double v) { return std::clamp(v, -kFarthest, kFarthest); };
    const QPointF topLeft(bounded(r.left()), bounded(r.top()));
    const QPointF bottomRight(bounded(r.right()), bounded(r.bottom()));
    // united() drops empty rectangles; points and lines still widen the extent.
    box_ = box_ ? QRectF(QPointF(std::min(box_->left(), topLeft.x()), std::min(box_->top(), topLeft.y())),
                         QPointF(std::max(box_->right(), bottomRight.x()),
                                 std::max(box_->bottom(), bottomRight.y())))
                : QRectF(topLeft, bottomRight);
}

void Extent::outlined(const QRectF& logical)
{
    // A thin line keeps within its coordinates, as GDI's do; a pen wider than a pixel reaches past
    // them by half its width, in whole pixels.
    const QTransform& toDevice = dc_.logicalToDevice();
    const PenSpec& pen = dc_.state().pen;
    const double pixel = dc_.setup().devicePerPixel.width();
    const double width = (pen.style & kPenStyleMask) == kPenNull
                             ? 0
                             : std::abs(pen.width) * std::sqrt(std::abs(toDevice.determinant()));
    const double reach = width > pixel ? std::ceil(width / 2 / pixel) * pixel : 0;
    include(toDevice.mapRect(logical.normalized()).adjusted(-reach, -reach, reach, reach));
}

void Extent::operator()(const record::Poly& r)
{
    QPolygonF points = r.points;
    const bool fromCurrent = r.kind == record::PolyKind::PolylineTo || r.kind == record::PolyKind::BezierTo;
    if (fromCurrent) points.prepend(dc_.state().current);
    outlined(points.boundingRect());
    if (fromCurrent && !r.points.isEmpty()) dc_.state().current = r.points.back();
}

void Extent::operator()(const record::PaintRegion& r)
{
    const RegionSpec* painted = dc_.paintedRegion(r.region);
    if (!painted) return;
    const QTransform& toDevice = dc_.logicalToDevice();
    for (const QRectF& rect : painted->rects)
        include(toDevice.mapRect(rect));
}

void Extent::operator()(const record::Boxed<record::Text>& boxed)
{
    const record::Text& text = *boxed;
    charactersLeft_ -= text.glyphs.empty() ? text.text.size() : qint64(text.glyphs.size());
    if (charactersLeft_ < 0) return;
    const QTransform& toDevice = dc_.logicalToDevice();
    const std::optional<TextLayout::Placed> placed =
        layout_.place(text, dc_.textOrigin(text.reference), toDevice, dc_.state().justification);
    if (!placed) return;
    QRectF inked = placed->layoutTo.mapRect(placed->cell);
    if (text.box && (text.options & record::kTextClipped)) inked &= toDevice.mapRect(text.box->normalized());
    if (!inked.isEmpty()) include(inked);
    if (text.box && (text.options & record::kTextOpaque)) include(toDevice.mapRect(*text.box));
    dc_.moveAfterText(placed->advance);
}

void Extent::operator()(const record::Boxed<record::Blit>& boxed)
{
    const record::Blit& blit = *boxed;
    include(blit.pixelSized ? dc_.boxOfPixels(blit.dest.topLeft(), blit.dest.size())
                            : dc_.logicalToDevice().mapRect(blit.dest));
}

} // namespace

std::optional<QRectF> drawnExtent(const PlaySetup& setup, const std::vector<record::Record>& records)
{
    Extent extent(setup);
    for (const record::Record& r : records)
        std::visit(extent, r);
    // Whole device units, as GDI's coordinates are: drawing keeps to the pixels it would have.
    const std::optional<QRectF> box = extent.box();
    if (!box) return box;
    return QRectF(QPointF(std::floor(box->left()), std::floor(box->top())),
                  QPointF(std::ceil(box->right()), std::ceil(box->bottom())));
}

} // namespace metafile
