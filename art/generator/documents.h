#pragma once

#include "catalogue.h"

#include <QByteArray>
#include <QList>

// The resource file that compiles every picture into the program, under the prefix "/art".
QByteArray resourceFile(const QList<ArtFile>& files);
// art/README.md: the house style and the table from each file to its window and control.
QByteArray readme(const QList<ArtFile>& files);
