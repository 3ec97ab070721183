/*
 * Reads the EMF text records into Text entries. The ExtTextOut and PolyTextOut types share
 * addText, where the string and its advances lie elsewhere in the record and are found by offset.
 * The small form goes through addSmallText, whose string directly follows its fields and which has
 * no advances. Either way the result holds glyph indices or decoded text, never both.
 */
#include "platform/graphics/metafile/emf_records.h"
#include "platform/graphics/metafile/text_codec.h"

namespace metafile {

namespace {

using namespace record;

enum : quint32 {
    kExtTextOutA = 83,
    kExtTextOutW = 84,
    kPolyTextOutA = 96,
    kPolyTextOutW = 97,
    kSmallTextOut = 108,
};

enum : quint32 { kNoRect = 0x0100, kSmallChars = 0x0200 };

// Glyph indices of the producer's font, one per byte or per word.
std::vector<quint32> readGlyphs(QByteArrayView bytes, qint64 count, bool wide)
{
    ByteReader r(bytes);
    std::vector<quint32> glyphs;
    glyphs.reserve(size_t(count));
    for (qint64 i = 0; i < count; ++i)
        glyphs.push_back(wide ? r.u16() : r.u8());
    return glyphs;
}

// One EMRTEXT: the reference point, the string and its advances at offsets from the record's start.
void addText(EmfParse& parse, const ByteReader& record, ByteReader& r, bool wide)
{
    Text text;
    text.reference = readPointL(r);
    // Held in 64 bits, so multiplying the 32-bit count by up to 8 below cannot overflow.
    const qint64 chars = r.u32();
    const qint64 offString = r.u32();
    text.options = r.u32();
    const QRectF box = readRectL(r);
    const qint64 offDx = r.u32();
    const QByteArrayView bytes = record.sliceAt(offString, chars * (wide ? 2 : 1));
    // The rectangle is always present and has to be read to reach the next field, but it is kept
    // only when an option uses it.
    if (text.options & (kTextOpaque | kTextClipped)) text.box = box.normalized();
    // An offset of zero means the record gives no spacing, and the advances stay empty.
    if (offDx != 0 && chars > 0) {
        const bool pairs = text.options & kTextPdy;
        // Three characters take 12 bytes of advances, or 24 when each has an x and a y.
        ByteReader dx(record.sliceAt(offDx, chars * 4 * (pairs ? 2 : 1)));
        text.advances.reserve(size_t(chars));
        for (qint64 i = 0; i < chars; ++i) {
            const double x = dx.i32();
            text.advances.emplace_back(x, pairs ? double(dx.i32()) : 0.0);
        }
    }
    if (text.options & kTextGlyphIndex)
        text.glyphs = readGlyphs(bytes, chars, wide);
    else
        text.text = wide ? decodeUtf16(bytes, chars) : decodeAnsi(bytes);
    parse.add(std::move(text));
}

void addSmallText(EmfParse& parse, ByteReader& r)
{
    Text text;
    text.reference = readPointL(r);
    const qint64 chars = r.u32();
    const quint32 options = r.u32();
    r.skip(12); // graphics mode and scales
    // Drops the flags that only describe this record's layout, along with any other options.
    text.options = options & (kTextOpaque | kTextClipped | kTextGlyphIndex);
    // With kNoRect the rectangle is absent from the record, so reading one would consume the start
    // of the string.
    const QRectF box = options & kNoRect ? QRectF() : readRectL(r);
    if (options & (kTextOpaque | kTextClipped) && !(options & kNoRect)) text.box = box.normalized();
    const bool small = options & kSmallChars;
    // Characters are 16-bit unless kSmallChars is set: five take 10 bytes, or 5 with the flag.
    checkFits(chars, small ? 1 : 2, r.remaining());
    const QByteArrayView bytes = r.take(chars * (small ? 1 : 2));
    if (options & kTextGlyphIndex)
        text.glyphs = readGlyphs(bytes, chars, !small);
    else
        text.text = small ? decodeAnsi(bytes) : decodeUtf16(bytes, chars);
    parse.add(std::move(text));
}

} // namespace

bool readEmfTextRecord(EmfParse& parse, quint32 type, ByteReader& r)
{
    const ByteReader record(r.data());
    switch (type) {
    case kExtTextOutA:
    case kExtTextOutW:
        r.skip(16 + 12); // bounds, graphics mode and scales
        addText(parse, record, r, type == kExtTextOutW);
        return true;
    case kPolyTextOutA:
    case kPolyTextOutW: {
        r.skip(16 + 12);
        const qint64 strings = r.u32();
        // Each string's fixed part is 40 bytes: 8 for the point, 12 for count, offset and options,
        // 16 for the rectangle and 4 for the advance offset. addText moves `r` by exactly that
        // much, which leaves it at the next string.
        checkFits(strings, 40, r.remaining());
        for (qint64 i = 0; i < strings; ++i)
            addText(parse, record, r, type == kPolyTextOutW);
        return true;
    }
    case kSmallTextOut:
        addSmallText(parse, r);
        return true;
    default:
        return false;
    }
}

} // namespace metafile
