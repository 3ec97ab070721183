#pragma once

#include <cstddef>

// Keeps a read-only mapping of a file safe to read while the file is cut short, or its device fails,
// under it. The kernel then raises SIGBUS at the first page the file no longer backs; the handler
// puts zero-filled pages in place of the rest of the mapping and notes the loss, so the reading goes
// on to a result its owner throws away instead of killing the shell. Faults anywhere else go to the
// handler that was there before, or end the process as they would have.
class MappingGuard {
public:
    // Guards the mapping at `begin` (page-aligned) of `bytes` bytes. Inactive when too many mappings
    // are guarded at once: the mapping must then not be read.
    MappingGuard(const void* begin, std::size_t bytes);
    ~MappingGuard();
    MappingGuard(const MappingGuard&) = delete;
    MappingGuard& operator=(const MappingGuard&) = delete;

    bool active() const { return slot_ >= 0; }
    // Whether part of the mapping was lost, and reads as zeros since.
    bool lost() const;

private:
    int slot_ = -1;
};
