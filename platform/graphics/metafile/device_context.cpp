#include "platform/graphics/metafile/device_context.h"

#include <cmath>

namespace metafile {

namespace {

// Millimetres per logical unit in the fixed mapping modes.
double mmPerUnit(int mode)
{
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

// Far beyond any picture: the area outside which nothing is drawn when no clip is set.
const QRectF kEverywhere(-1e7, -1e7, 2e7, 2e7);

QPainterPath rectPath(const QPolygonF& corners)
{
    QPainterPath path;
    path.addPolygon(corners);
    path.closeSubpath();
    return path;
}

} // namespace

DeviceContext::DeviceContext(const PlaySetup& setup) : setup_(setup), objects_(size_t(setup.objectSlots))
{
    state_.mapMode = setup.mapMode;
    state_.windowOrg = setup.windowOrg;
    state_.windowExt = setup.windowExt;
    state_.viewportOrg = setup.viewportOrg;
    state_.viewportExt = setup.viewportExt;
}

QSizeF DeviceContext::pageScale() const
{
    const int mode = state_.mapMode;
    if (const double mm = mmPerUnit(mode); mm > 0)
        return {setup_.unitsPerMm.width() * mm, -setup_.unitsPerMm.height() * mm};
    if (mode == kMapText && !setup_.textModeScales) return {1, 1};
    const QSizeF& w = state_.windowExt;
    const QSizeF& v = state_.viewportExt;
    double sx = v.width() / w.width();
    double sy = v.height() / w.height();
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
        const QTransform page = QTransform::fromTranslate(-state_.windowOrg.x(), -state_.windowOrg.y()) *
                                QTransform::fromScale(scale.width(), scale.height()) *
                                QTransform::fromTranslate(state_.viewportOrg.x(), state_.viewportOrg.y());
        logicalToDevice_ = state_.world * page;
        mappingValid_ = true;
    }
    return logicalToDevice_;
}

void DeviceContext::setMapMode(int mode)
{
    if (mode < kMapText || mode > kMapAnisotropic || mode == state_.mapMode) return;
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
    setExtent(space, {old.width() * xNum / xDenom, old.height() * yNum / yDenom});
}

void DeviceContext::setWorldTransform(const QTransform& transform)
{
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
    mappingChanged();
}

void DeviceContext::setTextJustification(int extra, int breaks)
{
    state_.justification = breaks > 0 ? TextJustification{extra, breaks, 0} : TextJustification{};
}

int TextJustification::next()
{
    if (breaks <= 0) return 0;
    // Each break gets the even share; the remainder goes out one unit at a time as the error builds.
    const int share = extra / breaks;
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
    saved_.push_back(state_);
}

void DeviceContext::restore(int which)
{
    const qsizetype depth = qsizetype(saved_.size());
    // Negative counts back from the newest state; positive names a saved instance from the first.
    const qsizetype keep = which < 0 ? depth + which : qsizetype(which) - 1;
    if (which == 0 || keep < 0 || keep >= depth) return;
    state_ = std::move(saved_[size_t(keep)]);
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
        const int index = -1 - ref;
        return index <= kLastStockObject && stock[size_t(index)] ? &*stock[size_t(index)] : nullptr;
    }
    return size_t(ref) < objects_.size() && objects_[size_t(ref)] ? &*objects_[size_t(ref)] : nullptr;
}

void DeviceContext::selectObject(record::ObjectRef ref)
{
    const GdiObject* chosen = object(ref);
    if (!chosen) return;
    if (const auto* pen = std::get_if<PenSpec>(chosen))
        state_.pen = *pen;
    else if (const auto* brush = std::get_if<BrushSpec>(chosen))
        state_.brush = *brush;
    else if (const auto* font = std::get_if<FontSpec>(chosen))
        state_.font = *font;
    else if (const auto* region = std::get_if<RegionSpec>(chosen))
        combineClip(regionArea(*region), record::kRgnCopy);
}

void DeviceContext::deleteObject(int slot)
{
    if (slot >= 0 && size_t(slot) < objects_.size()) objects_[size_t(slot)].reset();
}

QPainterPath DeviceContext::regionArea(const RegionSpec& region) const
{
    QPainterPath area;
    for (const QRectF& r : region.rects)
        area.addPolygon(region.deviceUnits ? QPolygonF(r) : logicalToDevice().map(QPolygonF(r)));
    area.closeSubpath();
    area.setFillRule(Qt::WindingFill);
    return area;
}

void DeviceContext::clipRect(const QRectF& logical, bool exclude)
{
    const QPainterPath box = rectPath(logicalToDevice().map(QPolygonF(logical.normalized())));
    if (exclude) {
        combineClip(box, record::kRgnDiff);
        return;
    }
    // The common case, a rectangle within a rectangle, stays a rectangle.
    if (state_.clip && box.elementCount() == 5 && state_.clip->elementCount() == 5) {
        const QRectF a = state_.clip->boundingRect();
        const QRectF b = box.boundingRect();
        if (rectPath(QPolygonF(a)) == *state_.clip && rectPath(QPolygonF(b)) == box) {
            state_.clip = rectPath(QPolygonF(a.intersected(b)));
            ++clipGeneration_;
            return;
        }
    }
    combineClip(box, record::kRgnAnd);
}

void DeviceContext::offsetClip(QPointF logicalBy)
{
    if (!state_.clip) return;
    const QTransform& m = logicalToDevice();
    const QPointF by = m.map(logicalBy) - m.map(QPointF(0, 0));
    state_.clip->translate(by);
    ++clipGeneration_;
}

void DeviceContext::combineClip(const std::optional<QPainterPath>& area, int mode)
{
    ++clipGeneration_;
    if (mode == record::kRgnCopy) {
        state_.clip = area;
        return;
    }
    if (!area) return;
    QPainterPath everywhere;
    everywhere.addRect(kEverywhere);
    const QPainterPath current = state_.clip ? *state_.clip : everywhere;
    switch (mode) {
    case record::kRgnAnd:
        state_.clip = state_.clip ? current.intersected(*area) : *area;
        break;
    case record::kRgnOr:
        if (state_.clip) state_.clip = current.united(*area);
        break;
    case record::kRgnXor:
        state_.clip = current.united(*area).subtracted(current.intersected(*area));
        break;
    case record::kRgnDiff:
        state_.clip = current.subtracted(*area);
        break;
    default:
        break;
    }
}

void DeviceContext::beginPath()
{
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
    const QTransform back = logicalToDevice().inverted(&invertible);
    QPainterPath logical = back.map(path_);
    path_ = QPainterPath();
    if (!invertible) return std::nullopt;
    return logical;
}

} // namespace metafile
