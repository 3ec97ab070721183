/*
 * Counts one picture's decoded bytes per thread against a fixed limit. The outermost DecodeBudget
 * becomes the thread's active one, claims add to it, and nested budgets leave it alone. With none
 * active, a claim is measured against the full limit and not counted.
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
    // Dividing the limit keeps the product from overflowing: a width of 65536 allows a height up
    // to 1792.
    if (width < 0 || height < 0 || (width > 0 && height > kPictureBudgetBytes / 4 / width)) failOutOfMemory();
    return width * height * 4;
}

} // namespace

DecodeBudget::DecodeBudget()
{
    if (!active) active = this;
}

DecodeBudget::~DecodeBudget()
{
    if (active == this) active = nullptr;
}

std::int64_t DecodeBudget::remaining()
{
    return kPictureBudgetBytes - (active ? active->used_ : 0);
}

void claimDecodedBytes(std::int64_t bytes)
{
    if (bytes < 0 || bytes > DecodeBudget::remaining()) failOutOfMemory();
    if (active) active->used_ += bytes;
}

void checkDecodedSize(std::int64_t width, std::int64_t height)
{
    if (decodedBytes(width, height) > DecodeBudget::remaining()) failOutOfMemory();
}

void claimDecodedSize(std::int64_t width, std::int64_t height)
{
    claimDecodedBytes(decodedBytes(width, height));
}

bool isOutOfMemory(const Failure& failure)
{
    return failure.message() == QStringLiteral("Out of memory");
}
