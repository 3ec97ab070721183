#include "platform/graphics/metafile/reader_checks.h"

#include "platform/graphics/metafile/byte_reader.h"

namespace metafile {

int ObjectSlots::claimLowest()
{
    for (size_t i = 0; i < used_.size(); ++i) {
        if (!used_[i]) {
            used_[i] = true;
            return int(i);
        }
    }
    failInvalid();
}

void ObjectSlots::claim(long long slot)
{
    if (slot == 0) failInvalid();
    used_[size_t(check(slot))] = true;
}

int ObjectSlots::check(long long slot) const
{
    if (slot < 0 || slot >= (long long)used_.size()) failInvalid();
    return int(slot);
}

void ObjectSlots::release(long long slot)
{
    used_[size_t(check(slot))] = false;
}

void SaveDepth::restore(int which)
{
    const int keep = which < 0 ? depth_ + which : which - 1;
    if (which == 0 || keep < 0 || keep >= depth_) failInvalid();
    depth_ = keep;
}

} // namespace metafile
