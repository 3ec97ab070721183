#pragma once

#include "catalogue.h"

#include <QDir>
#include <QImage>
#include <QList>

// Every written file read back with Qt's own readers, each image at its size and enlarged, on
// the dark desktop colour and on the light button face, for looking the set over.
QImage contactSheet(const QDir& art, const QList<ArtFile>& files);
