#pragma once

#include <cstdint>
#include <optional>
#include <sys/types.h>

// One state of a file: which file it is (its device and inode), its size, and when its content and
// its inode last changed, to the nanosecond. Any change to a file gives it new times, so two equal
// versions hold the same bytes, provided the times were settled when the version was taken (see
// settledOf).
struct FileVersion {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t modified = 0; // nanoseconds since the epoch
    std::int64_t changed = 0;

    bool operator==(const FileVersion&) const = default;

    // The version of an open file now; none when it cannot be read.
    static std::optional<FileVersion> of(int descriptor);
    // The same, but only when a change from now on is sure to be stamped with other times: a file
    // system stamps times in steps of up to 2 s (FAT) from a clock that moves on, so a file last
    // changed more than that ago can never be stamped with the same times again. None for a file
    // changed since, or one whose file system keeps no times.
    static std::optional<FileVersion> settledOf(int descriptor);
};
