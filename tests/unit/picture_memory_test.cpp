// The shell's pictures share one memory: every picture from the user's files while any copy of it
// is held, and every decode while it runs. The account is checked here with small pictures and
// memory set aside; budget-sized pictures, loaded one after another into the shell's picture
// holders, in a child process (picture_memory_probe) whose peak memory is measured here.
#include "platform/graphics/picture.h"
#include "platform/graphics/picture_memory.h"
#include "platform/system/drives.h"
#include "tests/failure_message.h"
#include "tests/probe_run.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <cstdio>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Sanitizers add their own memory.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kHeavier = 2;
#else
constexpr double kHeavier = 1;
#endif
constexpr double kMaxMegabytes = 600 * kHeavier;

// The drive map is read once a process: one home for every case.
class PictureMemoryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        qputenv("ORVIK_HOME", home().path().toUtf8());
        DriveMap::instance();
        QImage square(100, 100, QImage::Format_RGB32);
        square.fill(Qt::blue);
        square.save(squarePath());
    }
    void SetUp() override
    {
        ASSERT_TRUE(QFileInfo::exists(squarePath()));
        ASSERT_EQ(PictureMemory::free(), kPictureMemoryBytes) << "nothing held before the test";
    }
    void TearDown() override { EXPECT_EQ(PictureMemory::free(), kPictureMemoryBytes) << "all given back"; }

    // Sets all of the picture memory aside but `left` bytes.
    static PictureMemory allBut(std::int64_t left)
    {
        PictureMemory aside;
        EXPECT_TRUE(aside.tryTake(PictureMemory::free() - left));
        return aside;
    }

    static const QTemporaryDir& home()
    {
        static const QTemporaryDir made;
        return made;
    }
    static QString squarePath() { return home().path() + "/drives/c/cuadro.bmp"; }
    static constexpr std::int64_t kSquareBytes = 100 * 100 * 4;
};

TEST_F(PictureMemoryTest, APictureHoldsItsShareWhileAnyCopyOfItLives)
{
    auto picture = std::make_unique<TPicture>();
    picture->LoadFromFile("C:\\cuadro.bmp");
    EXPECT_EQ(kPictureMemoryBytes - PictureMemory::free(), kSquareBytes) << "its pixels, and no more";
    const TPicture copy = *picture;
    picture.reset();
    EXPECT_EQ(kPictureMemoryBytes - PictureMemory::free(), kSquareBytes) << "held by the copy";

    TPicture failed;
    EXPECT_EQ(failureOf([&] { failed.LoadFromFile("C:\\falta.bmp"); }), "Cannot open file C:\\falta.bmp");
    EXPECT_EQ(kPictureMemoryBytes - PictureMemory::free(), kSquareBytes) << "a failed load takes nothing";
}

TEST_F(PictureMemoryTest, ALoadThatDoesNotFitFailsAndThePictureOnShowStays)
{
    TPicture shown;
    shown.LoadFromFile("C:\\cuadro.bmp");
    const std::int64_t fileBytes = QFileInfo(squarePath()).size();
    {
        const PictureMemory aside = allBut(kSquareBytes + fileBytes - 1);
        EXPECT_EQ(failureOf([&] { shown.LoadFromFile("C:\\cuadro.bmp"); }), "Out of memory")
            << "the picture and its file's bytes one byte past what is left";
        EXPECT_EQ(shown.Width(), 100) << "the picture on show stays";
        EXPECT_EQ(QColor(shown.image().pixel(50, 50)), QColor(Qt::blue));

        TPicture own;
        own.LoadFromResource(":/art/desktop/menu_entry.bmp");
        EXPECT_FALSE(own.isEmpty()) << "the program's own pictures are never refused";
    }
    TPicture next;
    EXPECT_EQ(failureOf([&] { next.LoadFromFile("C:\\cuadro.bmp"); }), "") << "fits once given back";
}

TEST_F(PictureMemoryTest, ALoadShortOfMemoryWaitsForBackgroundWorkToGiveItBack)
{
    std::promise<void> taken;
    std::thread background([&] {
        const BackgroundPictureWork work;
        const PictureMemory preview = allBut(0);
        taken.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    });
    taken.get_future().wait();
    QElapsedTimer waited;
    waited.start();
    TPicture picture;
    EXPECT_EQ(failureOf([&] { picture.LoadFromFile("C:\\cuadro.bmp"); }), "");
    EXPECT_GE(waited.elapsed(), 250) << "it waited for the background work to end";
    background.join();
}

TEST(PictureMemory, BudgetSizedPicturesOneAfterAnotherInEveryHolderStayUnder600MB)
{
    const struct {
        const char* what;
        QStringList steps;
        QStringList outcomes;
    } cases[] = {
        {"two in a row in the viewer, then a small one and another large one",
         {"viewer=big", "viewer=big", "viewer=small", "viewer=other"},
         {"10000x10000", "Out of memory, 10000x10000 on show", "64x64", "10000x10000"}},
        {"one on show, another in another window and in the picture dialog's preview",
         {"viewer=big", "desktop=other", "preview=other"},
         {"10000x10000", "Out of memory, 0x0 on show", "(None)"}},
        {"the preview gives its picture back when it moves on",
         {"preview=big", "preview=small", "desktop=big"},
         {"big.bmp (10000x10000)", "small.bmp (64x64)", "10000x10000"}},
        {"the dialog closed while its preview still loads, then the viewer loads the same file",
         {"closed=big", "viewer=big", "desktop=small"},
         {"closed", "10000x10000", "64x64"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ProbeRun run = runProbe(ORVIK_PICTURE_MEMORY_PROBE, c.steps, 30);
        std::printf("%6.0f MB  %s\n", run.megabytes, c.what);
        QStringList expected;
        for (int i = 0; i < c.steps.size(); ++i)
            expected << c.steps[i] + ": " + c.outcomes.value(i);
        EXPECT_EQ(run.printed.trimmed().toStdString(), expected.join('\n').toStdString());
        EXPECT_LT(run.megabytes, kMaxMegabytes);
    }
}

} // namespace
