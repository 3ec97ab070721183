// The shared reader of users' files: what it reads or maps, where it stops, and a mapped file cut
// short under it.
#include "platform/system/regular_file.h"
#include "tests/failure_message.h"
#include "tests/qt_print.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr qint64 kLimit = qint64(64) << 20;

QByteArray pattern(qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char('a' + i % 23);
    return bytes;
}

QString written(const QTemporaryDir& folder, const char* name, const QByteArray& bytes)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
    return path;
}

TEST(FileBytes, SmallFilesAreReadLargeOnesMapped)
{
    QTemporaryDir folder;
    const struct {
        const char* name;
        qint64 size;
        bool mapped;
    } cases[] = {{"vacio", 0, false}, {"corto", 1000, false}, {"largo", qint64(3) << 20, true}};
    for (const auto& c : cases) {
        const QByteArray bytes = pattern(c.size);
        const FileBytes file(written(folder, c.name, bytes), c.name, kLimit, "too large");
        EXPECT_EQ(file.bytes(), bytes) << c.name;
        EXPECT_EQ(file.mapped(), c.mapped) << c.name;
        EXPECT_EQ(failureOf([&] { file.checkIntact(); }), "") << c.name;
    }
}

TEST(FileBytes, ReadsBeyondTheClaimedSizeButNotPastTheLimit)
{
    EXPECT_TRUE(FileBytes("/proc/self/status", "status", kLimit, "too large").bytes().startsWith("Name:"));
    const struct {
        const char* path;
        qint64 limit;
        QString message;
    } cases[] = {
        {"/proc/self/maps", 16, "too large"},            // claims no size, holds more than the limit
        {"/proc/self/mem", kLimit, "Stream read error"}, // the first page of memory is never mapped
        {"/nonexistent/nota", kLimit, "Cannot open file C:\\nota"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(failureOf([&] { FileBytes(c.path, "C:\\nota", c.limit, "too large"); }), c.message)
            << c.path;

    QTemporaryDir folder;
    const QString big = written(folder, "grande", {});
    ASSERT_TRUE(QFile::resize(big, kLimit + 1)); // sparse: takes no disk
    EXPECT_EQ(failureOf([&] { FileBytes(big, "grande", kLimit, "too large"); }), "too large");
}

// Cut to two of its four mebibytes while mapped: the rest reads as zeros instead of killing the
// process, and the bytes are known to be no longer the file's.
TEST(FileBytes, AMappedFileCutShortReadsAsZerosAndSaysSo)
{
    QTemporaryDir folder;
    const qint64 size = qint64(4) << 20, kept = qint64(2) << 20;
    const QString path = written(folder, "foto.bmp", pattern(size));
    const FileBytes file(path, "foto.bmp", kLimit, "too large");
    ASSERT_TRUE(file.mapped());
    ASSERT_TRUE(QFile::resize(path, kept));

    const QByteArray& bytes = file.bytes();
    EXPECT_EQ(bytes.first(kept), pattern(kept));
    EXPECT_EQ(bytes.count('\0'), size - kept);
    EXPECT_EQ(failureOf([&] { file.checkIntact(); }), "Stream read error");
}

// The guard takes only faults in the mappings it guards; any other still ends the process (by the
// signal, or through a sanitizer's handler, which was there first).
TEST(FileBytes, OtherBusErrorsStillEndTheProcess)
{
    QTemporaryDir folder;
    const QString path = written(folder, "otro", pattern(qint64(2) << 20));
    const FileBytes guarded(path, "otro", kLimit, "too large");
    ASSERT_TRUE(guarded.mapped());
    EXPECT_DEATH(
        {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) _exit(1);
            const char* unguarded = static_cast<const char*>(
                mmap(nullptr, size_t(file.size()), PROT_READ, MAP_PRIVATE, file.handle(), 0));
            QFile::resize(path, 0);
            _exit(unguarded[qint64(1) << 20]);
        },
        "");
}

} // namespace
