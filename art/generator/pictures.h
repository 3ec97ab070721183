#pragma once

#include "motifs.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

// The larger pictures: each drawn for the size it is given.
namespace picture {

QImage desktopBackground(QSize size);
// A 100 x 50 desktop button: the motif, the label and a lime line saying what it opens.
QImage pictureButton(QSize size, motif::Draw motif, const QString& label, const QString& caption);
// Menu pictures, drawn so that they read when squeezed into a 16 x 16 square.
QImage menuEntry(QSize size);
QImage menuInterfaceChoice(QSize size);
// A window's title banner; `visible` is the part its window shows, which the lettering keeps to.
QImage titleBanner(QSize size, QRect visible, motif::Draw motif, const QString& name, const QString& title,
                   const QString& caption);
// A drive browser's header: the lettering at the left, the drive's motif large at the right.
QImage driveHeader(QSize size, QRect visible, motif::Draw motif, const QString& title,
                   const QString& caption);

} // namespace picture
