// Hostile pictures, small files that ask for gigabytes or minutes: each must fail with its message
// or draw, within a second of its own running time and 600 MB. Each runs in a child process
// (bounded_picture_probe) that writes, loads and draws it; its time and peak memory are measured here.
#include "tests/probe_run.h"
#include "tests/shell_memory.h"

#include <QString>
#include <cstdio>
#include <gtest/gtest.h>
#include <jerror.h>
#include <jpeglib.h>

namespace {

// Sanitizers slow the probe down.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kSlower = 6;
#else
constexpr double kSlower = 1;
#endif
constexpr double kMaxSeconds = 1.0 * kSlower;
// A probe still running by then is stopped, however busy the machine.
constexpr double kGiveUpSeconds = kMaxSeconds * 5;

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
        {"selected-region", "WMF: a region of 32,000 rectangles selected as the clip 20,000 times", "drew"},
        {"filled-region", "WMF: the same region filled 20,000 times", "drew"},
        {"wide-lines", "EMF: 200 lines far past the picture with a pen 60 wide", "drew"},
        {"gradient-triangles", "EMF: 10,000 gradient triangles, each over the whole picture", "drew"},
        {"unframed-text", "WMF without a window: 10,000 lines of 3,000 characters frame it", "drew"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ProbeRun run = runProbe(ORVIK_PICTURE_PROBE, {c.name}, kGiveUpSeconds);
        std::printf("%-26s %6.2f s user (%.2f s wall) %7.0f MB  %s\n", c.name, run.userSeconds, run.seconds,
                    run.megabytes, qPrintable(run.printed));
        EXPECT_EQ(run.printed.toStdString(), c.outcome.toStdString());
        EXPECT_LE(run.userSeconds, kMaxSeconds);
        EXPECT_LE(run.megabytes, kMaxShellMegabytes);
    }
}

} // namespace
