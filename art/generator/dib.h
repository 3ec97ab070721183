#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRgb>

// A picture with a palette: one index per pixel, top row first, and which pixels are opaque.
struct IndexedImage {
    int width = 0;
    int height = 0;
    QList<QRgb> palette;
    QList<quint8> indices;
    QList<bool> opaque;
};

// The device-independent bitmap that both BMP files and ICO entries carry: pixel rows bottom-up,
// each padded to 4 bytes, and for icons the 1-bit AND mask (set where the pixel is transparent).
struct Dib {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    QList<QRgb> palette;
    QByteArray pixels;
    QByteArray mask;
};

Dib dibFromIndexed(const IndexedImage& image, int bitsPerPixel);
// 24 bits per pixel drops alpha; 32 keeps it.
Dib dibFromImage(const QImage& image, int bitsPerPixel);

// BITMAPINFOHEADER followed by the palette; icons declare twice the height (pixels and mask).
QByteArray dibHeaderAndPalette(const Dib& dib, int declaredHeight);

void appendLe16(QByteArray& out, quint16 value);
void appendLe32(QByteArray& out, quint32 value);
