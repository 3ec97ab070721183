#include "platform/graphics/cmyk.h"

#include <QtEndian>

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
        auto* pixel = reinterpret_cast<QRgb*>(image.scanLine(y));
        QRgb* const end = pixel + width;
        for (; pixel != end; ++pixel) {
            // The four ink bytes as they lie in memory, C first.
            const quint32 inks = qFromLittleEndian(*pixel) ^ flip;
            const quint32 k = inks >> 24;
            *pixel = qRgb(int(scaled(inks & 0xFF, k)), int(scaled(inks >> 8 & 0xFF, k)),
                          int(scaled(inks >> 16 & 0xFF, k)));
        }
    }
}
