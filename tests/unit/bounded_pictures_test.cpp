// Hostile pictures, small files that ask for gigabytes or minutes: each must fail with its message
// or draw, within a second and 600 MB. Each runs in a child process (bounded_picture_probe) that
// writes, loads and draws it; its wall time and peak memory are measured here.
#include <QString>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <jerror.h>
#include <jpeglib.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

// Sanitizers slow the probe down and add their own memory.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kSlower = 6;
constexpr double kHeavier = 2;
#else
constexpr double kSlower = 1;
constexpr double kHeavier = 1;
#endif
constexpr double kMaxSeconds = 1.0 * kSlower;
constexpr double kMaxMegabytes = 600 * kHeavier;
// A probe still running by then is stopped: its case has failed already.
constexpr double kGiveUpSeconds = kMaxSeconds + 1;

struct ProbeRun {
    QString outcome; // "drew", or the message the user saw
    double seconds = 0;
    double megabytes = 0;
};

ProbeRun runProbe(const char* name)
{
    ProbeRun run;
    int out[2];
    if (pipe(out) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char probe[] = ORVIK_PICTURE_PROBE;
    char* argv[] = {probe, const_cast<char*>(name), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, probe, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return run;
    }
    int status = 0;
    rusage usage{};
    const auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    while (wait4(child, &status, WNOHANG, &usage) == 0) {
        if (elapsed() > kGiveUpSeconds) {
            kill(child, SIGKILL);
            wait4(child, &status, 0, &usage);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    run.seconds = elapsed();
    run.megabytes = double(usage.ru_maxrss) * 1024 / 1e6;
    QByteArray printed;
    char piece[256];
    for (ssize_t got; (got = read(out[0], piece, sizeof piece)) > 0;)
        printed.append(piece, got);
    close(out[0]);
    run.outcome = QString::fromUtf8(printed);
    return run;
}

TEST(BoundedPictures, EachFailsWithItsMessageOrDrawsWithinTimeAndMemory)
{
    const QString outOfMemory = "Out of memory";
    const QString notValid = "Metafile is not valid";
    const QString badProgression = QStringLiteral("JPEG error #%1").arg(JERR_BAD_PROGRESSION);
    struct Case {
        const char* name;
        const char* what;
        QString outcome;
    };
    const Case cases[] = {
        {"rle-bitmaps", "EMF: eight StretchDIBits, each an 8-bit run-length bitmap of 11585 x 11585",
         outOfMemory},
        {"rle-bitmaps-each-fitting", "EMF: four such bitmaps of 6000 x 6000, each within the budget",
         outOfMemory},
        {"rle-bitmap-that-fits", "EMF: one such bitmap of 10240 x 10240, within the budget", "drew"},
        {"device-bitmap-brush", "WMF: a pattern brush of a 32767-wide device bitmap, 80 bytes", outOfMemory},
        {"saved-states", "EMF: 4 million SaveDC records", notValid},
        {"tiny-records", "WMF: 4 million SetBkMode records", notValid},
        {"jpeg-scans", "progressive JPEG of 11584 x 11584, 890 single-coefficient scans", outOfMemory},
        {"jpeg-scans-that-fit", "the same at 5792 x 5792, which fits the budget", badProgression},
        {"jpeg-declared-only", "JPEG declaring 11584 x 11584, 4:2:0, and holding no data", outOfMemory},
        {"wmf-polygon", "WMF: one polygon of 32767 points, thin spikes all round", "drew"},
        {"emf-polygon-100k", "EMF: one polygon of 100,000 points zigzagging across", "drew"},
        {"emf-polygon-1m", "EMF: one polygon of 1,000,000 points zigzagging across", "drew"},
        {"excluded-rectangles", "EMF: 1,600 ExcludeClipRect records, then a fill", "drew"},
        {"wide-lines", "EMF: 200 lines far past the picture with a pen 60 wide", "drew"},
        {"gradient-triangles", "EMF: 10,000 gradient triangles, each over the whole picture", "drew"},
        {"unframed-text", "WMF without a window: 10,000 lines of 3,000 characters frame it", "drew"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ProbeRun run = runProbe(c.name);
        std::printf("%-26s %6.2f s %7.0f MB  %s\n", c.name, run.seconds, run.megabytes,
                    qPrintable(run.outcome));
        EXPECT_EQ(run.outcome.toStdString(), c.outcome.toStdString());
        EXPECT_LE(run.seconds, kMaxSeconds);
        EXPECT_LE(run.megabytes, kMaxMegabytes);
    }
}

} // namespace
