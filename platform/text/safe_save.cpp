// Saving a file's bytes so that no failure loses the old ones and the file stays the same file.
#include "platform/text/safe_save.h"

#include "platform/system/disk_names.h"
#include "platform/system/unfinished_work.h"

#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/file.h>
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

// Our files beside the saved one are named ".NAME.TAG-PID-RANDOM": hidden, as the shell's lists
// leave out names that start with a dot; the saved file's name, cut at a character to leave room,
// says whose they are; the saver's process id tells whether that save may still go on. "nuevo" is a
// file being made, "copia" a whole copy of the old bytes.
constexpr char kMaking[] = "nuevo";
constexpr char kCopy[] = "copia";

QByteArray namePrefix(const Place& place, const char* tag)
{
    qsizetype kept = std::min<qsizetype>(place.name.size(), 200);
    while (kept < place.name.size() && (place.name[kept] & 0xC0) == 0x80)
        --kept;
    return '.' + place.name.first(kept) + '.' + tag + '-';
}

// Under a name no entry has, so it never takes the place of one of the user's files.
QByteArray freshName(const Place& place, const char* tag)
{
    return place.folder + '/' + namePrefix(place, tag) + QByteArray::number(getpid()) + '-' +
           QByteArray::number(QRandomGenerator::global()->generate(), 36);
}

// The process id in what follows the prefix of one of our names ("PID-RANDOM"), or 0.
pid_t saverIn(QByteArrayView rest)
{
    const qsizetype dash = rest.indexOf('-');
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + std::max<qsizetype>(dash, 0), pid);
    const QByteArrayView random = rest.sliced(dash + 1);
    const bool wellFormed = dash > 0 && error == std::errc() && end == rest.data() + dash &&
                            !random.isEmpty() && std::all_of(random.begin(), random.end(), [](char c) {
                                return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z');
                            });
    return wellFormed ? pid : 0;
}

// A file of ours beside the saved one, held locked while it lives. Where the file system allows,
// it has no name until it is whole (O_TMPFILE), so a save killed before then leaves nothing; on
// other file systems it is made under a name of ours from the start, which a later save clears.
// Removed when it goes, unless it was moved over the saved file or kept.
class Beside {
public:
    static std::optional<Beside> create(const Place& place, mode_t mode)
    {
        int fd = open(place.folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
        QByteArray path;
        if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR)) {
            for (int attempt = 0; attempt < 100; ++attempt) {
                path = freshName(place, kMaking);
                fd = open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
                if (fd >= 0 || errno != EEXIST) break;
            }
        }
        if (fd < 0) return std::nullopt;
        // No one else takes the lock: a save clearing leftovers leaves alone a file whose saver lives.
        flock(fd, LOCK_EX | LOCK_NB);
        return Beside(Descriptor(fd), path);
    }
    Beside(Beside&&) = default;
    Beside& operator=(Beside&&) = delete;
    ~Beside()
    {
        if (!path_.isEmpty()) unlink(path_.constData());
    }

    int get() const { return file_.get(); }

    // Gives it the name `to`, replacing whatever has that name. A file with no name yet is linked
    // there at once when the name is free, else under a name of ours first and renamed.
    bool moveTo(const Place& place, const QByteArray& to)
    {
        if (path_.isEmpty()) {
            const QByteArray self = "/proc/self/fd/" + QByteArray::number(file_.get());
            QByteArray name = to;
            for (int attempt = 0; path_.isEmpty(); ++attempt, name = freshName(place, kMaking)) {
                if (linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0)
                    path_ = name;
                else if (errno != EEXIST || attempt == 100)
                    return false;
            }
            if (path_ == to) return true;
        }
        if (rename(path_.constData(), to.constData()) != 0) return false;
        path_ = to;
        return true;
    }

    // Stays on disk when this goes.
    void keep() { path_.clear(); }

private:
    Beside(Descriptor file, QByteArray path) : file_(std::move(file)), path_(std::move(path)) {}

    Descriptor file_;
    QByteArray path_; // the name it has, while it is ours to remove
};

