// Ending the process from outside its event loop, as the end after a signal does, waits for the
// work under way that must not be cut off (a save), but not for ever. Each case is a child process
// of its own, which the end ends.
#include "platform/app/session_end.h"
#include "platform/system/unfinished_work.h"
#include "platform/text/safe_save.h"
#include "tests/write_file.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using std::chrono::milliseconds;

TEST(UnfinishedWork, TheEndWaitsForItButNoLongerThanItsLimit)
{
    const struct {
        const char* what;
        int workMs; // how long the work takes; none when negative
        int longestMs;
        bool workDone;
        qint64 atLeastMs;
        qint64 atMostMs;
    } cases[] = {
        {"no work under way: at once", -1, 5000, false, 0, 2000},
        {"work under way: once it is done", 600, 5000, true, 550, 3000},
        {"work that does not end: at the limit", 60'000, 400, false, 350, 3000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int done[2];
        ASSERT_EQ(pipe(done), 0);
        QElapsedTimer clock;
        clock.start();
        const pid_t child = fork();
        if (child == 0) {
            close(done[0]);
            if (c.workMs >= 0) {
                int begun[2];
                if (pipe(begun) != 0) _exit(1);
                std::thread([&] {
                    const UnfinishedWork work;
                    [[maybe_unused]] const ssize_t told = write(begun[1], "b", 1);
                    std::this_thread::sleep_for(milliseconds(c.workMs));
                    [[maybe_unused]] const ssize_t finished = write(done[1], "d", 1);
                }).detach();
                char byte;
                if (read(begun[0], &byte, 1) != 1) _exit(1);
            }
            endProcessAfterUnfinishedWork(7, milliseconds(c.longestMs));
        }
        close(done[1]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const qint64 took = clock.elapsed();
        char byte;
        const bool workDone = read(done[0], &byte, 1) == 1;
        close(done[0]);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7) << "ended with its code";
        EXPECT_EQ(workDone, c.workDone);
        EXPECT_GE(took, c.atLeastMs);
        EXPECT_LE(took, c.atMostMs);
    }
}

// A signal comes as a save begins, which then waits a second for its file: a file with two names,
// rewritten in place, whose open waits for this test to let go of its lease on it. The end after
// the signal comes once the save is done, not half a second after the signal.
TEST(UnfinishedWork, ASaveUnderWayWhenASignalComesIsDoneBeforeTheShellEnds)
{
    const QTemporaryDir dir;
    const QString file = dir.filePath("md.kk");
    writeFile(file, "viejo");
    ASSERT_EQ(link(qPrintable(file), qPrintable(dir.filePath("enlace"))), 0);
    std::signal(SIGIO, SIG_IGN); // the holder's notice that an open waits
    const int held = open(qPrintable(file), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(fcntl(held, F_SETLEASE, F_RDLCK), 0);
    const pid_t child = fork();
    if (child == 0) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        int argc = 1;
        char name[] = "saver";
        char* argv[] = {name, nullptr};
        const QGuiApplication application(argc, argv);
        terminateOnSessionEnd();
        raise(SIGTERM);
        _exit(saveFile(file, "nuevo") == SaveOutcome::Saved ? 0 : 1);
    }
    std::this_thread::sleep_for(milliseconds(1000));
    fcntl(held, F_SETLEASE, F_UNLCK);
    close(held);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), "nuevo") << "the save was cut off";
}

} // namespace
