#pragma once

#include <QImage>
#include <QList>

// A button glyph's images: the bitmap cut into `count` images of equal width side by side (the
// normal image first, then the disabled one), each with the colour of the bitmap's bottom-left
// pixel made transparent. A bitmap narrower than `count` pixels gives no images.
QList<QImage> glyphImages(const QImage& bitmap, int count);
