#pragma once

#include "dib.h"

#include <QByteArray>
#include <QImage>
#include <QList>

// A classic Windows bitmap file: BITMAPFILEHEADER, then the DIB.
QByteArray bmpFile(const Dib& dib);
// An icon file: the directory, then each entry's DIB with its AND mask.
QByteArray icoFile(const QList<Dib>& entries);
// A baseline JFIF file, full-resolution colour so small lettering stays sharp.
QByteArray jpegFile(const QImage& image);
