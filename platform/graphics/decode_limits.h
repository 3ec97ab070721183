#pragma once

#include "platform/graphics/picture_memory.h"

#include <cstdint>

class Failure;

// The memory of the picture being decoded on this thread, for as long as it lives. A decoder of a
// whole file opens one; a picture inside another (a bitmap in a metafile) draws on its file's.
class DecodeBudget {
public:
    // A picture from the user's files takes its memory from the shell's picture memory, past what
    // the pictures held and the other decodes running have taken. The program's own pictures, few,
    // small and known, are never refused for what the user's hold: each has a budget of its own.
    enum class Owner { User, Program };

    explicit DecodeBudget(Owner owner = Owner::User);
    ~DecodeBudget();
    DecodeBudget(const DecodeBudget&) = delete;
    DecodeBudget& operator=(const DecodeBudget&) = delete;

    // What is left for the picture now being decoded.
    static std::int64_t remaining();
    // Hands what was claimed for the picture over to it: the memory is held from now on while the
    // returned share lives, whatever happens to this budget.
    PictureMemory keep();

private:
    friend void claimDecodedBytes(std::int64_t bytes);
    friend PictureMemory claimWorkingBytes(std::int64_t bytes);
    friend bool fitsDecode(std::int64_t bytes);

    Owner owner_;
    std::int64_t used_ = 0;
    PictureMemory claimed_;
};

// Takes room for `bytes` more that the picture keeps; fails with "Out of memory" where they do not
// fit.
void claimDecodedBytes(std::int64_t bytes);
// Takes room for `bytes` the decode holds only while it runs (a file's bytes, a decoder's own
// memory), until the returned share ends; fails with "Out of memory" where they do not fit.
PictureMemory claimWorkingBytes(std::int64_t bytes);

// Fails with "Out of memory" when a bitmap of the declared size, at 4 bytes a pixel, would not fit
// in what is left. Sizes come from files: any values may arrive.
void checkDecodedSize(std::int64_t width, std::int64_t height);
// The same, then takes the room for it.
void claimDecodedSize(std::int64_t width, std::int64_t height);

// Whether a failure is the budget's (or the system's) "Out of memory", which a decoder passes on
// where it would otherwise report a damaged part as its own fault.
bool isOutOfMemory(const Failure& failure);
