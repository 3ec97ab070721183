#include "platform/graphics/decoded_image.h"

#include <cstdlib>
#include <sys/mman.h>

namespace {

constexpr qsizetype kHugePageBytes = qsizetype(2) << 20;

void freeBuffer(void* buffer)
{
    std::free(buffer);
}

} // namespace

QImage allocateDecodedImage(int width, int height, QImage::Format format)
{
    const qsizetype bytesPerLine = qsizetype(width) * 4;
    const qsizetype bytes = bytesPerLine * height;
    if (bytes < 4 * kHugePageBytes) return QImage(width, height, format);
    const qsizetype rounded = (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
    void* buffer = std::aligned_alloc(kHugePageBytes, rounded);
    if (!buffer) return {};
    madvise(buffer, rounded, MADV_HUGEPAGE);
    QImage image(static_cast<uchar*>(buffer), width, height, bytesPerLine, format, freeBuffer, buffer);
    // Qt hands the buffer back only from an image it could make: a row too wide for it makes none.
    if (image.isNull()) freeBuffer(buffer);
    return image;
}
