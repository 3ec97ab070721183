#pragma once

#include <QByteArrayView>
#include <QImage>

namespace metafile {

enum DibUsage { kDibRgbColours = 0, kDibPaletteIndices = 1 };

// Decodes a bitmap a record carries, through the program's own DIB decoder: its header and colour
// table (`info`) and its pixel rows (`bits`). A damaged bitmap fails the metafile as a whole.
// Colour tables of palette indices (DIB_PAL_COLORS) name colours of a palette the records keep
// elsewhere; those read as shades of grey.
// `rows`, when above zero, is how many rows the bits hold, fewer than the header's height.
QImage decodeDib(QByteArrayView info, QByteArrayView bits, int usage, qint64 rows = 0);

// The same for a packed bitmap, header, colour table and rows in one block.
QImage decodePackedDib(QByteArrayView packed, int usage, qint64 rows = 0);

// A device-dependent bitmap of the oldest metafiles (1, 24 or 32 bits a pixel), for pattern brushes.
QImage decodeDeviceBitmap(QByteArrayView bitmap);

} // namespace metafile
