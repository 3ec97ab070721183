/*
 * Turns state-changing records into one current state, from which the transform and the clip for
 * drawing are worked out. The logical-to-device matrix is cached, so a change to an origin,
 * extent, mode or world transform has to mark it stale. The clip is turned into page pixels when
 * it is set, so later mapping changes do not move it. Selecting a pen, brush or font copies it
 * into the state, which lets save and restore work by plain copies. Out-of-range slots, zero
 * extents and singular transforms are ignored, leaving the previous state in force.
 */
#include "platform/graphics/metafile/device_context.h"

#include <algorithm>
#include <cmath>

namespace metafile {

namespace {

// Millimetres per logical unit in the fixed mapping modes.
double mmPerUnit(int mode)
{
    // Zero marks a mode without a fixed scale; pageScale relies on it to fall through to the
    // extents.
    switch (mode) {
    case kMapLoMetric:
        return 0.1;
    case kMapHiMetric:
        return 0.01;
    case kMapLoEnglish:
        return 0.254;
    case kMapHiEnglish:
        return 0.0254;
    case kMapTwips:
        return kMmPerInch / 1440;
    default:
        return 0;
    }
}

bool scalable(int mode)
{
    return mode == kMapIsotropic || mode == kMapAnisotropic;
}

// Coordinates past this many pixels from the page come only from damaged mappings.
constexpr double kFarthest = 1e7;

// The pixels a box covers, edges rounded as GDI rounds them: left and top inside, right and bottom
// outside.
QRect pixelBox(const QRectF& onPage)
{
    // Rounding a NaN or infinity to an integer has no defined result, so such a box covers no
    // pixels.
    if (!std::isfinite(onPage.left()) || !std::isfinite(onPage.top()) || !std::isfinite(onPage.width()) ||
        !std::isfinite(onPage.height()))
        return {};
    const QRectF bounded =
        onPage.normalized().intersected(QRectF(-kFarthest, -kFarthest, 2 * kFarthest, 2 * kFarthest));
    const QPoint topLeft(int(std::lround(bounded.left())), int(std::lround(bounded.top())));
    const QPoint past(int(std::lround(bounded.right())), int(std::lround(bounded.bottom())));
    // QRect takes its last pixel inclusively, hence the step back by one: edges 2.4 and 5.6 round
    // to 2 and 6 and cover pixels 2 to 5. Edges that round alike give an empty box.
    return QRect(topLeft, past - QPoint(1, 1));
}

bool upright(const QTransform& t)
{
    // Qt orders transform types by complexity, so this admits identity, translation and scaling,
    // mirrored or not, and rejects rotation, shear and projection.
    return t.type() <= QTransform::TxScale;
}

// The pixels a path on the page fills, within reach.
QRegion filledPixels(QPainterPath onPage, const QRect& reach)
{
    // The control points enclose the whole curve, so this cheap box can never reject a path that
    // reaches the page.
    const QRectF bounds = onPage.controlPointRect();
    if (!QRectF(reach).intersects(bounds)) return {};
    if (!QRectF(reach).contains(bounds)) {
        // Cut first, so whole pixels stay in range.
        QPainterPath cut;
        cut.addRect(reach);
        onPage = onPage.intersected(cut);
    }
    return QRegion(onPage.toFillPolygon().toPolygon(), onPage.fillRule());
}

// The union of many rectangles, merged pairwise so the work stays near linear.
QRegion unite(std::vector<QRegion> parts)
{
    if (parts.empty()) return {};
    while (parts.size() > 1) {
        std::vector<QRegion> merged;
        merged.reserve(parts.size() / 2 + 1);
        for (size_t i = 0; i + 1 < parts.size(); i += 2)
            merged.push_back(parts[i].united(parts[i + 1]));
        // An odd region out waits for the next round: five parts become three, then two, then one.
        if (parts.size() % 2) merged.push_back(parts.back());
        parts = std::move(merged);
    }
    return parts.front();
}

} // namespace

DeviceContext::DeviceContext(const PlaySetup& setup, const QTransform& deviceToPage, const QRect& page)
    : setup_(setup), deviceToPage_(deviceToPage), page_(page), objects_(size_t(setup.objectSlots))
{
    // The setup is kept by reference and must outlive this object. The object table is sized once
    // here and does not grow.
    state_.mapMode = setup.mapMode;
    state_.windowOrg = setup.windowOrg;
    state_.windowExt = setup.windowExt;
    state_.viewportOrg = setup.viewportOrg;
    state_.viewportExt = setup.viewportExt;
}

QSizeF DeviceContext::pageScale() const
{
    const int mode = state_.mapMode;
    // The fixed modes count y upwards while the device counts it downwards, hence the negative
    // height.
    if (const double mm = mmPerUnit(mode); mm > 0)
        return {setup_.unitsPerMm.width() * mm, -setup_.unitsPerMm.height() * mm};
    if (mode == kMapText && !setup_.textModeScales) return {1, 1};
    const QSizeF& w = state_.windowExt;
    const QSizeF& v = state_.viewportExt;
    // Extents set by records cannot be zero here, because setExtent refuses them.
    double sx = v.width() / w.width();
    double sy = v.height() / w.height();
    // Isotropic mode uses the smaller magnitude on both axes but keeps each sign, so 2 and -3
    // become 2 and -2 and a flipped axis stays flipped.
    if (mode == kMapIsotropic) {
        const double both = std::min(std::abs(sx), std::abs(sy));
        sx = std::copysign(both, sx);
        sy = std::copysign(both, sy);
    }
    return {sx, sy};
}

const QTransform& DeviceContext::logicalToDevice() const
{
    if (!mappingValid_) {
        const QSizeF scale = pageScale();
        // Qt applies products from left to right: with window origin 100, scale 2 and viewport
        // origin 10, a page x of 150 becomes (150 - 100) * 2 + 10 = 110.
        const QTransform page = QTransform::fromTranslate(-state_.windowOrg.x(), -state_.windowOrg.y()) *
                                QTransform::fromScale(scale.width(), scale.height()) *
                                QTransform::fromTranslate(state_.viewportOrg.x(), state_.viewportOrg.y());
        logicalToDevice_ = state_.world * page;
        mappingValid_ = true;
    }
    return logicalToDevice_;
}

QRectF DeviceContext::boxOfPixels(QPointF logicalCorner, QSizeF pixels) const
{
    // Only the corner goes through the mapping. The size depends on the device's horizontal
    // resolution alone, used for both axes, so pixels stay square.
    const double perPixel = setup_.unitsPerMm.width() * kMmPerInch / kPixelsPerInch;
    return {logicalToDevice().map(logicalCorner), pixels * perPixel};
}

void DeviceContext::setMapMode(int mode)
{
    if (mode < kMapText || mode > kMapAnisotropic || mode == state_.mapMode) return;
    // This must run before the mode is replaced, since pageScale reads the old one. Switching
    // between the two scalable modes leaves the extents alone.
    if (scalable(mode) && !scalable(state_.mapMode)) {
        // Leaving a fixed mode keeps its scale as the starting extents.
        const QSizeF scale = pageScale();
        state_.windowExt = {1, 1};
        state_.viewportExt = scale;
    }
    state_.mapMode = mode;
    mappingChanged();
}

void DeviceContext::setOrigin(record::Space space, QPointF at)
{
    (space == record::Space::Window ? state_.windowOrg : state_.viewportOrg) = at;
    mappingChanged();
}

void DeviceContext::offsetOrigin(record::Space space, QPointF by)
{
    if (space == record::Space::Window)
        state_.windowOrg += by;
    else // in pixels of the device, whatever units the player's device counts in
        state_.viewportOrg +=
            QPointF(by.x() * setup_.devicePerPixel.width(), by.y() * setup_.devicePerPixel.height());
    mappingChanged();
}

void DeviceContext::setExtent(record::Space space, QSizeF size)
{
    // In the other modes the extents do not affect the scale, and the record is dropped rather
    // than remembered for a later mode change.
    const bool honoured = scalable(state_.mapMode) || (state_.mapMode == kMapText && setup_.textModeScales);
    if (!honoured || size.width() == 0 || size.height() == 0 || !std::isfinite(size.width()) ||
        !std::isfinite(size.height()))
        return;
    (space == record::Space::Window ? state_.windowExt : state_.viewportExt) = size;
    mappingChanged();
}

void DeviceContext::scaleExtent(record::Space space, double xNum, double xDenom, double yNum, double yDenom)
{
    if (xDenom == 0 || yDenom == 0) return;
    const QSizeF& old = space == record::Space::Window ? state_.windowExt : state_.viewportExt;
    // Going through setExtent applies the same refusals, so a zero numerator leaves the old
    // extent. An extent of 100 scaled by 3/2 becomes 150.
    setExtent(space, {old.width() * xNum / xDenom, old.height() * yNum / yDenom});
}

void DeviceContext::setWorldTransform(const QTransform& transform)
{
    // A singular matrix would flatten the drawing and leave takePath no way back to logical units.
    if (!transform.isInvertible()) return;
    state_.world = transform;
    mappingChanged();
}

void DeviceContext::modifyWorldTransform(const QTransform& transform, int mode)
{
    switch (mode) {
    case record::kWorldIdentity:
        state_.world.reset();
        break;
    // With Qt's order the new transform acts before the present world here, and after it in the
    // right-hand case. A singular product is refused by setWorldTransform.
    case record::kWorldLeftMultiply:
        setWorldTransform(transform * state_.world);
        break;
    case record::kWorldRightMultiply:
        setWorldTransform(state_.world * transform);
        break;
    case record::kWorldSet:
        setWorldTransform(transform);
        break;
    default:
        return;
    }
    // Needed for the identity case, which resets the matrix without going through
    // setWorldTransform.
    mappingChanged();
}

void DeviceContext::setTextJustification(int extra, int breaks)
{
    state_.justification = breaks > 0 ? TextJustification{extra, breaks, 0} : TextJustification{};
}

QPointF DeviceContext::textOrigin(QPointF reference) const
{
    return state_.textAlign & kAlignUpdateCp ? state_.current : reference;
}

void DeviceContext::moveAfterText(double advance)
{
    if (!(state_.textAlign & kAlignUpdateCp)) return;
    // The centre value includes the bit for right alignment, so the masked value is compared
    // whole; centred text matches neither branch and leaves the position alone.
    const int horizontal = state_.textAlign & kAlignHorizontalMask;
    if (horizontal == 0)
        state_.current.rx() += advance;
    else if (horizontal == kAlignRight)
        state_.current.rx() -= advance;
}

int TextJustification::next()
{
    if (breaks <= 0) return 0;
    // Each break gets the even share; the remainder goes out one unit at a time as the error builds.
    const int share = extra / breaks;
    // An extra of 7 over 3 breaks gives a share of 2 and a remainder of 1: the error reaches 3 at
    // the third break, so they get 2, 2 and 3. A negative extra works the same way, since division
    // truncates towards zero.
    error += extra % breaks;
    if (std::abs(error) >= breaks) {
        const int unit = error > 0 ? 1 : -1;
        error -= unit * breaks;
        return share + unit;
    }
    return share;
}

void DeviceContext::save()
{
    // The clip and justification error are saved too; the object table and the path are not.
    saved_.push_back(state_);
}

void DeviceContext::restore(int which)
{
    // With three saved states, -1 gives index 2, the newest, and 1 gives index 0, the oldest.
    const qsizetype depth = qsizetype(saved_.size());
    // Negative counts back from the newest state; positive names a saved instance from the first.
    const qsizetype keep = which < 0 ? depth + which : qsizetype(which) - 1;
    if (which == 0 || keep < 0 || keep >= depth) return;
    state_ = std::move(saved_[size_t(keep)]);
    // The restored state and those saved after it are gone, so each can be restored only once.
    saved_.resize(size_t(keep));
    mappingChanged();
    ++clipGeneration_;
}

void DeviceContext::createObject(int slot, const GdiObject& object)
{
    if (slot >= 0 && size_t(slot) < objects_.size()) objects_[size_t(slot)] = object;
}

const GdiObject* DeviceContext::object(record::ObjectRef ref) const
{
    if (ref < 0) {
        static const std::vector<std::optional<GdiObject>> stock = [] {
            std::vector<std::optional<GdiObject>> all;
            for (int i = 0; i <= kLastStockObject; ++i)
                all.push_back(stockObject(i));
            return all;
        }();
        // References count stock objects down from -1, so -1 is index 0 and -5 is index 4. Indexes
        // without a stock object give null.
        const int index = -1 - ref;
        return index <= kLastStockObject && stock[size_t(index)] ? &*stock[size_t(index)] : nullptr;
    }
    return size_t(ref) < objects_.size() && objects_[size_t(ref)] ? &*objects_[size_t(ref)] : nullptr;
}

const RegionSpec* DeviceContext::paintedRegion(const std::variant<RegionSpec, int>& region) const
{
    // The result points into the argument or the object table, so it must not be kept past a
    // change to either.
    if (const auto* own = std::get_if<RegionSpec>(&region)) return own;
    const GdiObject* held = object(std::get<int>(region));
    return held ? std::get_if<RegionSpec>(held) : nullptr;
}

void DeviceContext::selectObject(record::ObjectRef ref)
{
    const GdiObject* chosen = object(ref);
    if (!chosen) return;
    // The state gets a copy, so deleting or replacing the slot later does not affect what is
    // selected.
    if (const auto* pen = std::get_if<PenSpec>(chosen))
        state_.pen = *pen;
    else if (const auto* brush = std::get_if<BrushSpec>(chosen))
        state_.brush = *brush;
    else if (const auto* font = std::get_if<FontSpec>(chosen))
        state_.font = *font;
    else if (const auto* region = std::get_if<RegionSpec>(chosen))
        combineClip(regionPixels(*region, deviceToPage_), record::kRgnCopy);
}

void DeviceContext::deleteObject(int slot)
{
    if (slot >= 0 && size_t(slot) < objects_.size()) objects_[size_t(slot)].reset();
}

QRect DeviceContext::everywhere() const
{
    // A 100 by 50 page at the origin gives an area of 300 by 150 starting at (-100, -50).
    return page_.adjusted(-page_.width(), -page_.height(), page_.width(), page_.height());
}

QRegion DeviceContext::devicePixels(const QPainterPath& device, Qt::FillRule rule) const
{
    QPainterPath onPage = deviceToPage_.map(device);
    onPage.setFillRule(rule);
    return filledPixels(onPage, everywhere());
}

// GDI takes a region through a turning transform rectangle by rectangle: each becomes the polygon
// of its turned corners.
QRegion DeviceContext::regionPixels(const RegionSpec& region, const QTransform& toPage) const
{
    std::vector<QRegion> parts;
    parts.reserve(region.rects.size());
    for (const QRectF& r : region.rects) {
        if (upright(toPage)) {
            parts.emplace_back(pixelBox(toPage.mapRect(r)));
            continue;
        }
        QPainterPath turned;
        turned.addPolygon(toPage.map(QPolygonF(r)));
        parts.push_back(filledPixels(turned, everywhere()));
    }
    // No rectangles give an empty region, which as a clip shows nothing; that differs from having
    // no clip.
    return unite(std::move(parts)).intersected(everywhere());
}

void DeviceContext::clipRect(const QRectF& logical, bool exclude)
{
    RegionSpec box;
    box.rects.push_back(logical.normalized());
    combineClip(regionPixels(box, logicalToPage()), exclude ? record::kRgnDiff : record::kRgnAnd);
}

void DeviceContext::offsetClip(QPointF logicalBy)
{
    if (!state_.clip) return;
    const QTransform toPage = logicalToPage();
    // Subtracting the mapped origin removes the translation, leaving only the scaled and turned
    // distance.
    const QPointF by = toPage.map(logicalBy) - toPage.map(QPointF(0, 0));
    if (!std::isfinite(by.x()) || !std::isfinite(by.y()) || std::abs(by.x()) > kFarthest ||
        std::abs(by.y()) > kFarthest)
        return;
    // Cutting the result back each time keeps repeated offsets from pushing coordinates out of
    // integer range.
    const QRect farthest(-int(kFarthest), -int(kFarthest), 2 * int(kFarthest), 2 * int(kFarthest));
    state_.clip =
        state_.clip->translated(int(std::lround(by.x())), int(std::lround(by.y()))).intersected(farthest);
    ++clipGeneration_;
}

void DeviceContext::combineClip(const std::optional<QRegion>& pixels, int mode)
{
    ++clipGeneration_;
    // Copying without a region removes the clip altogether; in the other modes a missing region
    // changes nothing.
    if (mode == record::kRgnCopy) {
        state_.clip = pixels;
        return;
    }
    if (!pixels) return;
    const QRegion current = state_.clip ? *state_.clip : QRegion(everywhere());
    switch (mode) {
    case record::kRgnAnd:
        state_.clip = current.intersected(*pixels);
        break;
    case record::kRgnOr:
        if (state_.clip) state_.clip = current.united(*pixels);
        break;
    case record::kRgnXor:
        state_.clip = current.xored(*pixels);
        break;
    case record::kRgnDiff:
        state_.clip = current.subtracted(*pixels);
        break;
    default:
        break;
    }
}

void DeviceContext::beginPath()
{
    // Starting a new bracket discards a path left open or finished but never taken.
    path_ = QPainterPath();
    pathOpen_ = true;
}

void DeviceContext::abortPath()
{
    path_ = QPainterPath();
    pathOpen_ = false;
}

std::optional<QPainterPath> DeviceContext::takePath()
{
    if (pathOpen_ || path_.isEmpty()) return std::nullopt;
    bool invertible = false;
    // The path is held in device units, so mapping changes made while it was being built are
    // already in it; only the mapping in force now is undone.
    const QTransform back = logicalToDevice().inverted(&invertible);
    QPainterPath logical = back.map(path_);
    // Cleared even when the mapping has no inverse, so a path is handed out at most once.
    path_ = QPainterPath();
    if (!invertible) return std::nullopt;
    return logical;
}

} // namespace metafile
