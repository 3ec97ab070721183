#pragma once

#include <cstddef>
#include <vector>

namespace metafile {

// The object table as a reader sees it: which slots hold an object. Records that name a slot
// beyond the table, or create into a slot that cannot take one, make the file invalid.
class ObjectSlots {
public:
    explicit ObjectSlots(int count) : used_(size_t(count), false) {}

    int count() const { return int(used_.size()); }
    // WMF: an object goes into the lowest free slot; a full table is damage.
    int claimLowest();
    // EMF: the record names the slot; slot 0 belongs to the metafile itself.
    void claim(long long slot);
    // Fails unless the slot lies inside the table.
    int check(long long slot) const;
    void release(long long slot);

private:
    std::vector<bool> used_;
};

// Saved device-context states, counted while reading so that a restore of a state never saved is
// found before drawing.
class SaveDepth {
public:
    void save() { ++depth_; }
    // Fails for a restore that names no saved state.
    void restore(int which);

private:
    int depth_ = 0;
};

} // namespace metafile
