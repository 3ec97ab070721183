#pragma once

#include <cstdint>

// Pictures larger than this once decoded are refused before anything large is allocated.
inline constexpr std::int64_t kMaxDecodedBytes = std::int64_t(512) << 20;

// Fails with "Out of memory" when a picture of the declared size would need more than
// kMaxDecodedBytes decoded, at 4 bytes a pixel. Sizes come from files: any values may arrive.
void checkDecodedSize(std::int64_t width, std::int64_t height);
