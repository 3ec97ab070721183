/*
 * Parses an enhanced metafile into a Content: the play setup, the natural size in pixels and the
 * record list. readEmf first has readHeader check the header and derive the device resolution,
 * then lets readRecords walk the records up to the end record. Each record is offered to the group
 * readers in turn, and they append to the one EmfParse that also holds the slot table and save
 * depth. Failures go through failInvalid, so the Content is filled in only after the whole list
 * has been read.
 */
#include "platform/graphics/metafile/emf_reader.h"

#include "platform/graphics/metafile/emf_records.h"

#include <algorithm>
#include <cmath>

namespace metafile {

namespace {

constexpr quint32 kSignature = 0x464D4520; // " EMF"
constexpr quint32 kEofType = 14;
constexpr quint32 kLastRecordType = 122;
constexpr qsizetype kHeaderBytes = 88;
constexpr qsizetype kHeaderWithPixelFormat = 100;
constexpr qsizetype kMicrometersAt = 100;
constexpr qsizetype kHeaderWithMicrometers = 108;

struct Header {
    QRectF frame; // hundredths of a millimetre
    qint64 bytes;
    int handles;
    QSizeF unitsPerMm;
};

Header readHeader(ByteReader& r)
{
    if (r.u32() != kEmfHeaderType) failInvalid();
    const qint64 size = r.u32();
    if (size < kHeaderBytes || size % 4 || size > r.size()) failInvalid();
    r.skip(16); // bounds
    const QRectF frame = readRectL(r);
    if (r.u32() != kSignature) failInvalid();
    r.skip(4); // version
    Header header;
    header.bytes = r.u32();
    r.skip(4); // record count: producers get it wrong, the records decide
    header.handles = r.u16();
    r.skip(2);
    const qint64 descriptionChars = r.u32();
    const qint64 descriptionAt = r.u32();
    r.skip(4); // palette entries
    const QPointF devicePixels = readPointL(r);
    QPointF deviceMm = readPointL(r);
    // Older headers end where the description starts: what lies there is text, not the extensions.
    const bool described = descriptionChars > 0 && descriptionAt > 0;
    // Optional header fields count only as far as this point. A header of 108 bytes whose
    // description starts at 88 gives 88, so neither extension below is read.
    qint64 fieldsEnd = described ? std::min(size, descriptionAt) : size;
    if (fieldsEnd >= kHeaderWithPixelFormat) {
        const qint64 pixelFormatBytes = r.u32();
        const qint64 pixelFormatAt = r.u32();
        // Pixel format data may itself begin right after its fields, at 100 for example, which
        // leaves no room for the micrometre size.
        if (pixelFormatBytes > 0 && pixelFormatAt > 0) fieldsEnd = std::min(fieldsEnd, pixelFormatAt);
    }
    if (fieldsEnd >= kHeaderWithMicrometers) {
        r.seek(kMicrometersAt);
        const QPointF micrometres = readPointL(r);
        // Micrometres are finer than the whole millimetres read earlier, so they replace them when
        // both are positive.
        if (micrometres.x() > 0 && micrometres.y() > 0) deviceMm = micrometres / 1000;
    }
    if (header.bytes < size || header.bytes > r.size()) failInvalid();
    if (descriptionChars > 0 && (descriptionAt < kHeaderBytes || descriptionChars > size ||
                                 descriptionAt + 2 * descriptionChars > size))
        failInvalid();
    if (frame.right() <= frame.left() || frame.bottom() <= frame.top()) failInvalid();
    header.frame = QRectF(frame.topLeft(), frame.bottomRight());
    // A reference device of no size is taken as a screen of 96 pixels to the inch.
    const bool deviceKnown =
        devicePixels.x() > 0 && devicePixels.y() > 0 && deviceMm.x() > 0 && deviceMm.y() > 0;
    // A device 1920 pixels and 480 mm wide gives 4 units per mm; the fallback gives about 3.78.
    header.unitsPerMm = deviceKnown ? QSizeF(devicePixels.x() / deviceMm.x(), devicePixels.y() / deviceMm.y())
                                    : QSizeF(1, 1) * (kPixelsPerInch / kMmPerInch);
    r.seek(size);
    return header;
}

void readRecords(ByteReader& r, EmfParse& parse)
{
    for (;;) {
        const qsizetype start = r.position();
        // The end record is the only way out of the loop, so a file that runs out before it fails
        // here.
        if (r.remaining() < 8) failInvalid();
        const quint32 type = r.u32();
        const qint64 size = r.u32();
        if (size < 8 || size % 4 || size - 8 > r.remaining() || type == 0 || type > kLastRecordType ||
            type == kEmfHeaderType)
            failInvalid();
        ByteReader record(r.sliceAt(start, size));
        // The outer reader moves on by the stated size before the record is interpreted, so a
        // group reader that leaves bytes unread cannot shift the next record.
        r.seek(start + size);
        if (type == kEofType) return;
        record.seek(8);
        // The chain stops at the first reader that returns true. They share one reader object, so
        // a reader that declines a type must leave its position untouched for the next. The last
        // result is ignored: a type that no group claims is passed over.
        if (!readEmfStateRecord(parse, type, record) && !readEmfObjectRecord(parse, type, record) &&
            !readEmfDrawingRecord(parse, type, record) && !readEmfTextRecord(parse, type, record) &&
            !readEmfBitmapRecord(parse, type, record))
            readEmfCommentRecord(parse, type, record);
    }
}

} // namespace

// Index 0x80000005 has the high bit set and becomes stock object 5, the null brush; a stock number
// above 19 fails. Other indices go to the slot table.
record::ObjectRef EmfParse::objectRef(quint32 index) const
{
    if (index & 0x80000000u) {
        const quint32 stock = index & 0x7FFFFFFFu;
        if (stock > kLastStockObject) failInvalid();
        return record::stockRef(int(stock));
    }
    return objectSlots.check(index);
}

int EmfParse::createSlot(quint32 index)
{
    objectSlots.claim(index);
    return int(index);
}

Content readEmf(QByteArrayView file)
{
    ByteReader whole(file);
    const Header header = readHeader(whole);
    // Bytes past the header's count are not the metafile's: real files carry some.
    ByteReader r(file.first(header.bytes));
    // The second reader covers only the metafile's own bytes and resumes where the header ended.
    r.seek(whole.position());
    EmfParse parse(header.handles);
    readRecords(r, parse);

    Content content;
    PlaySetup& setup = content.setup;
    const QSizeF perMm = header.unitsPerMm;
    // Hundredths of a millimetre become millimetres, then device units: a frame 10000 wide is 100
    // mm, or 400 units at 4 per mm.
    const QRectF frameMm(header.frame.topLeft() / 100, header.frame.size() / 100);
    setup.frame = QRectF(frameMm.left() * perMm.width(), frameMm.top() * perMm.height(),
                         frameMm.width() * perMm.width(), frameMm.height() * perMm.height());
    setup.unitsPerMm = perMm;
    setup.textModeScales = false;
    setup.mapMode = kMapText;
    setup.windowExt = setup.viewportExt = QSizeF(1, 1);
    setup.objectSlots = header.handles;
    // Whole pixels the picture covers; a hair's rounding error keeps its pixel.
    const auto pixels = [](double mm) {
        // For 100 mm this is floor(377.95), so 377. The lower bound keeps a tiny frame from giving
        // an empty image.
        return int(std::max(1.0, std::floor(mm * kPixelsPerInch / kMmPerInch + 1e-6)));
    };
    content.naturalSize = QSize(pixels(frameMm.width()), pixels(frameMm.height()));
    content.records = std::move(parse.records);
    return content;
}

} // namespace metafile
