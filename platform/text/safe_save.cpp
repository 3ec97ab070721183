// Saving a file's bytes so that no failure loses the old ones and the file stays the same file.
#include "platform/text/safe_save.h"

#include "platform/system/disk_names.h"

#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// An open file descriptor, closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&&) = delete;
    ~Descriptor()
    {
        if (fd_ >= 0) close(fd_);
    }

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }

private:
    int fd_;
};

struct Place {
    QByteArray path;
    QByteArray folder;
    QByteArray name;
};

Place placeOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return {path, slash < 0 ? QByteArray(".") : path.first(std::max<qsizetype>(slash, 1)),
            path.sliced(slash + 1)};
}

// A file of ours beside the saved one.
struct Beside {
    Descriptor file;
    QByteArray path;
};

// Made under a name no entry has, so it never takes the place of one of the user's files, and
// hidden, as the shell's lists leave out names that start with a dot. The saved file's name, cut at
// a character to leave room, says whose it is.
std::optional<Beside> createBeside(const Place& place, const char* tag, mode_t mode)
{
    qsizetype kept = std::min<qsizetype>(place.name.size(), 200);
    while (kept < place.name.size() && (place.name[kept] & 0xC0) == 0x80)
        --kept;
    const QByteArray stem = place.folder + "/." + place.name.first(kept) + '.' + tag + '-';
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray path = stem + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        const int fd = open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) return Beside{Descriptor(fd), path};
        if (errno != EEXIST) break;
    }
    return std::nullopt;
}

// Every byte, or false; a short write is tried again, so a failure shows as the error it is.
bool writeAt(int fd, const char* data, qint64 size, off_t offset)
{
    while (size > 0) {
        const ssize_t written = pwrite(fd, data, size_t(size), offset);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        size -= written;
        offset += written;
    }
    return true;
}

// Makes the bytes of one file those of another, through a piece at a time whatever its size.
bool copyBytes(int from, int to)
{
    constexpr qsizetype kPiece = qsizetype(1) << 20;
    QByteArray piece(kPiece, Qt::Uninitialized);
    for (off_t offset = 0;;) {
        const ssize_t read = pread(from, piece.data(), size_t(kPiece), offset);
        if (read < 0 && errno == EINTR) continue;
        if (read < 0) return false;
        if (read == 0) return ftruncate(to, offset) == 0;
        if (!writeAt(to, piece.constData(), read, offset)) return false;
        offset += read;
    }
}

// On disk, where the file system can sync at all.
bool synced(int fd)
{
    return fsync(fd) == 0 || errno == EINVAL || errno == EOPNOTSUPP;
}

// A new or renamed entry is on disk once its folder is. A folder we may not read cannot be synced.
bool folderSynced(const Place& place)
{
    const Descriptor folder(open(place.folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return !folder || synced(folder.get());
}

// Before any byte is written, to know whether a rename can keep the file's owner and group.
bool takesOwner(int fd, const struct stat& old)
{
    struct stat now {};
    if (fstat(fd, &now) != 0) return false;
    return (now.st_uid == old.st_uid && now.st_gid == old.st_gid) || fchown(fd, old.st_uid, old.st_gid) == 0;
}

// The old mode once the bytes are written, where the system allows (a write or a change of owner
// clears the set-user and set-group bits), then everything on disk.
bool finished(int fd, const std::optional<struct stat>& old)
{
    struct stat now {};
    if (old && fstat(fd, &now) == 0 && (now.st_mode & 07777) != (old->st_mode & 07777))
        fchmod(fd, old->st_mode & 07777);
    return synced(fd);
}

// The bytes in a new file, renamed over the old one once they are on disk. Nothing when the new
// file cannot be given the old one's owner and group.
std::optional<SaveOutcome> replaceByRename(const Place& place, const std::optional<struct stat>& old,
                                           const QByteArray& bytes)
{
    const std::optional<Beside> fresh = createBeside(place, "nuevo", old ? 0600 : 0666);
    if (!fresh) return SaveOutcome::NotCreated;
    const int fd = fresh->file.get();
    if (old && !takesOwner(fd, *old)) {
        unlink(fresh->path.constData());
        return std::nullopt;
    }
    if (!writeAt(fd, bytes.constData(), bytes.size(), 0) || !finished(fd, old) ||
        rename(fresh->path.constData(), place.path.constData()) != 0) {
        unlink(fresh->path.constData());
        return SaveOutcome::NotWritten;
    }
    return folderSynced(place) ? SaveOutcome::Saved : SaveOutcome::NotWritten;
}

// The file itself rewritten, so its other links, its owner and its group stay. Its old bytes are on
// disk beside it first, to be put back when the write fails; when even that fails, they stay there.
SaveOutcome writeInPlace(const Place& place, const struct stat& old, const QByteArray& bytes)
{
    const Descriptor file(open(place.path.constData(), O_RDWR | O_CLOEXEC));
    const std::optional<Beside> copy = file ? createBeside(place, "copia", 0600) : std::nullopt;
    if (!copy) return SaveOutcome::NotCreated;
    if (!copyBytes(file.get(), copy->file.get()) || !synced(copy->file.get()) || !folderSynced(place)) {
        unlink(copy->path.constData());
        return SaveOutcome::NotWritten;
    }
    // Over the old bytes first and cut to length after, so a full disk still has their room.
    const bool written = writeAt(file.get(), bytes.constData(), bytes.size(), 0) &&
                         ftruncate(file.get(), bytes.size()) == 0 && finished(file.get(), old);
    if (written || (copyBytes(copy->file.get(), file.get()) && finished(file.get(), old)))
        unlink(copy->path.constData());
    return written ? SaveOutcome::Saved : SaveOutcome::NotWritten;
}

} // namespace

SaveOutcome saveFile(const QString& path, const QByteArray& bytes)
{
    const QByteArray given = nameOnDisk(path);
    if (given.contains('\0')) return SaveOutcome::NotCreated;
    struct stat old {};
    if (stat(given.constData(), &old) != 0) return *replaceByRename(placeOf(given), std::nullopt, bytes);
    // What is saved is the file a symbolic link leads to; a read-only file is not replaced.
    const std::unique_ptr<char, decltype(&free)> resolved(realpath(given.constData(), nullptr), &free);
    if (!resolved || access(resolved.get(), W_OK) != 0) return SaveOutcome::NotCreated;
    const QByteArray real(resolved.get());
    const Place place = placeOf(real);
    if (old.st_nlink == 1) {
        if (const std::optional<SaveOutcome> outcome = replaceByRename(place, old, bytes)) return *outcome;
    }
    return writeInPlace(place, old, bytes);
}
