#pragma once

#include "platform/graphics/metafile/byte_reader.h"
#include "platform/graphics/metafile/reader_checks.h"
#include "platform/graphics/metafile/records.h"

#include <optional>

namespace metafile {

// What reading WMF records gathers besides the records: the object table and saved states (to
// check indices), the first window (the picture's frame), and the drawing's extent (the frame of
// a file that sets no window).
struct WmfParse {
    explicit WmfParse(int slotCount) : objectSlots(slotCount), fontHeights(size_t(slotCount), 0) {}

    void add(record::Record r) { keepRecord(records, std::move(r)); }
    void include(QPointF p);
    void include(const QRectF& r);
    void includeText(QPointF at, qsizetype characters);

    std::vector<record::Record> records;
    ObjectSlots objectSlots;
    SaveDepth depth;
    std::optional<QPointF> firstWindowOrg;
    std::optional<QSizeF> firstWindowExt;
    int mapMode = 0;                   // the last mode set before the first drawing
    bool drawn = false;                // a drawing record was read
    std::optional<QRectF> drawnBounds; // logical units
    std::vector<double> fontHeights;
    double fontHeight = 12;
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
