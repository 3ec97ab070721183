/*
 * Measures what a decode takes against a memory limit, per thread. The first budget opened on a
 * thread becomes the active one, and the free functions charge it. A User budget draws on the
 * shared PictureMemory; a Program budget counts against kPictureMemoryBytes by itself. What does
 * not fit leaves as an "Out of memory" Failure.
 */
#include "platform/graphics/decode_limits.h"

#include "platform/app/failure.h"

namespace {

thread_local DecodeBudget* active = nullptr;

[[noreturn]] void failOutOfMemory()
{
    throw Failure(QStringLiteral("Out of memory"));
}

std::int64_t decodedBytes(std::int64_t width, std::int64_t height)
{
    // Dividing the limit, rather than multiplying the sizes, keeps huge values from overflowing;
    // the width test also prevents a division by zero.
    if (width < 0 || height < 0 || (width > 0 && height > kPictureMemoryBytes / 4 / width)) failOutOfMemory();
    return width * height * 4;
}

} // namespace

DecodeBudget::DecodeBudget(Owner owner) : owner_(owner)
{
    // A budget opened inside another stays inactive, so claims made under it still go to the outer
    // one.
    if (!active) active = this;
}

DecodeBudget::~DecodeBudget()
{
    if (active == this) active = nullptr;
}

std::int64_t DecodeBudget::remaining()
{
    if (active && active->owner_ == Owner::User) return PictureMemory::free();
    return kPictureMemoryBytes - (active ? active->used_ : 0);
}

PictureMemory DecodeBudget::keep()
{
    used_ = 0;
    return std::move(claimed_);
}

// Whether `bytes` fit in what is left, waiting where a user's picture may.
bool fitsDecode(std::int64_t bytes)
{
    if (active && active->owner_ == DecodeBudget::Owner::User) return PictureMemory::fits(bytes);
    return bytes >= 0 && bytes <= DecodeBudget::remaining();
}

void claimDecodedBytes(std::int64_t bytes)
{
    if (active && active->owner_ == DecodeBudget::Owner::User) {
        if (!active->claimed_.take(bytes)) failOutOfMemory();
        return;
    }
    if (!fitsDecode(bytes)) failOutOfMemory();
    if (active) active->used_ += bytes;
}

PictureMemory claimWorkingBytes(std::int64_t bytes)
{
    PictureMemory working;
    if (active && active->owner_ == DecodeBudget::Owner::User) {
        if (!working.take(bytes)) failOutOfMemory();
    } else if (!fitsDecode(bytes)) {
        // Without a User budget the bytes are only checked against what is left: nothing is added
        // to used_.
        failOutOfMemory();
    }
    return working;
}

void checkDecodedSize(std::int64_t width, std::int64_t height)
{
    if (!fitsDecode(decodedBytes(width, height))) failOutOfMemory();
}

void claimDecodedSize(std::int64_t width, std::int64_t height)
{
    claimDecodedBytes(decodedBytes(width, height));
}

bool isOutOfMemory(const Failure& failure)
{
    return failure.message() == QStringLiteral("Out of memory");
}
