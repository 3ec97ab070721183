#pragma once

#include "catalogue.h"

#include <QByteArray>

// The file's bytes: its pictures drawn and written in its format and depths.
QByteArray encode(const ArtFile& file);
