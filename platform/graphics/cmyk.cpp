#include "platform/graphics/cmyk.h"

namespace {

int scaled(int inverseInk, int inverseBlack)
{
    return (inverseInk * inverseBlack + 127) / 255;
}

} // namespace

void convertCmykToRgb(QImage& image, bool adobeInverted)
{
    const int flip = adobeInverted ? 0 : 255;
    for (int y = 0; y < image.height(); ++y) {
        auto* pixel = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x, ++pixel) {
            const auto* ink = reinterpret_cast<const uchar*>(pixel);
            const int k = ink[3] ^ flip;
            *pixel = qRgb(scaled(ink[0] ^ flip, k), scaled(ink[1] ^ flip, k), scaled(ink[2] ^ flip, k));
        }
    }
}
