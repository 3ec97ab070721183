#pragma once

#include <cstdint>

class Failure;

// All the memory one picture may take decoded: every bitmap in it, and its decoder's working memory.
// 470 MB leaves 130 MB under 600 MB for the shell and a drawing, and holds a 100-megapixel photo.
inline constexpr std::int64_t kPictureBudgetBytes = std::int64_t(448) << 20;

// The budget of the picture being decoded on this thread, for as long as it lives. A decoder of a
// whole file opens one; a picture inside another (a bitmap in a metafile) draws on its file's.
class DecodeBudget {
public:
    DecodeBudget();
    ~DecodeBudget();
    DecodeBudget(const DecodeBudget&) = delete;
    DecodeBudget& operator=(const DecodeBudget&) = delete;

    // What is left of the budget of the picture now being decoded.
    static std::int64_t remaining();

private:
    friend void claimDecodedBytes(std::int64_t bytes);

    std::int64_t used_ = 0;
};

// Takes room for `bytes` more that the picture keeps; fails with "Out of memory" past the budget.
void claimDecodedBytes(std::int64_t bytes);

// Fails with "Out of memory" when a bitmap of the declared size, at 4 bytes a pixel, would not fit
// in what is left. Sizes come from files: any values may arrive.
void checkDecodedSize(std::int64_t width, std::int64_t height);
// The same, then takes the room for it.
void claimDecodedSize(std::int64_t width, std::int64_t height);

// Whether a failure is the budget's (or the system's) "Out of memory", which a decoder passes on
// where it would otherwise report a damaged part as its own fault.
bool isOutOfMemory(const Failure& failure);
