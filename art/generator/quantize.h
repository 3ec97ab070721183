#pragma once

#include "dib.h"

#include <QImage>
#include <QList>
#include <QRgb>

// The shared sixteen colours of every 4-bit picture: glyphs and 16-colour icons alike. The last
// one is the glyphs' transparent key and never appears in a motif.
const QList<QRgb>& housePalette();
inline constexpr int kGlyphKeyIndex = 15;

// Pixels with alpha below one half become transparent; the others take the nearest palette colour.
IndexedImage mapToPalette(const QImage& image, const QList<QRgb>& palette);
// A palette of at most `colours` entries cut from the picture's own opaque colours (median cut);
// entry 0 is black, which transparent pixels use so that their XOR value leaves the screen as is.
IndexedImage mapToOwnPalette(const QImage& image, int colours);
