/*
 * Cuts a strip of glyphs into separate images and clears the key colour in each, working on an
 * ARGB32 copy so the bitmap passed in stays unchanged.
 */
#include "platform/graphics/glyph_images.h"

QList<QImage> glyphImages(const QImage& bitmap, int count)
{
    QList<QImage> images;
    if (bitmap.isNull() || count < 1 || bitmap.width() < count) return images;
    const QImage strip = bitmap.convertToFormat(QImage::Format_ARGB32);
    const QRgb transparent = strip.pixel(0, strip.height() - 1);
    // Rounds down, so leftover columns at the right are dropped: 33 pixels for 2 images give 16
    // each.
    const int width = strip.width() / count;
    for (int i = 0; i < count; ++i) {
        QImage image = strip.copy(i * width, 0, width, strip.height());
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if (row[x] == transparent) row[x] = qRgba(0, 0, 0, 0);
        }
        images.append(image);
    }
    return images;
}
