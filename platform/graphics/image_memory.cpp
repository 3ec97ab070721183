/*
 * Allocates RGB32 images, leaving those under 2 MiB to QImage and giving larger ones aligned
 * memory, which the image frees through its cleanup function.
 */
#include "platform/graphics/image_memory.h"

#include <cstdlib>
#include <sys/mman.h>

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

} // namespace

QImage newRgb32Image(int width, int height)
{
    const qsizetype bytesPerLine = qsizetype(width) * 4;
    const std::size_t size = std::size_t(bytesPerLine) * std::size_t(height);
    if (size < kHugePage) return QImage(width, height, QImage::Format_RGB32);
    // Rounded up to whole huge pages, as aligned_alloc expects a multiple of the alignment:
    // 4,000,000 bytes become 4,194,304.
    const std::size_t whole = (size + kHugePage - 1) / kHugePage * kHugePage;
    void* data = std::aligned_alloc(kHugePage, whole);
    if (!data) return {};
    madvise(data, whole, MADV_HUGEPAGE); // a hint: without it the image is as good, only slower to fill
    return QImage(
        static_cast<uchar*>(data), width, height, bytesPerLine, QImage::Format_RGB32,
        [](void* memory) { std::free(memory); }, data);
}
