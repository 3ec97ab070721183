#pragma once

#include "platform/graphics/metafile/byte_reader.h"
#include "platform/graphics/metafile/reader_checks.h"
#include "platform/graphics/metafile/records.h"

namespace metafile {

// What reading EMF records keeps besides the records: the object table and the saved states, to
// check the indices records name.
struct EmfParse {
    explicit EmfParse(int slotCount) : objectSlots(slotCount) {}

    void add(record::Record r) { keepRecord(records, std::move(r)); }
    // An object a record names: a stock object (high bit set) or a slot of the table.
    record::ObjectRef objectRef(quint32 index) const;
    // A slot a record creates an object in.
    int createSlot(quint32 index);

    std::vector<record::Record> records;
    ObjectSlots objectSlots;
    SaveDepth depth;
};

// Each reads the records of its group, the reader placed after the type and size, and says whether
// the type was one of them. Offsets inside a record count from its start.
bool readEmfStateRecord(EmfParse& parse, quint32 type, ByteReader& r);
bool readEmfObjectRecord(EmfParse& parse, quint32 type, ByteReader& r);
bool readEmfDrawingRecord(EmfParse& parse, quint32 type, ByteReader& r);
bool readEmfTextRecord(EmfParse& parse, quint32 type, ByteReader& r);
bool readEmfBitmapRecord(EmfParse& parse, quint32 type, ByteReader& r);
bool readEmfCommentRecord(EmfParse& parse, quint32 type, ByteReader& r);

inline QPointF readPointL(ByteReader& r)
{
    const double x = r.i32();
    return {x, double(r.i32())};
}
inline QPointF readPointS(ByteReader& r)
{
    const double x = r.i16();
    return {x, double(r.i16())};
}
// A rectangle stored left, top, right, bottom.
inline QRectF readRectL(ByteReader& r)
{
    const QPointF topLeft = readPointL(r);
    return {topLeft, readPointL(r)};
}

// Region data (RGNDATA): rectangles in logical units, as filled regions are.
RegionSpec readRegionData(ByteReader& r, qint64 bytes);
// The bitmap a record carries at the offsets it gives; `rows`, when above zero, is how many rows
// its bits hold.
QImage readRecordBitmap(const ByteReader& record, quint32 offInfo, quint32 infoBytes, quint32 offBits,
                        quint32 bitsBytes, quint32 usage, qint64 rows = 0);

} // namespace metafile
