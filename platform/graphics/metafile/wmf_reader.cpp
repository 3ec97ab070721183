#include "platform/graphics/metafile/wmf_reader.h"

#include "platform/graphics/metafile/drawn_extent.h"
#include "platform/graphics/metafile/wmf_records.h"

#include <cmath>

namespace metafile {

namespace {

constexpr quint16 kEof = 0x0000;
constexpr qsizetype kPlaceableBytes = 22;
constexpr qsizetype kRecordHeaderBytes = 6;

struct Placeable {
    QRectF box;
    int unitsPerInch;
};

Placeable readPlaceable(ByteReader& r)
{
    ByteReader words(r.sliceAt(0, kPlaceableBytes - 2));
    quint16 checksum = 0;
    for (int i = 0; i < 10; ++i)
        checksum ^= words.u16();
    r.skip(6); // key and handle
    const double left = r.i16();
    const double top = r.i16();
    const double right = r.i16();
    const double bottom = r.i16();
    const int inch = r.u16();
    r.skip(4);
    if (r.u16() != checksum || inch == 0 || right == left || bottom == top) failInvalid();
    return {QRectF(QPointF(left, top), QPointF(right, bottom)).normalized(), inch};
}

// Reads records until META_EOF. Bytes after it are ignored: real files carry some.
WmfParse readRecords(ByteReader& r, int objectSlots)
{
    WmfParse parse(objectSlots);
    for (;;) {
        if (r.remaining() < kRecordHeaderBytes) failInvalid();
        const qint64 words = r.u32();
        const quint16 function = r.u16();
        if (words < 3 || words - 3 > (r.remaining() / 2)) failInvalid();
        ByteReader params(r.take(2 * (words - 3)));
        if (function == kEof) return parse;
        if (!readWmfStateRecord(parse, function, params) && !readWmfObjectRecord(parse, function, params) &&
            !readWmfDrawingRecord(parse, function, params))
            readWmfBitmapRecord(parse, function, params);
    }
}

QSize naturalSize(QSizeF size, double unitsPerInch)
{
    // Whole pixels the picture covers; a hair's rounding error keeps its pixel.
    const auto pixels = [&](double units) {
        return int(std::max(1.0, std::floor(units * kPixelsPerInch / unitsPerInch + 1e-6)));
    };
    return {pixels(size.width()), pixels(size.height())};
}

} // namespace

QRectF readBottomRightTopLeft(ByteReader& r)
{
    const double bottom = r.i16();
    const double right = r.i16();
    const double top = r.i16();
    const double left = r.i16();
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

Content readWmf(QByteArrayView file)
{
    ByteReader r(file);
    std::optional<Placeable> placeable;
    if (file.size() >= 4 && ByteReader(file).u32() == kPlaceableKey) placeable = readPlaceable(r);
    const quint16 type = r.u16();
    const quint16 headerWords = r.u16();
    r.skip(2 + 4); // version, size: files disagree on the size, so the records decide
    const int objectSlots = r.u16();
    r.skip(4 + 2); // largest record, unused count
    if ((type != 1 && type != 2) || headerWords != 9) failInvalid();

    WmfParse parse = readRecords(r, objectSlots);

    Content content;
    PlaySetup& setup = content.setup;
    setup.textModeScales = true;
    setup.boxesExcludeLowerRight = true;
    setup.mapMode = kMapAnisotropic;
    setup.objectSlots = objectSlots;
    // The player's viewport is the file's first window, one logical unit to the device unit, turned
    // where the window turns an axis over: device units are the logical units of that window.
    std::optional<QRectF> window;
    if (parse.firstWindowExt || (placeable && parse.firstWindowOrg)) {
        // A placeable file is played in a window of its box, which its own records then move or size.
        const QPointF org = parse.firstWindowOrg.value_or(placeable ? placeable->box.topLeft() : QPointF());
        window = QRectF(org, parse.firstWindowExt.value_or(placeable ? placeable->box.size() : QSizeF()));
    }
    if (window) {
        setup.windowOrg = window->topLeft();
        setup.windowExt = window->size();
        setup.viewportOrg = window->normalized().topLeft();
        setup.viewportExt = window->normalized().size();
    }
    if (placeable) {
        // The box gives the picture's size; the file's window fills all of it, whatever its units.
        content.naturalSize = naturalSize(placeable->box.size(), placeable->unitsPerInch);
        const QSizeF pixels = placeable->box.size() * (kPixelsPerInch / placeable->unitsPerInch);
        setup.frame = window ? window->normalized() : placeable->box;
        setup.devicePerPixel =
            QSizeF(setup.frame.width() / pixels.width(), setup.frame.height() / pixels.height());
        setup.unitsPerMm = setup.devicePerPixel * (kPixelsPerInch / kMmPerInch);
        if (!window) {
            setup.windowOrg = setup.viewportOrg = placeable->box.topLeft();
            setup.windowExt = setup.viewportExt = placeable->box.size();
        }
    } else if (window) {
        // A plain file's first window is its frame, a logical unit to the pixel.
        setup.frame = window->normalized();
        setup.unitsPerMm = QSizeF(1, 1) * (kPixelsPerInch / kMmPerInch);
        content.naturalSize = naturalSize(setup.frame.size(), kPixelsPerInch);
    } else {
        // No window at all: the frame is the extent of what the records draw, a device unit to the
        // pixel.
        setup.unitsPerMm = QSizeF(1, 1) * (kPixelsPerInch / kMmPerInch);
        setup.windowExt = setup.viewportExt = QSizeF(1, 1);
        setup.frame = drawnExtent(setup, parse.records).value_or(QRectF(0, 0, 1, 1));
        if (setup.frame.width() < 1 || setup.frame.height() < 1)
            setup.frame.setSize(setup.frame.size().expandedTo(QSizeF(1, 1)));
        content.naturalSize = naturalSize(setup.frame.size(), kPixelsPerInch);
    }
    content.records = std::move(parse.records);
    return content;
}

} // namespace metafile
