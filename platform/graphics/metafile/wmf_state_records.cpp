/*
 * Reads the WMF records that change the drawing state: modes, colours, text spacing, origins,
 * extents, clipping, and saving and restoring. Nearly all of them become a record for the player
 * to apply later, in file order. Two things are also tracked in the parse while reading: the depth
 * of saved states, which restores are checked against, and the first window origin and usable
 * extent, from which readWmf later derives the picture's frame.
 */
#include "platform/graphics/metafile/wmf_records.h"

namespace metafile {

namespace {

using namespace record;

enum : quint16 {
    kSaveDc = 0x001E,
    kSetBkMode = 0x0102,
    kSetMapMode = 0x0103,
    kSetRop2 = 0x0104,
    kSetPolyFillMode = 0x0106,
    kSetStretchBltMode = 0x0107,
    kSetTextCharExtra = 0x0108,
    kSetTextJustification = 0x020A,
    kRestoreDc = 0x0127,
    kSetTextAlign = 0x012E,
    kSetBkColor = 0x0201,
    kSetTextColor = 0x0209,
    kSetWindowOrg = 0x020B,
    kSetWindowExt = 0x020C,
    kSetViewportOrg = 0x020D,
    kSetViewportExt = 0x020E,
    kOffsetWindowOrg = 0x020F,
    kOffsetViewportOrg = 0x0211,
    kOffsetClipRgn = 0x0220,
    kScaleWindowExt = 0x0410,
    kScaleViewportExt = 0x0412,
    kExcludeClipRect = 0x0415,
    kIntersectClipRect = 0x0416,
};

void addInteger(WmfParse& parse, Setting setting, ByteReader& r)
{
    // Only the first word is read. The reader covers this record alone, so any bytes left over do
    // not shift the next one.
    parse.add(SetInteger{setting, r.u16()});
}

void addScale(WmfParse& parse, Space space, ByteReader& r)
{
    // Stored y before x and denominator before numerator. The words 2, 1, 4, 3 scale x by 3/4 and
    // y by 1/2.
    const double yDenom = r.i16();
    const double yNum = r.i16();
    const double xDenom = r.i16();
    const double xNum = r.i16();
    parse.add(ScaleExtent{space, xNum, xDenom, yNum, yDenom});
}

} // namespace

bool readWmfStateRecord(WmfParse& parse, quint16 function, ByteReader& r)
{
    switch (function) {
    case kSaveDc:
        parse.depth.save();
        parse.add(SaveDC{});
        return true;
    case kRestoreDc: {
        // Signed, as in GDI: a negative value counts back from the latest save, -1 being the
        // latest itself. The depth is updated before the record is added, so it follows the same
        // saves and restores that the player will meet.
        const int which = r.i16();
        parse.depth.restore(which);
        parse.add(RestoreDC{which});
        return true;
    }
    case kSetBkMode:
        addInteger(parse, Setting::BkMode, r);
        return true;
    case kSetMapMode:
        parse.add(SetMapMode{r.u16()});
        return true;
    case kSetRop2:
        addInteger(parse, Setting::Rop2, r);
        return true;
    case kSetPolyFillMode:
        addInteger(parse, Setting::PolyFillMode, r);
        return true;
    case kSetStretchBltMode:
        // Returning true without adding a record marks the function as handled, so no other group
        // is tried.
        return true; // bitmaps are drawn one way
    case kSetTextAlign:
        addInteger(parse, Setting::TextAlign, r);
        return true;
    case kSetTextCharExtra:
        parse.add(SetTextCharExtra{double(r.i16())});
        return true;
    case kSetTextJustification: {
        // The count of breaks is stored first but goes last in the braces, so it needs a local.
        const int breaks = r.i16();
        parse.add(SetTextJustification{r.i16(), breaks}); // negative narrows, as GDI allows
        return true;
    }
    case kSetBkColor:
        parse.add(SetColour{ColourSetting::Background, colourRef(r.u32())});
        return true;
    case kSetTextColor:
        parse.add(SetColour{ColourSetting::Text, colourRef(r.u32())});
        return true;
    case kSetWindowOrg: {
        const QPointF at = readYX(r);
        // Only the first origin is kept for the frame, even if it is 0, 0; later ones move the
        // window during playing.
        if (!parse.firstWindowOrg) parse.firstWindowOrg = at;
        parse.add(SetOrigin{Space::Window, at});
        return true;
    }
    case kSetWindowExt: {
        const QPointF ext = readYX(r);
        // An extent with a zero side cannot frame a picture, so the first one without is kept:
        // after 0 by 0, a later 800 by 600 is used. Negative sides are kept as they are, since
        // readWmf takes them as a flipped axis.
        if (!parse.firstWindowExt && ext.x() != 0 && ext.y() != 0)
            parse.firstWindowExt = QSizeF(ext.x(), ext.y());
        // Added whatever its value, even when it was passed over for the frame.
        parse.add(SetExtent{Space::Window, QSizeF(ext.x(), ext.y())});
        return true;
    }
    case kSetViewportOrg:
        parse.add(SetOrigin{Space::Viewport, readYX(r)});
        return true;
    case kSetViewportExt: {
        const QPointF ext = readYX(r);
        parse.add(SetExtent{Space::Viewport, QSizeF(ext.x(), ext.y())});
        return true;
    }
    // Offsets and scalings are left to the player; they do not alter the first window noted above.
    case kOffsetWindowOrg:
        parse.add(OffsetOrigin{Space::Window, readYX(r)});
        return true;
    case kOffsetViewportOrg:
        parse.add(OffsetOrigin{Space::Viewport, readYX(r)});
        return true;
    case kScaleWindowExt:
        addScale(parse, Space::Window, r);
        return true;
    case kScaleViewportExt:
        addScale(parse, Space::Viewport, r);
        return true;
    case kIntersectClipRect:
    case kExcludeClipRect:
        // The flag is true for excluding and false for intersecting; both records store the same
        // box.
        parse.add(ClipRect{function == kExcludeClipRect, readBottomRightTopLeft(r)});
        return true;
    case kOffsetClipRgn:
        parse.add(OffsetClip{readYX(r)});
        return true;
    default:
        return false;
    }
}

} // namespace metafile
