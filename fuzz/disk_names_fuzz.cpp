// File names as the disk holds them, on any bytes: the name read gives back the same bytes, and
// the name shown is made without fault.
#include "platform/system/disk_names.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString name = nameFromDisk(bytes);
    if (nameOnDisk(name) != bytes) std::abort();
    if (shownName(name).size() != name.size()) std::abort();
    return 0;
}
