#pragma once

#include <QImage>
#include <cstdint>
#include <optional>

// The pixels of an image put out of memory for a while: written to an unnamed file of the shell's
// own on a disk (never on a file system held in memory), their memory given back to the system, and
// read back into the very place they left. Meanwhile the image reads as blank: it must not be shown.
// The file has no name at any time, so nothing is ever left of it on the disk.
class ReleasedPixels {
public:
    // Releases the pixels of an image that nothing else holds. None, the image untouched, where
    // they cannot all be written first: no such place for the file, no room on its disk, or an image
    // too small to give a page back.
    static std::optional<ReleasedPixels> release(const QImage& image);

    ReleasedPixels(ReleasedPixels&& other) noexcept;
    ReleasedPixels& operator=(ReleasedPixels&&) = delete;
    ~ReleasedPixels();

    // The memory given back.
    std::int64_t bytes() const { return std::int64_t(length_); }
    // Reads the pixels back into their place; false when the file could not be read back whole.
    bool restore();

private:
    ReleasedPixels(uchar* start, std::size_t length, int file) : start_(start), length_(length), file_(file)
    {
    }

    uchar* start_;
    std::size_t length_;
    int file_;
};
