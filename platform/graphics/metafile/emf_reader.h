#pragma once

#include "platform/graphics/metafile/play_setup.h"

#include <QByteArrayView>

namespace metafile {

inline constexpr quint32 kEmfHeaderType = 1;

// Reads an enhanced metafile into its checked record list. Fails with "Metafile is not valid" for
// anything that does not hold together.
Content readEmf(QByteArrayView file);

} // namespace metafile
