#pragma once

#include "platform/graphics/dib.h"

// The bitmap of an icon entry: its header, with the height of the picture alone (the stored
// height also counts the AND mask), and where its parts lie in the entry.
struct IconBitmap {
    DibHeader header;
    QByteArrayView colourTable;
    QByteArrayView pixels;
    QByteArrayView mask; // empty when the entry ends before a whole mask
};

// Lays out the bitmap of an entry, taking the directory's size when the header gives none. Fails
// with the bitmap messages when the header is damaged or the pixels don't fit in the entry.
IconBitmap readIconBitmap(QByteArrayView entry, int directoryWidth, int directoryHeight);

// The picture as Format_ARGB32: the bitmap's own alpha when it has any, else the AND mask's
// transparency.
QImage decodeIconBitmap(const IconBitmap& bitmap);
