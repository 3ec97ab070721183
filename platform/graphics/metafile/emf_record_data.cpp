/*
 * Decodes two kinds of data embedded in EMF records: region rectangles, read from a block taken
 * off the cursor, and bitmaps, found by their offsets in the record.
 */
#include "platform/graphics/metafile/dib_image.h"
#include "platform/graphics/metafile/emf_records.h"

namespace metafile {

namespace {

constexpr qint64 kRegionHeaderBytes = 32;
constexpr qint64 kRectBytes = 16;

} // namespace

RegionSpec readRegionData(ByteReader& r, qint64 bytes)
{
    ByteReader data(r.take(bytes));
    const qint64 headerBytes = data.u32();
    data.skip(4); // type: always rectangles
    const qint64 count = data.u32();
    if (headerBytes < kRegionHeaderBytes || headerBytes > data.size()) failInvalid();
    // Rectangles begin where the header says it ends, so one longer than 32 bytes is passed over
    // whole.
    data.seek(headerBytes);
    checkFits(count, kRectBytes, data.remaining());
    RegionSpec region;
    region.rects.reserve(size_t(count));
    for (qint64 i = 0; i < count; ++i)
        region.rects.push_back(readRectL(data).normalized());
    return region;
}

QImage readRecordBitmap(const ByteReader& record, quint32 offInfo, quint32 infoBytes, quint32 offBits,
                        quint32 bitsBytes, quint32 usage, qint64 rows)
{
    return decodeDib(record.sliceAt(offInfo, infoBytes), record.sliceAt(offBits, bitsBytes), int(usage),
                     rows);
}

} // namespace metafile
