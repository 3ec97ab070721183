#pragma once

#include <QImage>

// Turns an RGB32 image whose pixels hold C, M, Y, K bytes, in that order, into RGB, in place.
// Plain files hold ink amounts: R = (255 - C) * (255 - K) / 255. Adobe's writers store them
// inverted (255 is no ink), which makes R = C * K / 255. G comes from M and B from Y the same
// way; all rounded to nearest.
void convertCmykToRgb(QImage& image, bool adobeInverted);
