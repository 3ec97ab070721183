#pragma once

#include "platform/graphics/metafile/play_setup.h"

#include <QByteArrayView>

namespace metafile {

inline constexpr quint32 kPlaceableKey = 0x9AC6CDD7;

// Reads a Windows metafile, placeable or plain, into its checked record list. Fails with
// "Metafile is not valid" for anything that does not hold together.
Content readWmf(QByteArrayView file);

} // namespace metafile
