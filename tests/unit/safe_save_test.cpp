// Saves killed at any moment, on the kinds of file system a user's files live on, with and without
// files made unnamed: the file holds its old or its new bytes, and what a killed save left is gone
// by the next save, but for a copy that may be the only whole old text.
#include "platform/text/safe_save.h"
#include "tests/small_disk.h"
#include "tests/write_file.h"

#include <QDir>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every entry of a folder, hidden ones too.
QStringList listing(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// From here on this process opens no file without a name, as on a file system that cannot make
// one: an open with O_TMPFILE fails as it fails there.
bool withoutUnnamedFiles()
{
    constexpr unsigned flags =
        offsetof(seccomp_data, args) + 2 * sizeof(__u64) + (__BYTE_ORDER == __BIG_ENDIAN ? 4 : 0);
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 4),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, flags),
        BPF_STMT(BPF_ALU | BPF_AND | BPF_K, O_TMPFILE),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, O_TMPFILE, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program{sizeof filter / sizeof filter[0], filter};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// A save in a child process of its own, to wait for or to kill.
class Saver {
public:
    Saver(const QString& path, const QByteArray& bytes, bool unnamedFiles) : pid_(fork())
    {
        if (pid_ == 0)
            _exit((unnamedFiles || withoutUnnamedFiles()) && saveFile(path, bytes) == SaveOutcome::Saved ? 0
                                                                                                         : 1);
    }
    bool saved() { return exitStatus() == 0; }
    void kill()
    {
        ::kill(pid_, SIGKILL);
        exitStatus();
    }

private:
    int exitStatus() const
    {
        int status = 0;
        waitpid(pid_, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    pid_t pid_;
};

void empty(const QString& folder)
{
    for (const QString& name : listing(folder))
        ASSERT_TRUE(QFile::remove(folder + '/' + name));
}

// Kills saves of a file in `folder` at moments spread over a save's time, each way a file is saved.
void killSavesIn(const QString& folder)
{
    const QByteArray old(16 << 20, 'o');
    const QByteArray fresh(24 << 20, 'n');
    const QString file = folder + "/md.kk";
    const QString link = folder + "/enlace";
    const struct {
        const char* way;
        bool linked; // rewritten in place, as a file with another name is
        bool unnamedFiles;
    } ways[] = {
        {"replaced", false, true},
        {"replaced, without unnamed files", false, false},
        {"rewritten in place", true, true},
        {"rewritten in place, without unnamed files", true, false},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        const auto startAfresh = [&] {
            empty(folder);
            writeFile(file, old);
            if (way.linked) {
                ASSERT_EQ(::link(file.toLocal8Bit().constData(), link.toLocal8Bit().constData()), 0);
            }
        };
        startAfresh();
        const Clock::time_point start = Clock::now();
        ASSERT_TRUE(Saver(file, fresh, way.unnamedFiles).saved());
        const Clock::duration saving = Clock::now() - start;

        constexpr int kMoments = 8;
        for (int moment = 0; moment < kMoments; ++moment) {
            SCOPED_TRACE("killed at " + std::to_string(moment) + "/" + std::to_string(kMoments));
            startAfresh();
            Saver saver(file, fresh, way.unnamedFiles);
            std::this_thread::sleep_for(saving * moment / kMoments);
            saver.kill();

            const QByteArray left = contents(file);
            bool copyOfOld = false;
            for (const QString& name : listing(folder)) {
                if (name == "md.kk" || (way.linked && name == "enlace")) continue;
                if (name.startsWith(".md.kk.nuevo-") && !way.unnamedFiles) continue;
                const bool copy = way.linked && name.startsWith(".md.kk.copia-");
                EXPECT_TRUE(copy) << "left: " << name.toStdString();
                if (copy) {
                    EXPECT_EQ(contents(folder + '/' + name), old) << "a copy is whole";
                }
                copyOfOld = copyOfOld || copy;
            }
            EXPECT_TRUE(left == old || left == fresh || copyOfOld) << "the old text is lost";

            ASSERT_EQ(saveFile(file, fresh), SaveOutcome::Saved) << "the next save";
            for (const QString& name : listing(folder)) {
                if (name == "md.kk" || (way.linked && name == "enlace")) continue;
                EXPECT_TRUE(name.startsWith(".md.kk.copia-") && left != old)
                    << "left after the next save: " << name.toStdString();
            }
        }
    }
}

TEST(SafeSave, AKilledSaveLeavesTheOldOrTheNewTextAndTheNextSaveNothingElse)
{
    QTemporaryDir dir;
    {
        SCOPED_TRACE("on the temporary folder's file system");
        killSavesIn(dir.path());
    }
    const SmallDisk memory(dir.filePath("memoria"), "256m");
    if (!memory.mounted()) GTEST_SKIP() << "needs root to mount a tmpfs";
    SCOPED_TRACE("on a tmpfs");
    killSavesIn(dir.filePath("memoria"));
}

// What a save clears is only what killed saves of that file left: ours by name, owner and kind,
// their saver gone, and, for a copy, its bytes in the file again.
TEST(SafeSave, ASaveClearsOnlyWhatKilledSavesOfThatFileLeft)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    const pid_t gone = fork();
    if (gone == 0) _exit(0);
    waitpid(gone, nullptr, 0);
    const QString dead = QString::number(gone);
    const pid_t saving = fork(); // a saver elsewhere, still at work
    if (saving == 0) {
        pause();
        _exit(0);
    }
    const QString living = QString::number(saving);
    // Taken over by this process, as a later start may be given the id of the one a killed save ran in.
    const QString own = QString::number(getpid());

    writeFile(folder + "/notas.txt", "texto");
    writeFile(folder + "/enlace", "texto");
    // Each planted as a file holding the saved file's bytes, but where said.
    enum class Kind { Same, Other, Locked, Linked, Folder, Symlink, Alien };
    const struct {
        QString name;
        Kind kind;
        bool cleared;
    } entries[] = {
        {".notas.txt.nuevo-" + dead + "-1x2y", Kind::Other, true},
        {".notas.txt.copia-" + dead + "-1x2y", Kind::Same, true},
        {".notas.txt.copia-" + dead + "-3z", Kind::Other, false},
        {".notas.txt.nuevo-" + living + "-1x2y", Kind::Same, false},
        {".notas.txt.nuevo-" + dead + "-2a", Kind::Locked, false}, // by a saver elsewhere
        {".notas.txt.nuevo-" + own + "-4f", Kind::Same, true},
        {".notas.txt.nuevo-" + own + "-4g", Kind::Locked, false}, // by a save of this process
        {".notas.txt.nuevo-" + dead + "-2b", Kind::Linked, false},
        {".notas.txt.nuevo-" + dead + "-2c", Kind::Folder, false},
        {".notas.txt.nuevo-" + dead + "-2d", Kind::Symlink, false},
        {".notas.txt.nuevo-" + dead + "-2e", Kind::Alien, false}, // another user's
        {".notas.txt.nuevo-1x2y", Kind::Same, false},
        {".notas.txt.nuevo-" + dead + "-1x2y.txt", Kind::Same, false},
        {".notas.txt.nuevo-" + dead + "-", Kind::Same, false},
        {".notas.txt.nuevo-x" + dead + "-1x2y", Kind::Same, false},
        {".otra.txt.nuevo-" + dead + "-1x2y", Kind::Same, false},
        {"notas.txt.nuevo-" + dead + "-1x2y", Kind::Same, false},
    };
    const bool root = geteuid() == 0;
    std::vector<int> locks;
    for (const auto& entry : entries) {
        const QString path = folder + '/' + entry.name;
        const QByteArray onDisk = path.toLocal8Bit();
        if (entry.kind == Kind::Folder) {
            ASSERT_TRUE(QDir().mkdir(path));
        } else if (entry.kind == Kind::Symlink) {
            ASSERT_TRUE(QFile::link("enlace", path));
        } else if (entry.kind == Kind::Linked) {
            ASSERT_EQ(link((folder + "/enlace").toLocal8Bit().constData(), onDisk.constData()), 0);
        } else {
            writeFile(path, entry.kind == Kind::Other ? "viejo" : "texto");
        }
        if (entry.kind == Kind::Alien && root) {
            ASSERT_EQ(chown(onDisk.constData(), 65534, 65534), 0);
        }
        if (entry.kind == Kind::Locked) {
            locks.push_back(open(onDisk.constData(), O_RDWR | O_CLOEXEC));
            ASSERT_EQ(flock(locks.back(), LOCK_EX), 0);
        }
    }

    ASSERT_EQ(saveFile(folder + "/notas.txt", "nuevo texto"), SaveOutcome::Saved);
    for (const int lock : locks)
        close(lock);
    kill(saving, SIGKILL);
    waitpid(saving, nullptr, 0);
    EXPECT_EQ(contents(folder + "/notas.txt"), "nuevo texto");
    const QStringList left = listing(folder);
    for (const auto& entry : entries) {
        if (entry.kind == Kind::Alien && !root) continue; // only root can plant one
        EXPECT_NE(left.contains(entry.name), entry.cleared) << entry.name.toStdString();
    }
}

} // namespace
