#include "platform/graphics/cmyk.h"

#include <QtEndian>
#include <cstring>

namespace {

// a * b / 255, rounded to nearest, without a division: a whole photo passes through here.
inline quint32 scaled(quint32 a, quint32 b)
{
    const quint32 t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

} // namespace

void convertCmykToRgb(QImage& image, bool adobeInverted)
{
    const quint32 flip = adobeInverted ? 0 : 0xFFFFFFFFu;
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            // The four ink bytes as they lie in memory, read and written a pixel at a time.
            quint32 inks;
            std::memcpy(&inks, row + 4 * x, 4);
            inks = qFromLittleEndian(inks) ^ flip;
            const quint32 k = inks >> 24;
            const QRgb rgb = qRgb(int(scaled(inks & 0xFF, k)), int(scaled(inks >> 8 & 0xFF, k)),
                                  int(scaled(inks >> 16 & 0xFF, k)));
            std::memcpy(row + 4 * x, &rgb, 4);
        }
    }
}
