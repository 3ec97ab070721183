#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

class MappingGuard;
class QFile;

// A file another process holds under a lease: refused at once, or opened once the holder lets go of
// it (at most the kernel's lease-break time, 45 s by default), as any program's open would.
enum class LeasedFile { Refuse, WaitForHolder };

// The descriptor, for reading and closed on exec, of what a path (as the disk spells it) names when
// that is a regular file; -1 otherwise, with errno set by the open, or ENXIO for anything that is
// not a regular file. The open does not wait for a FIFO's writer (only the waiting open of a leased
// file could, were a FIFO put in its place meanwhile), and the type is checked on what was opened,
// so a FIFO, device, socket or folder is refused whatever its name and wherever a link points.
int openRegularDescriptor(const QByteArray& pathOnDisk, LeasedFile leased);

// Opens `file` for reading on what the path names when that is a regular file; false, `file` left
// closed, for anything else (see openRegularDescriptor; a leased file is refused).
bool openRegularFile(const QString& linuxPath, QFile& file);

// The bytes of a user's regular file, at most a limit of them, held while this lives: read into
// memory when small, mapped read-only when large, so a large picture costs no copy. Reading goes by
// pieces, not by the size the file claims (files under /proc claim none, a file may grow meanwhile),
// and stops just past the limit.
class FileBytes {
public:
    // Fails with "Cannot open file %s" (`shownName`) when the path names no regular file or it
    // cannot be opened, with `tooLarge` when it holds more than `limit` bytes, and with "Stream read
    // error" when reading fails.
    FileBytes(const QString& linuxPath, const QString& shownName, qint64 limit, const QString& tooLarge);
    // The bytes of a regular file already opened for reading, from its start.
    FileBytes(QFile& file, qint64 limit, const QString& tooLarge);
    ~FileBytes();
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    // Raw data over the mapping when mapped: copies of it must not outlive this.
    const QByteArray& bytes() const { return bytes_; }
    bool mapped() const { return mapping_ != nullptr; }

    // Fails with "Stream read error" once the bytes are no longer the file's: it was cut short, or
    // its device failed, while mapped. Whatever was made of them since must be thrown away.
    void checkIntact() const;

private:
    void take(QFile& file, qint64 limit, const QString& tooLarge);
    bool map(int descriptor, qint64 size);

    QByteArray bytes_;
    void* mapping_ = nullptr;
    std::size_t mappedBytes_ = 0;
    std::unique_ptr<MappingGuard> guard_;
};
