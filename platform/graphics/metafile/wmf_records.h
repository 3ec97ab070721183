#pragma once

#include "platform/graphics/metafile/byte_reader.h"
#include "platform/graphics/metafile/reader_checks.h"
#include "platform/graphics/metafile/records.h"

#include <optional>

namespace metafile {

// What reading WMF records gathers besides the records: the object table and saved states (to
// check indices) and the first window (the picture's frame).
struct WmfParse {
    explicit WmfParse(int slotCount) : objectSlots(slotCount) {}

    void add(record::Record r) { keepRecord(records, std::move(r)); }

    std::vector<record::Record> records;
    ObjectSlots objectSlots;
    SaveDepth depth;
    std::optional<QPointF> firstWindowOrg;
    std::optional<QSizeF> firstWindowExt;
};

// Each reads the records of its group from their parameters and says whether the function was one
// of them.
bool readWmfStateRecord(WmfParse& parse, quint16 function, ByteReader& params);
bool readWmfObjectRecord(WmfParse& parse, quint16 function, ByteReader& params);
bool readWmfDrawingRecord(WmfParse& parse, quint16 function, ByteReader& params);
bool readWmfBitmapRecord(WmfParse& parse, quint16 function, ByteReader& params);

// A WMF point: y before x in most records.
inline QPointF readYX(ByteReader& r)
{
    const double y = r.i16();
    return {double(r.i16()), y};
}
inline QPointF readXY(ByteReader& r)
{
    const double x = r.i16();
    return {x, double(r.i16())};
}
// A rectangle stored bottom, right, top, left.
QRectF readBottomRightTopLeft(ByteReader& r);

} // namespace metafile
