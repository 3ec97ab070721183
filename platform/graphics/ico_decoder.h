#pragma once

#include <QByteArray>
#include <QImage>

// Decodes an icon file (ICO): the 32 x 32 entry with the most colours when there is one, else
// the entry nearest to that size. Bitmap entries keep their AND-mask transparency and 32-bit
// alpha; PNG entries are read as they are. Fails with "Icon image is not valid" for damage.
QImage decodeIco(const QByteArray& file);
