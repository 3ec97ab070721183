/*
 * Turns the EMF records that create, select and delete drawing objects into entries of the parsed
 * record list. readEmfObjectRecord reads the slot index first, lets a helper build the pen, brush
 * or font description from the rest of the body, and passes both to create, which claims the slot
 * and records the object. Selections and deletions resolve their index through
 * EmfParse::objectRef, so records have to be read in file order for the slot table to match.
 */
#include "platform/graphics/metafile/emf_records.h"
#include "platform/graphics/metafile/text_codec.h"

namespace metafile {

namespace {

using namespace record;

enum : quint32 {
    kSelectObject = 37,
    kCreatePen = 38,
    kCreateBrushIndirect = 39,
    kDeleteObject = 40,
    kSelectPalette = 48,
    kCreatePalette = 49,
    kExtCreateFontIndirectW = 82,
    kCreateMonoBrush = 93,
    kCreateDibPatternBrushPt = 94,
    kExtCreatePen = 95,
    kCreateColorSpace = 99,
    kSetColorSpace = 100,
    kDeleteColorSpace = 101,
    kCreateColorSpaceW = 122,
};

constexpr qint64 kLogFontBytes = 92;
constexpr qint64 kFaceChars = 32;
constexpr qint64 kStyleEntryBytes = 4;

void create(EmfParse& parse, quint32 index, GdiObject object)
{
    parse.add(CreateObject{parse.createSlot(index), std::move(object)});
}

// Taking 92 bytes at once confines the reads to the font itself: five integers make 20 bytes,
// three flags and the five skipped bytes bring that to 28, and the 64 bytes of the face name end
// it at 92. Whatever follows in the record stays unread.
FontSpec readFont(ByteReader& r)
{
    ByteReader font(r.take(kLogFontBytes));
    FontSpec spec;
    spec.height = font.i32();
    spec.width = font.i32();
    spec.escapement = font.i32();
    font.skip(4); // orientation: glyphs follow the escapement
    spec.weight = font.i32();
    spec.italic = font.u8() != 0;
    spec.underline = font.u8() != 0;
    spec.strikeOut = font.u8() != 0;
    font.skip(5); // character set (text arrives decoded), precisions, quality, pitch and family
    spec.face = utf16Field(font.take(2 * kFaceChars));
    return spec;
}

// Pens with a bitmap brush draw in the brush colour: a fair stand-in for a patterned line.
PenSpec readExtPen(ByteReader& r)
{
    r.skip(16); // bitmap offsets and sizes
    const quint32 style = r.u32();
    const double width = r.u32();
    r.skip(4); // brush style
    const quint32 colour = r.u32();
    r.skip(4); // hatch
    const qint64 entries = r.u32();
    // The count comes from the file, so it is checked against the bytes left before the loop runs:
    // with 12 bytes left, at most 3 entries fit.
    checkFits(entries, kStyleEntryBytes, r.remaining());
    // Cosmetic pens are one device pixel wide whatever width they give.
    PenSpec pen = penFrom(style, style & kPenGeometric ? width : 0, colour);
    for (qint64 i = 0; i < entries; ++i)
        pen.dashes.push_back(r.u32());
    return pen;
}

// Two readers work together here: `r` walks the fixed fields, while `record` covers the record
// from its start, which is where the bitmap offsets count from.
BrushSpec readPatternBrush(const ByteReader& record, ByteReader& r)
{
    const quint32 usage = r.u32();
    const quint32 offInfo = r.u32();
    const quint32 infoBytes = r.u32();
    const quint32 offBits = r.u32();
    return patternBrush(readRecordBitmap(record, offInfo, infoBytes, offBits, r.u32(), usage));
}

} // namespace

bool readEmfObjectRecord(EmfParse& parse, quint32 type, ByteReader& r)
{
    switch (type) {
    case kCreatePen: {
        const quint32 index = r.u32();
        const quint32 style = r.u32();
        const double width = r.i32();
        // The width is stored as a point, of which only x is used.
        r.skip(4);
        create(parse, index, penFrom(style, width, r.u32()));
        return true;
    }
    case kExtCreatePen: {
        const quint32 index = r.u32();
        create(parse, index, readExtPen(r));
        return true;
    }
    case kCreateBrushIndirect: {
        const quint32 index = r.u32();
        const quint32 style = r.u32();
        const quint32 colour = r.u32();
        create(parse, index, brushFrom(style, colour, r.u32()));
        return true;
    }
    case kCreateMonoBrush:
    case kCreateDibPatternBrushPt: {
        const quint32 index = r.u32();
        const ByteReader record(r.data());
        create(parse, index, readPatternBrush(record, r));
        return true;
    }
    case kExtCreateFontIndirectW: {
        const quint32 index = r.u32();
        create(parse, index, readFont(r));
        return true;
    }
    // The contents are skipped but the slot is still claimed, so that later records can select or
    // delete this index.
    case kCreatePalette:
    case kCreateColorSpace:
    case kCreateColorSpaceW:
        create(parse, r.u32(), Placeholder{});
        return true;
    case kSelectObject:
        parse.add(SelectObject{parse.objectRef(r.u32())});
        return true;
    case kSelectPalette:
    case kSetColorSpace:
        // The reference is resolved only for its check; nothing is added to the list.
        parse.objectRef(r.u32());
        return true;
    case kDeleteObject:
    case kDeleteColorSpace: {
        const ObjectRef ref = parse.objectRef(r.u32());
        if (ref < 0) return true; // stock objects stay
        // Releasing frees the slot for later create records during parsing, and the DeleteObject
        // entry carries the same change to playback.
        parse.objectSlots.release(ref);
        parse.add(DeleteObject{ref});
        return true;
    }
    default:
        return false;
    }
}

} // namespace metafile