ssize_t readAt(int fd, char* data, size_t size, off_t offset)
{
    for (;;) {
        const ssize_t read = pread(fd, data, size, offset);
        if (read >= 0 || errno != EINTR) return read;
    }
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

constexpr qsizetype kPiece = qsizetype(1) << 20;

// Makes the bytes of one file those of another, through a piece at a time whatever its size.
bool copyBytes(int from, int to)
{
    QByteArray piece(kPiece, Qt::Uninitialized);
    for (off_t offset = 0;;) {
        const ssize_t read = readAt(from, piece.data(), size_t(kPiece), offset);
        if (read < 0) return false;
        if (read == 0) return ftruncate(to, offset) == 0;
        if (!writeAt(to, piece.constData(), read, offset)) return false;
        offset += read;
    }
}

// Whether two files of one size hold the same bytes.
bool sameBytes(int one, int other)
{
    QByteArray pieces(2 * kPiece, Qt::Uninitialized);
    for (off_t offset = 0;;) {
        const ssize_t read = readAt(one, pieces.data(), size_t(kPiece), offset);
        if (read <= 0) return read == 0;
        if (readAt(other, pieces.data() + kPiece, size_t(read), offset) != read ||
            std::memcmp(pieces.constData(), pieces.constData() + kPiece, size_t(read)) != 0)
            return false;
        offset += read;
    }
}

// Whether the saved file holds exactly the bytes of one of our copies.
bool holdsCopy(const Place& place, int copy, const struct stat& copyStatus)
{
    const Descriptor saved(open(place.path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat status {};
    return saved && fstat(saved.get(), &status) == 0 && S_ISREG(status.st_mode) &&
           status.st_size == copyStatus.st_size && sameBytes(copy, saved.get());
}

// Whether a file of ours is one no save goes on with: its saver's process has ended and no one
// holds the lock every saver takes. The lock alone tells a saver on another machine or in another
// process namespace sharing the folder; the process alone covers a saver's first moment, before
// a named file is locked. Our own id names a save of ours only while its lock is held (this
// process saves one file at a time), and otherwise an earlier process that had the same id.
bool abandoned(QByteArrayView rest, int file)
{
    const pid_t saver = saverIn(rest);
    if (saver <= 0 || (saver != getpid() && (kill(saver, 0) == 0 || errno != ESRCH))) return false;
    return flock(file, LOCK_SH | LOCK_NB) == 0 || errno != EWOULDBLOCK;
}

struct FolderCloser {
    void operator()(DIR* folder) const { closedir(folder); }
};

// Removes what saves of this file that were killed left beside it: files being made, always, and
// copies of the old bytes once the file holds those bytes again. A copy that differs from the file
// stays, as the save was killed while the file was rewritten in place: it may be the only whole
// old text. Only regular files of ours with no other link are looked at.
void clearLeftovers(const Place& place)
{
    const std::unique_ptr<DIR, FolderCloser> folder(opendir(place.folder.constData()));
    if (!folder) return;
    const int at = dirfd(folder.get());
    const QByteArray making = namePrefix(place, kMaking);
    const QByteArray copy = namePrefix(place, kCopy);
    while (const dirent* entry = readdir(folder.get())) {
        const QByteArrayView name(entry->d_name);
        const bool isCopy = name.startsWith(copy);
        if (!isCopy && !name.startsWith(making)) continue;
        struct stat status {};
        struct stat opened {};
        if (fstatat(at, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode) ||
            status.st_uid != geteuid() || status.st_nlink != 1)
            continue;
        const Descriptor file(
            openat(at, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (!file || fstat(file.get(), &opened) != 0 || opened.st_ino != status.st_ino ||
            opened.st_dev != status.st_dev ||
            !abandoned(name.sliced((isCopy ? copy : making).size()), file.get()) ||
            (isCopy && !holdsCopy(place, file.get(), opened)))
            continue;
        unlinkat(at, entry->d_name, 0);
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

// The bytes in a new file, moved over the old one once they are on disk. Nothing when the new
// file cannot be given the old one's owner and group.
std::optional<SaveOutcome> replaceByRename(const Place& place, const std::optional<struct stat>& old,
                                           const QByteArray& bytes)
{
    std::optional<Beside> fresh = Beside::create(place, old ? 0600 : 0666);
    if (!fresh) return SaveOutcome::NotCreated;
    const int fd = fresh->get();
    if (old && !takesOwner(fd, *old)) return std::nullopt;
    if (!writeAt(fd, bytes.constData(), bytes.size(), 0) || !finished(fd, old) ||
        !fresh->moveTo(place, place.path))
        return SaveOutcome::NotWritten;
    fresh->keep();
    return folderSynced(place) ? SaveOutcome::Saved : SaveOutcome::NotWritten;
}

// The file itself rewritten, so its other links, its owner and its group stay. Its old bytes are
// on disk beside it first, to be put back when the write fails; when even that fails, they stay.
SaveOutcome writeInPlace(const Place& place, const struct stat& old, const QByteArray& bytes)
{
    const Descriptor file(open(place.path.constData(), O_RDWR | O_CLOEXEC));
    std::optional<Beside> copy = file ? Beside::create(place, 0600) : std::nullopt;
    if (!copy) return SaveOutcome::NotCreated;
    if (!copyBytes(file.get(), copy->get()) || !synced(copy->get()) ||
        !copy->moveTo(place, freshName(place, kCopy)) || !folderSynced(place))
        return SaveOutcome::NotWritten;
    // Over the old bytes first and cut to length after, so a full disk still has their room.
    const bool written = writeAt(file.get(), bytes.constData(), bytes.size(), 0) &&
                         ftruncate(file.get(), bytes.size()) == 0 && finished(file.get(), old);
    if (!written && !(copyBytes(copy->get(), file.get()) && finished(file.get(), old))) copy->keep();
    return written ? SaveOutcome::Saved : SaveOutcome::NotWritten;
}

} // namespace

SaveOutcome saveFile(const QString& path, const QByteArray& bytes)
{
    const UnfinishedWork saving;
    // One at a time, so that no save of ours is in its first moment while another clears.
    static std::mutex oneAtATime;
    const std::lock_guard ours(oneAtATime);
    const QByteArray given = nameOnDisk(path);
    if (given.contains('\0')) return SaveOutcome::NotCreated;
    struct stat old {};
    if (stat(given.constData(), &old) != 0) {
        const Place place = placeOf(given);
        clearLeftovers(place);
        return *replaceByRename(place, std::nullopt, bytes);
    }
    // What is saved is the file a symbolic link leads to; a read-only file is not replaced.
    const std::unique_ptr<char, decltype(&free)> resolved(realpath(given.constData(), nullptr), &free);
    if (!resolved || access(resolved.get(), W_OK) != 0) return SaveOutcome::NotCreated;
    const Place place = placeOf(QByteArray(resolved.get()));
    clearLeftovers(place);
    if (old.st_nlink == 1) {
        if (const std::optional<SaveOutcome> outcome = replaceByRename(place, old, bytes)) return *outcome;
    }
    return writeInPlace(place, old, bytes);
}
