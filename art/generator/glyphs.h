#pragma once

#include <QImage>

// Button glyphs: 16 x 16 pixel drawings in the house palette, one character per pixel.
namespace glyph {

using Rows = const char* const[16];

extern Rows eraser, openFolder, floppy, pages, handWithShapes, wasteBin, tick, handWriting, sheetWithRays,
    exitDoor;

// The 32 x 16 strip a bitmap button takes: the glyph, then its greyed image; the key colour (the
// bottom-left pixel) marks what is transparent.
QImage strip(Rows& rows);

} // namespace glyph
