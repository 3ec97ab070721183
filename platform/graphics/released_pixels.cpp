#include "platform/graphics/released_pixels.h"

#include "platform/system/disk_names.h"
#include "platform/system/drives.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/mman.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr std::size_t kPieceBytes = std::size_t(64) << 20;

// A file that can never be given a name, on a disk: in the shell's own folder, else in the system's
// folder for temporary files kept on disk (the shell's may be held in memory, as on a tmpfs); -1
// where neither will do, for in memory the pixels would take as much as before.
int unnamedFileOnDisk()
{
    for (const QByteArray& folder : {nameOnDisk(orvikHome()), QByteArray("/var/tmp")}) {
        if (folder.isEmpty()) continue;
        const int file = open(folder.constData(), O_TMPFILE | O_RDWR | O_EXCL | O_CLOEXEC, 0600);
        if (file < 0) continue;
        struct statfs place {};
        if (fstatfs(file, &place) == 0 && place.f_type != TMPFS_MAGIC && place.f_type != RAMFS_MAGIC)
            return file;
        close(file);
    }
    return -1;
}

// Moves all `length` bytes between memory and the file's start, piece by piece; false when any
// part fails.
template <typename Transfer> bool transferWhole(Transfer transfer, uchar* at, std::size_t length)
{
    for (std::size_t done = 0; done < length;) {
        const ssize_t moved = transfer(at + done, std::min(length - done, kPieceBytes), off_t(done));
        if (moved < 0 && errno == EINTR) continue;
        if (moved <= 0) return false;
        done += std::size_t(moved);
    }
    return true;
}

} // namespace

std::optional<ReleasedPixels> ReleasedPixels::release(const QImage& image)
{
    if (image.isNull()) return std::nullopt;
    // Whole pages only: the bytes that share a page with others stay.
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<std::uintptr_t>(image.constBits());
    const std::uintptr_t first = (begin + page - 1) / page * page;
    const std::uintptr_t end = (begin + std::uintptr_t(image.sizeInBytes())) / page * page;
    if (end <= first) return std::nullopt;
    const int file = unnamedFileOnDisk();
    if (file < 0) return std::nullopt;
    auto* start = reinterpret_cast<uchar*>(first);
    const std::size_t length = end - first;
    const auto write = [file](const uchar* at, std::size_t bytes, off_t offset) {
        return pwrite(file, at, bytes, offset);
    };
    // Given back only once all is written: the pages then read as zeros until read back.
    if (!transferWhole(write, start, length) || madvise(start, length, MADV_DONTNEED) != 0) {
        close(file);
        return std::nullopt;
    }
    return ReleasedPixels(start, length, file);
}

ReleasedPixels::ReleasedPixels(ReleasedPixels&& other) noexcept
    : start_(other.start_), length_(other.length_), file_(std::exchange(other.file_, -1))
{
}

ReleasedPixels::~ReleasedPixels()
{
    if (file_ >= 0) close(file_);
}

bool ReleasedPixels::restore()
{
    const auto read = [this](uchar* at, std::size_t bytes, off_t offset) {
        return pread(file_, at, bytes, offset);
    };
    return transferWhole(read, start_, length_);
}
