#include "platform/system/regular_file.h"

#include "platform/app/failure.h"
#include "platform/system/disk_names.h"
#include "platform/system/mapping_guard.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Smaller files are read: a copy of them costs little, and they need no mapping to guard.
constexpr qint64 kMapFromBytes = qint64(1) << 20;
constexpr qint64 kPieceBytes = qint64(1) << 20;

[[noreturn]] void failRead()
{
    throw Failure(u"Stream read error"_s);
}

// Up to limit + 1 bytes from the start: the size the file claims in one read when it tells the
// truth, then in growing pieces. Nothing when a read fails.
std::optional<QByteArray> readUpTo(QFile& file, qint64 limit)
{
    QByteArray bytes(std::min(file.size(), limit) + 1, Qt::Uninitialized);
    qint64 held = 0;
    while (held <= limit) {
        if (held == bytes.size()) bytes.resize(std::min(limit + 1, held + std::max(held, kPieceBytes)));
        const qint64 got = file.read(bytes.data() + held, bytes.size() - held);
        if (got < 0) return std::nullopt;
        if (got == 0) break;
        held += got;
    }
    bytes.truncate(held);
    return bytes;
}

} // namespace

int openRegularDescriptor(const QByteArray& pathOnDisk, LeasedFile leased)
{
    if (pathOnDisk.isEmpty()) {
        errno = ENOENT;
        return -1;
    }
    int descriptor = open(pathOnDisk.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // A non-blocking open of a leased file fails so; the blocking one waits for the holder.
    if (descriptor < 0 && errno == EWOULDBLOCK && leased == LeasedFile::WaitForHolder)
        descriptor = open(pathOnDisk.constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return -1;
    // Once it is known to be a regular file, reading may wait for the disk as usual.
    struct stat status {};
    if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
        fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK) == 0)
        return descriptor;
    const int error = S_ISREG(status.st_mode) ? errno : ENXIO;
    close(descriptor);
    errno = error;
    return -1;
}

bool openRegularFile(const QString& linuxPath, QFile& file)
{
    const int descriptor = openRegularDescriptor(nameOnDisk(linuxPath), LeasedFile::Refuse);
    if (descriptor < 0) return false;
    if (file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) return true;
    close(descriptor);
    return false;
}

FileBytes::FileBytes(const QString& linuxPath, const QString& shownName, qint64 limit,
                     const QString& tooLarge)
{
    QFile file;
    if (!openRegularFile(linuxPath, file)) throw Failure(u"Cannot open file %1"_s.arg(shownName));
    take(file, limit, tooLarge);
}

FileBytes::FileBytes(QFile& file, qint64 limit, const QString& tooLarge)
{
    take(file, limit, tooLarge);
}

void FileBytes::take(QFile& file, qint64 limit, const QString& tooLarge)
{
    const qint64 claimed = file.size();
    if (claimed > limit) throw Failure(tooLarge);
    if (claimed >= kMapFromBytes && map(file.handle(), claimed)) return;
    const std::optional<QByteArray> read = readUpTo(file, limit);
    if (!read) failRead();
    if (read->size() > limit) throw Failure(tooLarge);
    bytes_ = *read;
}

FileBytes::~FileBytes()
{
    if (!mapping_) return;
    // Unguarded first: once unmapped, the addresses may be handed to someone else.
    guard_.reset();
    munmap(mapping_, mappedBytes_);
}

void FileBytes::checkIntact() const
{
    if (guard_ && guard_->lost()) failRead();
}

// Mapped at the size the file has now, so one that grows meanwhile is read no further. Pages come
// in as they are read: a decoder that stops at a damaged header reads no more of a huge file.
bool FileBytes::map(int descriptor, qint64 size)
{
    void* at = mmap(nullptr, std::size_t(size), PROT_READ, MAP_PRIVATE, descriptor, 0);
    if (at == MAP_FAILED) return false;
    auto guard = std::make_unique<MappingGuard>(at, std::size_t(size));
    if (!guard->active()) {
        munmap(at, std::size_t(size));
        return false;
    }
    mapping_ = at;
    mappedBytes_ = std::size_t(size);
    guard_ = std::move(guard);
    bytes_ = QByteArray::fromRawData(static_cast<const char*>(at), size);
    return true;
}
