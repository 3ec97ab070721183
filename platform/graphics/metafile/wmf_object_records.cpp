/*
 * Reads the WMF records that create, select and delete GDI objects, and those that paint regions.
 * Records refer to objects by slot number alone, so creation claims the lowest free slot in the
 * parse's table, deletion frees it, and the other records check their index against that table
 * before they are added. This keeps the numbering in step with the file as long as records are
 * handled in file order and each creation record claims a slot, whether or not its object is of
 * use.
 */
#include "platform/graphics/metafile/dib_image.h"
#include "platform/graphics/metafile/text_codec.h"
#include "platform/graphics/metafile/wmf_records.h"

namespace metafile {

namespace {

using namespace record;

enum : quint16 {
    kCreatePalette = 0x00F7,
    kInvertRegion = 0x012A,
    kPaintRegion = 0x012B,
    kSelectClipRegion = 0x012C,
    kSelectObject = 0x012D,
    kDibCreatePatternBrush = 0x0142,
    kDeleteObject = 0x01F0,
    kCreatePatternBrush = 0x01F9,
    kFillRegion = 0x0228,
    kSelectPalette = 0x0234,
    kCreatePenIndirect = 0x02FA,
    kCreateFontIndirect = 0x02FB,
    kCreateBrushIndirect = 0x02FC,
    kFrameRegion = 0x0429,
    kCreateRegion = 0x06FF,
};

constexpr qsizetype kFaceBytes = 32;
// The header up to the end of the bounding box, with a four-byte object count: 10 bytes, the scan
// count, the largest scan and four coordinates.
constexpr qsizetype kRegionHeaderBytes = 22;
// A pattern brush of this style may hold a device-dependent bitmap instead of a DIB.
constexpr int kBrushPattern = 3;

// DIBs open with the size of their header, one of a few.
bool looksLikeDib(QByteArrayView bitmap)
{
    if (bitmap.size() < 4) return false;
    // Read through a reader of its own, so the caller's view still starts at the header when it is
    // decoded.
    const quint32 size = ByteReader(bitmap).u32();
    return size == 12 || size == 40 || size == 52 || size == 56 || size == 64 || size == 108 || size == 124;
}

void create(WmfParse& parse, GdiObject object)
{
    // The slot is fixed while reading and stored in the record, so the player need not work out
    // the numbering again.
    parse.add(CreateObject{parse.objectSlots.claimLowest(), std::move(object)});
}

FontSpec readFont(ByteReader& r)
{
    FontSpec font;
    font.height = r.i16();
    font.width = r.i16();
    font.escapement = r.i16();
    r.skip(2); // orientation: glyphs follow the escapement
    font.weight = r.i16();
    font.italic = r.u8() != 0;
    font.underline = r.u8() != 0;
    font.strikeOut = r.u8() != 0;
    r.skip(5); // character set (text arrives decoded), precisions, quality, pitch and family
    // The face name may be cut short by the end of the record, so no more than what is left is
    // taken.
    font.face = ansiField(r.take(std::min(r.remaining(), kFaceBytes)));
    return font;
}

RegionSpec readRegion(ByteReader& r)
{
    // Writers store empty regions as a bare stub.
    if (r.size() < kRegionHeaderBytes) return {};
    // The region's own size equals the record's parameters; some writers store the object count
    // in two bytes instead of four, which the size's position tells.
    const bool shortCount =
        ByteReader(r.sliceAt(8, 2)).u16() != r.size() && ByteReader(r.sliceAt(6, 2)).u16() == r.size();
    // Either skip ends at the scan count. The size word sits at offset 8 after a four-byte count
    // and at offset 6 after a two-byte one; if neither matches the record's size, the four-byte
    // form is assumed.
    r.skip(shortCount ? 8 : 10); // next in chain, type, count, size
    const int scans = r.i16();
    r.skip(2); // largest scan
    const double left = r.i16();
    const double top = r.i16();
    const double right = r.i16();
    const double bottom = r.i16();
    if (scans < 0) failInvalid();
    RegionSpec region;
    // Without scans the region is its bounding box; otherwise the box is ignored and the scans
    // alone give the shape.
    if (scans == 0) {
        region.rects.push_back(QRectF(QPointF(left, top), QPointF(right, bottom)).normalized());
        return region;
    }
    for (int s = 0; s < scans; ++s) {
        // Counts x values, not spans, so it must be even. A count of 4 with 10, 20, 30, 40 between
        // top 5 and bottom 8 gives two rectangles, 10 to 20 and 30 to 40, both from 5 to 8.
        const int count = r.u16();
        const double scanTop = r.i16();
        const double scanBottom = r.i16();
        if (count % 2) failInvalid();
        checkFits(count, 2, r.remaining());
        for (int i = 0; i < count / 2; ++i) {
            const double l = r.i16();
            const double rr = r.i16();
            region.rects.push_back(QRectF(QPointF(l, scanTop), QPointF(rr, scanBottom)).normalized());
        }
        r.skip(2); // the count again
    }
    return region;
}

int regionSlot(WmfParse& parse, ByteReader& r)
{
    return parse.objectSlots.check(r.u16());
}

} // namespace

bool readWmfObjectRecord(WmfParse& parse, quint16 function, ByteReader& r)
{
    switch (function) {
    case kCreatePenIndirect: {
        const quint16 style = r.u16();
        const double width = r.i16();
        // The pen's width is stored as a point, of which only x is used.
        r.skip(2);
        create(parse, penFrom(style, width, r.u32()));
        return true;
    }
    case kCreateBrushIndirect: {
        // Style and colour are read into locals because the order in which call arguments are
        // evaluated is not fixed; only the last read may stand in the call.
        const quint16 style = r.u16();
        const quint32 colour = r.u32();
        create(parse, brushFrom(style, colour, r.u16()));
        return true;
    }
    case kCreateFontIndirect:
        create(parse, readFont(r));
        return true;
    case kDibCreatePatternBrush: {
        const int style = r.u16();
        const int usage = r.u16();
        const QByteArrayView bitmap = r.take(r.remaining());
        // Only style 3 is in doubt, and the first four bytes settle it: a value of 40 means a DIB,
        // one off the list a device bitmap. Other styles are decoded as DIBs whatever they open
        // with.
        const bool deviceBitmap = style == kBrushPattern && !looksLikeDib(bitmap);
        create(parse,
               patternBrush(deviceBitmap ? decodeDeviceBitmap(bitmap) : decodePackedDib(bitmap, usage)));
        return true;
    }
    // The contents are not read, but the slot must be taken. With a pen in 0 and a palette in 1,
    // the next brush belongs in 2; without the placeholder it would land in 1 and later selections
    // would miss it.
    case kCreatePatternBrush:
    case kCreatePalette:
        create(parse, Placeholder{});
        return true;
    case kCreateRegion:
        create(parse, readRegion(r));
        return true;
    case kSelectObject:
        parse.add(SelectObject{parse.objectSlots.check(r.u16())});
        return true;
    case kSelectPalette:
        // The index is still checked, though no record is added for the player.
        parse.objectSlots.check(r.u16());
        return true;
    case kDeleteObject: {
        const int slot = parse.objectSlots.check(r.u16());
        // From here on the next creation record may claim this slot. The deletion is added before
        // that, so the player sees the two in the right order.
        parse.objectSlots.release(slot);
        parse.add(DeleteObject{slot});
        return true;
    }
    case kSelectClipRegion:
        parse.add(SelectObject{regionSlot(parse, r)});
        return true;
    case kFillRegion: {
        // The region's index is stored before the brush's.
        const int region = regionSlot(parse, r);
        parse.add(PaintRegion{RegionPaint::Fill, region, parse.objectSlots.check(r.u16()), {}});
        return true;
    }
    case kFrameRegion: {
        const int region = regionSlot(parse, r);
        const int brush = parse.objectSlots.check(r.u16());
        // The frame's height precedes its width, hence the local.
        const double height = r.i16();
        parse.add(PaintRegion{RegionPaint::Frame, region, brush, QSizeF(r.i16(), height)});
        return true;
    }
    // These two store no brush index, so the brush stays empty.
    case kPaintRegion:
    case kInvertRegion:
        parse.add(PaintRegion{function == kPaintRegion ? RegionPaint::Paint : RegionPaint::Invert,
                              regionSlot(parse, r),
                              std::nullopt,
                              {}});
        return true;
    default:
        return false;
    }
}

} // namespace metafile
