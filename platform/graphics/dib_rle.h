#pragma once

#include "platform/graphics/dib.h"

// Decodes run-length pixels into image, which has the header's size. Pixels the stream skips with
// its delta and end-of-line or end-of-picture codes stay black.
void decodeDibRuns(const DibHeader& header, const DibPalette& palette, QByteArrayView stream, QImage& image);
