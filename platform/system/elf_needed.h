#pragma once

#include <QByteArrayList>
#include <optional>

class QIODevice;

// The libraries an ELF image names in its dynamic section (DT_NEEDED), in order; empty for a
// statically linked image. Nothing when the image is not ELF or is too damaged to read. The image
// is outside input: every read is bounds-checked and capped, whatever the file claims.
std::optional<QByteArrayList> elfNeededLibraries(QIODevice& image);
