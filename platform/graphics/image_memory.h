#pragma once

#include <QImage>

// A new RGB32 image, uninitialised, null when there is no memory for it. A large one is laid in
// memory the kernel may back with huge pages: filling a photo of many megapixels otherwise spends
// a third of its time in page faults.
QImage newRgb32Image(int width, int height);
