#pragma once

#include <QByteArrayView>
#include <QImage>

namespace metafile {

enum DibUsage { kDibRgbColours = 0, kDibPaletteIndices = 1 };

// Decodes a bitmap a record carries, through the program's own DIB decoder: its header and colour
// table (`info`) and its pixel rows (`bits`). A damaged bitmap fails the metafile as a whole.
// Colour tables of palette indices (DIB_PAL_COLORS) name colours of a palette the records keep
// elsewhere; those read as shades of grey.
QImage decodeDib(QByteArrayView info, QByteArrayView bits, int usage);

// The same for a packed bitmap, header, colour table and rows in one block.
QImage decodePackedDib(QByteArrayView packed, int usage);

} // namespace metafile
