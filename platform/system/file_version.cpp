#include "platform/system/file_version.h"

#include <algorithm>
#include <sys/stat.h>
#include <time.h>

namespace {

// The coarsest step in which a file system stamps its times.
constexpr std::int64_t kCoarsestStamp = std::int64_t(2'000'000'000);

std::int64_t nanoseconds(const timespec& time)
{
    return std::int64_t(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

} // namespace

std::optional<FileVersion> FileVersion::of(int descriptor)
{
    struct stat status {};
    if (fstat(descriptor, &status) != 0) return std::nullopt;
    return FileVersion{status.st_dev, status.st_ino, status.st_size, nanoseconds(status.st_mtim),
                       nanoseconds(status.st_ctim)};
}

std::optional<FileVersion> FileVersion::settledOf(int descriptor)
{
    // Read before the times: a change stamped after this moment is stamped later than it, less a step.
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const std::optional<FileVersion> version = of(descriptor);
    if (!version || version->changed == 0) return std::nullopt;
    const std::int64_t last = std::max(version->modified, version->changed);
    if (last >= nanoseconds(now) - kCoarsestStamp) return std::nullopt;
    return version;
}
