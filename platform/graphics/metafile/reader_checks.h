#pragma once

#include "platform/graphics/metafile/records.h"

#include <cstddef>
#include <vector>

namespace metafile {

// Limits far beyond any real file (the largest we hold has 7,649 records, saves 5 states deep and
// draws 1,000 points in a figure), so that a hostile one stays small and quick to play.
inline constexpr std::size_t kMaxRecords = 1'000'000;
inline constexpr int kMaxSavedStates = 1'000;
inline constexpr qint64 kMaxPointsPerFigure = 4'000'000;

// Keeps a record read, its room taken from the picture's budget as the list grows. Fails past
// kMaxRecords.
void keepRecord(std::vector<record::Record>& records, record::Record&& r);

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
    // Fails past kMaxSavedStates: each state saved is a copy of the whole state while drawing.
    void save();
    // Fails for a restore that names no saved state.
    void restore(int which);

private:
    int depth_ = 0;
};

} // namespace metafile
