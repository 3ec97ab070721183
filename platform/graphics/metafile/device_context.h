#pragma once

#include "platform/graphics/metafile/gdi_objects.h"
#include "platform/graphics/metafile/play_setup.h"

#include <QPainterPath>
#include <QRegion>
#include <QTransform>
#include <optional>
#include <vector>

namespace metafile {

enum BkMode { kBkTransparent = 1, kBkOpaque = 2 };
enum PolyFillMode { kFillAlternate = 1, kFillWinding = 2 };
enum Rop2 { kRop2CopyPen = 13 };
enum ArcDirection { kArcCounterClockwise = 1, kArcClockwise = 2 };
enum TextAlign : int {
    kAlignUpdateCp = 0x01,
    kAlignRight = 0x02,
    kAlignCenter = 0x06,
    kAlignHorizontalMask = 0x06,
    kAlignBottom = 0x08,
    kAlignBaseline = 0x18,
    kAlignVerticalMask = 0x18,
};

// Extra space shared out over break characters; the error term carries the rounding from one text
// output to the next, so a line drawn in pieces gets the whole extra.
struct TextJustification {
    int extra = 0;
    int breaks = 0;
    int error = 0;

    // The extra of the next break character, logical units.
    int next();
};

// Everything SaveDC keeps.
struct DcState {
    int mapMode = kMapText;
    QPointF windowOrg, viewportOrg;
    QSizeF windowExt{1, 1}, viewportExt{1, 1};
    QTransform world;

    PenSpec pen;
    BrushSpec brush;
    FontSpec font;
    QRgb textColour = qRgb(0, 0, 0);
    QRgb bkColour = qRgb(255, 255, 255);
    int bkMode = kBkOpaque;
    int polyFillMode = kFillAlternate;
    int rop2 = kRop2CopyPen;
    int textAlign = 0;
    int arcDirection = kArcCounterClockwise;
    double miterLimit = 10;
    double charExtra = 0;
    TextJustification justification;
    QPointF current; // logical units

    std::optional<QRegion> clip; // pixels of the page; none: nothing clipped
};

// The device context a metafile draws through: mapping, selected objects, object table, saved
// states, clipping and the path being built. Shared by both formats.
class DeviceContext {
public:
    // Drawing onto a page of pixels, device units mapped to them by `deviceToPage`.
    DeviceContext(const PlaySetup& setup, const QTransform& deviceToPage, const QRect& page);

    DcState& state() { return state_; }
    const DcState& state() const { return state_; }
    const PlaySetup& setup() const { return setup_; }

    // Logical units to device units: world transform, then window to viewport.
    const QTransform& logicalToDevice() const;
    // A box whose corner is in logical units and whose size counts pixels of the picture at its
    // natural size, in device units.
    QRectF boxOfPixels(QPointF logicalCorner, QSizeF pixels) const;

    void setMapMode(int mode);
    void setOrigin(record::Space space, QPointF at);
    void offsetOrigin(record::Space space, QPointF by);
    void setExtent(record::Space space, QSizeF size);
    void scaleExtent(record::Space space, double xNum, double xDenom, double yNum, double yDenom);
    void setWorldTransform(const QTransform& transform);
    void setTextJustification(int extra, int breaks);
    // Text aligned to update the current position starts there and moves it on by its advance
    // (logical units), unless centred.
    QPointF textOrigin(QPointF reference) const;
    void moveAfterText(double advance);
    void modifyWorldTransform(const QTransform& transform, int mode);

    void save();
    void restore(int which);

    void createObject(int slot, const GdiObject& object);
    void selectObject(record::ObjectRef ref);
    void deleteObject(int slot);
    // The object a reference names, if it names one now.
    const GdiObject* object(record::ObjectRef ref) const;
    // The region a record paints: its own, or a region of the table; none where the slot holds none.
    const RegionSpec* paintedRegion(const std::variant<RegionSpec, int>& region) const;

    // Clipping, held as GDI holds it: a region of whole pixels of the page.
    void clipRect(const QRectF& logical, bool exclude);
    void offsetClip(QPointF logicalBy);
    void combineClip(const std::optional<QRegion>& pixels, int mode);
    // The pixels an area in device units fills, under a fill rule.
    QRegion devicePixels(const QPainterPath& device, Qt::FillRule rule) const;
    // The pixels of a region's rectangles put on the page by `toPage`: GDI takes a region it paints
    // in logical units (logicalToPage), one it clips with in device units (deviceToPage).
    QRegion regionPixels(const RegionSpec& region, const QTransform& toPage) const;
    const QTransform& deviceToPage() const { return deviceToPage_; }
    // Logical units to pixels of the page.
    QTransform logicalToPage() const { return logicalToDevice() * deviceToPage_; }
    // Bumped on every change of the clip, so the drawing layer sets it only when it moved.
    int clipGeneration() const { return clipGeneration_; }

    // The path bracket: while open, shapes go into the path instead of onto the page.
    bool pathOpen() const { return pathOpen_; }
    void beginPath();
    void endPath() { pathOpen_ = false; }
    void abortPath();
    QPainterPath& path() { return path_; }
    // Takes the finished path, in logical units of the present mapping.
    std::optional<QPainterPath> takePath();

private:
    void mappingChanged() { mappingValid_ = false; }
    QSizeF pageScale() const;

    // Where a region ends when nothing bounds it: the page and as much again around it, so an
    // offset clip keeps covering the page.
    QRect everywhere() const;

    const PlaySetup& setup_;
    QTransform deviceToPage_;
    QRect page_;
    DcState state_;
    std::vector<DcState> saved_;
    std::vector<std::optional<GdiObject>> objects_;
    QPainterPath path_;
    bool pathOpen_ = false;
    int clipGeneration_ = 0;
    mutable QTransform logicalToDevice_;
    mutable bool mappingValid_ = false;
};

} // namespace metafile
