#include "platform/graphics/decode_limits.h"

#include "platform/app/failure.h"

void checkDecodedSize(std::int64_t width, std::int64_t height)
{
    if (width < 0 || height < 0 || (width > 0 && height > kMaxDecodedBytes / 4 / width))
        throw Failure(QStringLiteral("Out of memory"));
}
