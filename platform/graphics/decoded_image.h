#pragma once

#include <QImage>

// A blank picture for a decoder to fill, null when memory runs out. Large ones are placed on huge
// pages where the system allows it: touching their memory for the first time otherwise costs more
// than decoding into it.
QImage allocateDecodedImage(int width, int height, QImage::Format format);
