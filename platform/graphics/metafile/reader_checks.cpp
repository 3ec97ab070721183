/*
 * Checks a metafile's record count, object slots and saved states while it is being read, ending
 * in failInvalid as soon as one goes out of range.
 */
#include "platform/graphics/metafile/reader_checks.h"

#include "platform/graphics/decode_limits.h"
#include "platform/graphics/metafile/byte_reader.h"

namespace metafile {

namespace {

constexpr std::size_t kFirstRecordRoom = 256;

} // namespace

void keepRecord(std::vector<record::Record>& records, record::Record&& r)
{
    if (records.size() >= kMaxRecords) failInvalid();
    if (records.size() == records.capacity()) {
        // Grown by hand, so the budget sees each step; the list still doubles as it would.
        const std::size_t room = std::max(kFirstRecordRoom, 2 * records.capacity());
        // Charged before the reserve, and only for the added room: growing from 256 to 512 records
        // claims 256.
        claimDecodedBytes(qint64((room - records.capacity()) * sizeof(record::Record)));
        records.reserve(room);
    }
    records.push_back(std::move(r));
}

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

void SaveDepth::save()
{
    if (depth_ >= kMaxSavedStates) failInvalid();
    ++depth_;
}

void SaveDepth::restore(int which)
{
    // The depth left after the restore: from depth 3, -1 leaves 2 and the absolute 1 leaves 0. A
    // result of depth_ or more names a state not saved yet.
    const int keep = which < 0 ? depth_ + which : which - 1;
    if (which == 0 || keep < 0 || keep >= depth_) failInvalid();
    depth_ = keep;
}

} // namespace metafile
