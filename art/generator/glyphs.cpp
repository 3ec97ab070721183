/*
 * Holds the button glyphs as rows of letters and turns one of them into a two-part strip. Each
 * letter is looked up as an index into the house palette, and a letter without an entry becomes
 * the transparent key. The strip is built in two passes over the same drawing: the first paints
 * the coloured half and a light edge for the greyed half, the second lays the grey pixels beside
 * it. A malformed drawing stops the program before any of its pixels are painted.
 */
#include "glyphs.h"

#include "quantize.h"
#include "style.h"

#include <QString>

namespace glyph {

// . key  k black  w white  s silver  g grey  d dark grey  v deep violet  p violet  l lavender
// L lime  G green  r red  y amber  b brown  B blue  c cyan
Rows eraser = {
    "................", "................", "................", ".....kkkkkkkkkk.",
    "....kwwwwccccvk.", "...kwwwwccccvvk.", "..kwwwwccccvvvk.", ".kssssBBBBBvvvk.",
    ".kssssBBBBBvvk..", ".kssssBBBBBvk...", ".kssssBBBBBk....", ".kkkkkkkkkk.....",
    "................", "..g.g.gg........", "...g..g.........", "................",
};
// A drawing may touch the left and right edges, as this one does, as long as the last row begins
// with a key pixel.
Rows openFolder = {
    "................", "......kkkkkk....", "......kwwwwk....", ".kkk..kwggwk....",
    "kbbbkkkwwwwkkk..", "kbbbbbkwgggkbk..", "kbbbbbkwwwwkbk..", "kbbkkkkkkkkkkkkk",
    "kbkwwwwwwwwwwwyk", "kbkyyyyyyyyyyyk.", "kkyyyyyyyyyyyyk.", "kkyyyyyyyyyyyk..",
    "kyyyyyyyyyyyyk..", "kkkkkkkkkkkkkk..", "................", "................",
};
Rows floppy = {
    "................", ".kkkkkkkkkkkkk..", ".kcBkssssddskBk.", ".kcBkssssddskBBk",
    ".kcBkssssddskBBk", ".kcBkssssssskBBk", ".kcBBkkkkkkkBBBk", ".kcBBBBBBBBBBBBk",
    ".kcBkkkkkkkkkBBk", ".kcBkwwwwwwwkBBk", ".kcBkwgggggwkBBk", ".kcBkwwwwwwwkBBk",
    ".kcBkwgggggwkBBk", ".kcBkwwwwwwwkBBk", ".kkkkkkkkkkkkkkk", "................",
};
Rows pages = {
    ".kkkkkkk........", ".kwwwwwkk.......", ".kwggggwwk......", ".kwwwwwwwk......",
    ".kwgggkkkkkkk...", ".kwwwwkwwwwwkk..", ".kwgggkwggggwwk.", ".kwwwwkwwwwwwwk.",
    ".kwgggkwgggggwk.", ".kwwwwkwwwwwwwk.", ".kkkkkkwgggggwk.", "......kwwwwwwwk.",
    "......kwgggggwk.", "......kwwwwwwwk.", "......kkkkkkkkk.", "................",
};
// The hand reaches the last row, so its lowest pixels get no light edge in the greyed half: there
// is no row below to hold it.
Rows handWithShapes = {
    "..........k.....", "........kkGk....", "........kGGGk...", ".......kGGGGGk..",
    "......kGGGGGGGk.", "......kkkkkkkkk.", ".....krwrkcBBBk.", ".....krrrkBBBBk.",
    ".....krrrkBBBBk.", "..kk..kkkkkkkkk.", ".kwwk.kwwwwwwwk.", ".kwwkkwwwwwwwwwk",
    ".kwwwwwwwkkkkkkk", ".kwwwwwwwwwwwwk.", ".kwwwwwwwkkkkk..", "..kkkkkkk.......",
};
Rows wasteBin = {
    "................", "......kkkk......", "..kkkkkddkkkkk..", ".kwssssssssssgk.",
    ".kkkkkkkkkkkkkk.", "..kwsgsgsgsgdk..", "..kwsgsgsgsgdk..", "..kwsgsgsgsgdk..",
    "...kwsgsgsgsdk..", "...kwsgsgsgsdk..", "...kwsgsgsgsdk..", "...kwsgsgsgsdk..",
    "....kwsgsgsdk...", "....kwsgsgsdk...", "....kkkkkkkkk...", "................",
};
Rows tick = {
    "................", "................", "............kkk.", "...........krrrk",
    "..........krrrrk", ".........krrrrk.", "........krrrrk..", ".kkk...krrrrk...",
    "krrrk.krrrrk....", "krrrrkrrrrk.....", ".krrrrrrrk......", "..krrrrrk.......",
    "...krrrk........", "....kkk.........", "................", "................",
};
Rows handWriting = {
    "................", ".kkkkkkkk....kk.", ".kwwwwwwwk..kyyk", ".kwBBBBwwk.kyyyk",
    ".kwwwwwwwkkyyyk.", ".kwBBBwwwkyyyk..", ".kwwwwwwkyyyk...", ".kwBBBwkyyyk....",
    ".kwwwwkyyyk.....", ".kwBBkyyykkk....", ".kwwwkdkkwwwk...", ".kwwwwkkwwwwwk..",
    ".kwgggkwwwwwwk..", ".kwwwwwkwwwwk...", ".kkkkkkkkkkk....", "................",
};
Rows sheetWithRays = {
    "...y............", ".y.y.y..........", "..yyy...........", "yyywyyykkkkk....",
    "..yyy.kwwwwkk...", ".y.y.ykwwwwkwk..", "...y..kwwwwkkkk.", "......kwwwwwwwk.",
    "......kwwwwwwwk.", "......kwwwwwwwk.", "......kwwwwwwwk.", "......kwwwwwwwk.",
    "......kwwwwwwwk.", "......kwwwwwwwk.", "......kkkkkkkkk.", "................",
};
Rows exitDoor = {
    "................", "......kkkkkkkkk.", "......kbbbbbbbk.", "......kbvvvvvbk.",
    "....k.kbvvvvvbk.", "...kLkkbvvvvvbk.", "..kLLkkkkkkkvbk.", ".kLLLLLLLLLLkbk.",
    "kLLLLLLLLLLLkbk.", ".kGGGGGGGGGGkbk.", "..kGGkkkkkkkvbk.", "...kGkkbvvvvvbk.",
    "....k.kbvvvvvbk.", "......kbvvvvvbk.", "......kkkkkkkkk.", "................",
};

namespace {

// The position of a letter in the string is its palette index, so the string must keep the order
// of housePalette(): 'k' is 0, 'w' is 1 and 'c' is 14. Case matters, as 'b' and 'B' are different
// colours. A mistyped letter gives no error; it comes out transparent, just like '.'.
int indexOf(char c)
{
    static const QString codes = "kwsgdvplLGrybBc";
    const int i = int(codes.indexOf(QLatin1Char(c)));
    return i < 0 ? kGlyphKeyIndex : i;
}

// The greyed image keeps the drawing's lights and darks in three greys.
QRgb greyed(QRgb colour)
{
    // qGray weighs the channels into 0 to 255. Black gives 0 and turns graphite, a value of 90 is
    // already steel, and white at 255 turns silver.
    const int light = qGray(colour);
    return (light < 90 ? style::graphite : light < 190 ? style::steel : style::silver).rgb();
}

} // namespace

QImage strip(Rows& rows)
{
    const QList<QRgb>& palette = housePalette();
    const QRgb key = palette[kGlyphKeyIndex];
    QImage image(32, 16, QImage::Format_RGB32);
    image.fill(key);
    // All rows are checked before any is indexed. A row left out of the array is a null pointer,
    // for which qstrlen gives 0, so it is caught here too.
    for (int y = 0; y < 16; ++y)
        if (qstrlen(rows[y]) != 16) qFatal("glyph row %d is not 16 pixels wide", y);
    // The button reads its transparent colour from this pixel, so a drawn pixel here would make
    // the wrong colour vanish.
    if (indexOf(rows[15][0]) != kGlyphKeyIndex) qFatal("a glyph's bottom-left pixel must be the key");
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const int index = indexOf(rows[y][x]);
            if (index == kGlyphKeyIndex) continue;
            image.setPixel(x, y, palette[index]);
            // The greyed half gets a paper-coloured pixel one step down and right of a drawn
            // pixel, if the drawing is empty there. In the eraser, the 'k' at column 10 of row 11
            // has '.' below and right, so x = 16 + 10 + 1 = 27, y = 12 turns light. The bounds
            // keep the lookup inside the 16 rows and the pixel inside the 32 columns.
            if (x < 15 && y < 15 && indexOf(rows[y + 1][x + 1]) == kGlyphKeyIndex)
                image.setPixel(16 + x + 1, y + 1, style::paper.rgb());
        }
    // Reads back the finished left half, where anything but the key colour is part of the glyph.
    // The light edge survives, because it was set only at places the glyph leaves empty.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (image.pixel(x, y) != key) image.setPixel(16 + x, y, greyed(image.pixel(x, y)));
    return image;
}

} // namespace glyph
