// The shell's pictures share one memory: every picture from the user's files while any copy of it
// is held, and every decode while it runs. Loads of one unchanged file share one picture, and a load
// into a picture may have the memory of the raster it replaces. The account is checked here with
// small pictures and memory set aside; budget-sized pictures, loaded one after another into the
// shell's picture holders, in a child process (picture_memory_probe) whose peak memory is measured
// here.
#include "platform/graphics/picture.h"
#include "platform/graphics/picture_memory.h"
#include "platform/system/drives.h"
#include "tests/failure_message.h"
#include "tests/probe_run.h"
#include "tests/run_length_bitmap.h"
#include "tests/shell_memory.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>
#include <future>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace {

// Long enough for the files written before it to be shared: their times are settled.
void letFilesSettle()
{
    // Without this wait, loads made just after a write would each decode their own copy, as
    // `changed` and `changedAgain` do further down, and the checks for shared pixels would fail.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
}

// Tells whether the contents are the same, where comparing `constBits()` only tells whether the
// place is: a buffer at its old address may have been written over.
size_t pixelHash(const TPicture& picture)
{
    return qHash(QByteArrayView(picture.image().constBits(), picture.image().sizeInBytes()));
}

// The drive map is read once a process: one home for every case.
class PictureMemoryTest : public ::testing::Test {
protected:
    // The home must be in the environment before `DriveMap::instance()` reads it. The saves come
    // after that call because nothing here makes `drives/c`, and `QImage::save` creates no
    // folders.
    static void SetUpTestSuite()
    {
        qputenv("ORVIK_HOME", home().path().toUtf8());
        DriveMap::instance();
        square(Qt::blue).save(pathOf("cuadro.bmp"));
        square(Qt::red).save(pathOf("rojo.bmp"));
        // Half of a good bitmap: the headers still promise 100 x 100 pixels, so a load gets as far
        // as taking memory and reading rows before the data runs out.
        QFile cut(pathOf("cortado.bmp"));
        cut.open(QIODevice::WriteOnly);
        cut.write(fileBytes("rojo.bmp").first(fileSize("rojo.bmp") / 2));
        cut.close();
        // Decodes to 200 * 200 * 4 = 160000 bytes, four times a square, so that even the share of
        // a square on show cannot make room for it.
        QImage(200, 200, QImage::Format_RGB32).save(pathOf("grande.bmp"));
    }
    void SetUp() override
    {
        ASSERT_TRUE(QFileInfo::exists(pathOf("cortado.bmp")));
        // The cases check absolute figures through `held()` and `free()`, so a share left over
        // from an earlier case would falsify them; the fatal assertion keeps the body from running
        // then.
        ASSERT_EQ(PictureMemory::free(), kPictureMemoryBytes) << "nothing held before the test";
    }
    // Runs once the test body's locals are destroyed, so pictures and shares still in scope at the
    // end of a body count as given back.
    void TearDown() override { EXPECT_EQ(PictureMemory::free(), kPictureMemoryBytes) << "all given back"; }

    static QImage square(Qt::GlobalColor colour)
    {
        QImage image(100, 100, QImage::Format_RGB32);
        image.fill(colour);
        return image;
    }
    // Sets all of the picture memory aside but `left` bytes.
    static PictureMemory allBut(std::int64_t left)
    {
        PictureMemory aside;
        // `free()` is read at the moment of the call, so what pictures hold already is left out of
        // the sum. The share lasts as long as the returned object, which is why callers put it in
        // a block of its own. The check is not an ASSERT because those need a function returning
        // void.
        EXPECT_TRUE(aside.tryTake(PictureMemory::free() - left));
        return aside;
    }
    // Counts everything taken from the budget, shares set aside by `allBut` included, so it gives
    // a picture's share alone only when no such share is alive.
    static std::int64_t held() { return kPictureMemoryBytes - PictureMemory::free(); }

    // Made at the first call and kept to the end of the process, so the path given to the drive
    // map stays good for every case.
    static const QTemporaryDir& home()
    {
        static const QTemporaryDir made;
        return made;
    }
    static QString pathOf(const QString& name) { return home().path() + "/drives/c/" + name; }
    static std::int64_t fileSize(const QString& name) { return QFileInfo(pathOf(name)).size(); }
    static QByteArray fileBytes(const QString& name)
    {
        QFile file(pathOf(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Four bytes a pixel in `Format_RGB32`: 40000 bytes for each square, whatever its file's size.
    static constexpr std::int64_t kSquareBytes = 100 * 100 * 4;
};

TEST_F(PictureMemoryTest, APictureHoldsItsShareWhileAnyCopyOfItLives)
{
    auto picture = std::make_unique<TPicture>();
    picture->LoadFromFile("C:\\cuadro.bmp");
    // An exact figure: the file's bytes, which also count while the load runs, must be off the
    // account by the time it returns.
    EXPECT_EQ(held(), kSquareBytes) << "its pixels, and no more";
    const TPicture copy = *picture;
    picture.reset();
    EXPECT_EQ(held(), kSquareBytes) << "held by the copy";

    TPicture failed;
    EXPECT_EQ(failureOf([&] { failed.LoadFromFile("C:\\falta.bmp"); }), "Cannot open file C:\\falta.bmp");
    EXPECT_EQ(held(), kSquareBytes) << "a failed load takes nothing";
}

TEST_F(PictureMemoryTest, ALoadThatDoesNotFitFailsAndThePictureOnShowStays)
{
    TPicture shown;
    shown.LoadFromFile("C:\\cuadro.bmp");
    {
        // Decoding needs the file's bytes and the pixels at the same time. With both less one byte
        // left, the refusal shows that the file is counted too; the 40000 bytes of pixels alone
        // would fit.
        const PictureMemory aside = allBut(kSquareBytes + fileSize("rojo.bmp") - 1);
        TPicture other;
        EXPECT_EQ(failureOf([&] { other.LoadFromFile("C:\\rojo.bmp"); }), "Out of memory")
            << "the picture and its file's bytes one byte past what is left";
        EXPECT_TRUE(other.isEmpty());

        // Without this copy the load below could draw on the 40000 bytes of `shown` itself and
        // would succeed.
        const TPicture copy = shown; // held twice: the picture's memory cannot go to the load
        EXPECT_EQ(failureOf([&] { shown.LoadFromFile("C:\\rojo.bmp"); }), "Out of memory");
        EXPECT_EQ(QColor(shown.image().pixel(50, 50)), QColor(Qt::blue)) << "the picture on show stays";

        TPicture own;
        own.LoadFromResource(":/art/desktop/menu_entry.bmp");
        EXPECT_FALSE(own.isEmpty()) << "the program's own pictures are never refused";
    }
    // The block's end has given back `aside` and `copy`; `shown` still holds its 40000 bytes, and
    // the rest of the budget is free.
    TPicture next;
    EXPECT_EQ(failureOf([&] { next.LoadFromFile("C:\\rojo.bmp"); }), "") << "fits once given back";
}

TEST_F(PictureMemoryTest, ALoadShortOfMemoryWaitsForBackgroundWorkToGiveItBack)
{
    // Makes the main thread start its load only after the background thread has taken everything;
    // otherwise the load could find memory free and never wait.
    std::promise<void> taken;
    std::thread background([&] {
        // Declared before the share so that it is destroyed after it: when the work counts as
        // ended, its memory is already back for the load that waits.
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
    // Less than the 300 ms of the sleep, since the clock here starts a little after the background
    // thread has signalled. These checks are not fatal ones: returning early would destroy a
    // thread not yet joined, which ends the process.
    EXPECT_GE(waited.elapsed(), 250) << "it waited for the background work to end";
    background.join();
}

TEST_F(PictureMemoryTest, LoadsOfOneUnchangedFileShareOnePictureWhileAnyHoldsIt)
{
    // Copies of this case's own, since it rewrites one and deletes the other while further cases
    // need `cuadro.bmp` as it is.
    QFile::copy(pathOf("cuadro.bmp"), pathOf("compartido.bmp"));
    // A hard link: two names for one and the same file, so only the extension can tell the two
    // loads apart.
    ASSERT_EQ(link(qPrintable(pathOf("compartido.bmp")), qPrintable(pathOf("compartido.jpg"))), 0);
    QFile::copy(pathOf("cuadro.bmp"), pathOf("borrado.bmp"));
    // The message is recorded while no picture holds the file, to compare with the one given once
    // its bitmap is shared.
    const QString asJpegAlone = failureOf([] { TPicture().LoadFromFile("C:\\compartido.jpg"); });
    letFilesSettle();

    auto first = std::make_unique<TPicture>();
    first->LoadFromFile("C:\\compartido.bmp");
    TPicture onAnotherThread; // as the picture dialog's preview loads
    // The name in capitals finds the same file and must share its picture too. Joining at once
    // makes it sound to read the picture from this thread.
    std::thread([&] { onAnotherThread.LoadFromFile("C:\\COMPARTIDO.BMP"); }).join();
    EXPECT_EQ(onAnotherThread.image().constBits(), first->image().constBits()) << "the same pixels";
    EXPECT_EQ(onAnotherThread.kind(), TPicture::Kind::Bitmap);
    EXPECT_EQ(held(), kSquareBytes) << "taken once";

    TPicture asJpeg;
    EXPECT_EQ(failureOf([&] { asJpeg.LoadFromFile("C:\\compartido.jpg"); }), asJpegAlone)
        << "the same file under another kind's name is decoded as that kind";
    EXPECT_FALSE(asJpegAlone.isEmpty());

    TPicture deleted;
    deleted.LoadFromFile("C:\\borrado.bmp");
    QFile::remove(pathOf("borrado.bmp"));
    TPicture afterDeletion;
    EXPECT_EQ(failureOf([&] { afterDeletion.LoadFromFile("C:\\borrado.bmp"); }),
              "Cannot open file C:\\borrado.bmp")
        << "fails as it would with no one holding it";
    // Gives back the deleted file's picture, which would otherwise add 40000 bytes to the `held()`
    // checks below.
    deleted = TPicture();

    // Rewritten in place at the same size: decoded anew, and not shared while a file system may yet
    // stamp a change with the times it has now.
    square(Qt::green).save(pathOf("compartido.bmp"));
    TPicture changed;
    changed.LoadFromFile("C:\\compartido.bmp");
    TPicture changedAgain;
    changedAgain.LoadFromFile("C:\\compartido.bmp");
    EXPECT_EQ(QColor(changed.image().pixel(50, 50)), QColor(Qt::green));
    EXPECT_EQ(QColor(first->image().pixel(50, 50)), QColor(Qt::blue)) << "those loaded before keep theirs";
    EXPECT_NE(changedAgain.image().constBits(), changed.image().constBits());
    // Drops both green pictures, leaving only the blue one that `first` and `onAnotherThread`
    // share, so the figures below are about that one alone.
    changed = changedAgain = TPicture();

    first.reset();
    EXPECT_EQ(held(), kSquareBytes) << "held while one load of it lives";
    onAnotherThread = TPicture();
    EXPECT_EQ(held(), 0) << "no one holds it: given back";
}

TEST_F(PictureMemoryTest, ALoadIntoAPictureMayHaveTheMemoryOfTheRasterItReplaces)
{
    const struct {
        const char* what;
        const char* file;
        bool heldElsewhere;
        QString failure;
        Qt::GlobalColor shownAfter;
    } cases[] = {
        {"one of the same size loads in place of the one on show", "rojo.bmp", false, "", Qt::red},
        {"one that fails once it has the memory: the one on show comes back whole", "cortado.bmp", false,
         "Stream read error", Qt::blue},
        {"one larger than both together", "grande.bmp", false, "Out of memory", Qt::blue},
        {"the one on show held elsewhere too: its memory is not to be had", "rojo.bmp", true, "Out of memory",
         Qt::blue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TPicture shown;
        shown.LoadFromFile("C:\\cuadro.bmp");
        const size_t before = pixelHash(shown);
        const uchar* const place = shown.image().constBits();
        // Filled only in the case that needs a second holder; in the others `shown` must be the
        // sole one, or its memory could not be lent.
        std::optional<TPicture> elsewhere;
        if (c.heldElsewhere) elsewhere = shown;
        {
            // Not beside the one on show: its file's bytes and half of the picture.
            const PictureMemory aside = allBut(fileSize(c.file) + kSquareBytes / 2);
            // For `rojo.bmp` the file's bytes plus 20000 are free, and the pixels need 40000: too
            // little, until the 40000 lent by the picture on show make it 60000. `grande.bmp`
            // needs 160000 and is refused even so.
            EXPECT_EQ(failureOf([&] { shown.LoadFromFile(QStringLiteral("C:\\") + c.file); }), c.failure);
            EXPECT_EQ(QColor(shown.image().pixel(50, 50)), QColor(c.shownAfter));
            if (!c.failure.isEmpty()) {
                // The same address shows that the old raster was kept, not decoded again; the hash
                // shows that nothing of the failed load remains in it.
                EXPECT_EQ(shown.image().constBits(), place);
                EXPECT_EQ(pixelHash(shown), before) << "every pixel as it was";
            }
            // Holds for success and failure alike: either the new picture or the old one ends up
            // with exactly one square's share.
            EXPECT_EQ(PictureMemory::free(), fileSize(c.file) + kSquareBytes / 2) << "its share taken again";
        }
        EXPECT_EQ(held(), kSquareBytes) << "one picture's share";
    }
}

TEST_F(PictureMemoryTest, AShareLentToALoadIsKeptForItAlone)
{
    const std::int64_t share = 1 << 20;
    // Asks from another thread, because the loan serves the load on this one. The temporary gives
    // back whatever it got when the statement ends, so asking leaves the account unchanged.
    const auto othersGet = [](std::int64_t bytes) {
        return std::async(std::launch::async, [bytes] { return PictureMemory().tryTake(bytes); }).get();
    };
    for (const bool loadFails : {true, false}) {
        SCOPED_TRACE(loadFails ? "the load fails" : "the load succeeds");
        PictureMemory picture;
        ASSERT_TRUE(picture.tryTake(share));
        // With `picture` holding its share and all the rest set aside, nothing is free: the load
        // can be served only from the loan.
        const PictureMemory aside = allBut(0);
        PictureMemory load;
        // Declared outside the block, like `load`, so that both outlive the loan and still hold
        // their shares when the account is read after it.
        PictureMemory back;
        {
            // The share is handed over only when a load falls short, and the callback is told how
            // much it needs: here 262144 of 1048576 bytes.
            MemoryLoan loan([&](std::int64_t needed) {
                EXPECT_EQ(needed, share / 4);
                return std::move(picture);
            });
            EXPECT_TRUE(load.take(share / 4)) << "it has the share";
            EXPECT_FALSE(othersGet(1)) << "no one else has what the load leaves of it";
            if (loadFails) {
                // Assigning an empty share releases the load's quarter. It must go back to the
                // loan and not to the common budget, or another thread could take it before
                // `takeBack()`.
                load = PictureMemory();
                EXPECT_FALSE(othersGet(1)) << "given back into the share";
                back = loan.takeBack();
                EXPECT_EQ(back.bytes(), share) << "whole again";
            }
        }
        // After a failure `back` holds the whole share, so nothing is free. After a success the
        // load keeps its quarter, and the other 786432 bytes are freed as the loan ends.
        EXPECT_EQ(PictureMemory::free(), loadFails ? 0 : share - share / 4)
            << "what the load left given back to all once it succeeded";
    }
}

// Outside the fixture, as the loads happen in child processes with a home of their own, and this
// process's account plays no part.
TEST(PictureMemory, BudgetSizedPicturesOneAfterAnotherInEveryHolderStayUnder600MB)
{
    const QTemporaryDir home;
    const QString drive = home.path() + "/drives/c/";
    ASSERT_TRUE(QDir().mkpath(drive));
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(drive + name);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    // Run-length bitmaps of 10000 x 10000 (400 MB decoded), and photos of 7900 x 7900 (250 MB
    // decoded, 24 MB of JPEG, as a 61-megapixel camera's).
    ASSERT_TRUE(write("big.bmp", runLengthBitmap(10000)) && write("other.bmp", runLengthBitmap(10000)) &&
                write("small.bmp", runLengthBitmap(64)));
    for (const int seed : {1, 2}) {
        QImage photo(7900, 7900, QImage::Format_RGB32);
        for (int y = 0; y < photo.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(photo.scanLine(y));
            for (int x = 0; x < photo.width(); ++x) {
                // The top five bits of the mixed product, 0 to 31: noise that keeps the JPEG
                // large, as a real photo's would be. The unsigned products may wrap around.
                const unsigned grain =
                    (unsigned(x) * 2654435761u ^ unsigned(y) * 2246822519u ^ unsigned(seed)) >> 27;
                // The seed shifts red by 40 from one photo to the other, so their pixels hash
                // differently.
                row[x] = qRgb((x / 31 + seed * 40 + grain) & 255, (y / 31 + grain) & 255,
                              ((x + y) / 61 + grain) & 255);
            }
        }
        ASSERT_TRUE(photo.save(drive + QStringLiteral("foto%1.jpg").arg(seed), "JPG", 90));
    }
    // Three quarters of the second photo: its header still gives the full size, so the load fails
    // partway through decoding.
    QFile second(drive + "foto2.jpg");
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    ASSERT_TRUE(write("cortada.jpg", second.read(second.size() * 3 / 4)));
    letFilesSettle();

    // `big.bmp` and `other.bmp` have the same pixels, so both show as A. They are still two files
    // and share nothing: with one on show, the other is refused.
    const struct {
        const char* what;
        QStringList steps;
        QStringList outcomes; // A, B: the pixels of the first picture seen, of the second
    } cases[] = {
        {"the viewer: one photo, another, the first again, a cut one that fails",
         {"viewer=foto1.jpg", "viewer=foto2.jpg", "viewer=foto1.jpg", "viewer=cortada.jpg"},
         {"7900x7900 A", "7900x7900 B", "7900x7900 A", "Stream read error, 7900x7900 A on show"}},
        {"one photo in the explorer's preview, the viewer, the picture dialog's preview, the desktop",
         {"explorer=foto1.jpg", "viewer=foto1.jpg", "preview=foto1.jpg", "viewer=foto1.jpg",
          "desktop=foto1.jpg"},
         {"7900x7900 A", "7900x7900 A", "foto1.jpg (7900x7900)", "7900x7900 A", "7900x7900 A"}},
        {"the viewer: it twice, then a small one and another large one",
         {"viewer=big.bmp", "viewer=big.bmp", "viewer=small.bmp", "viewer=other.bmp"},
         {"10000x10000 A", "10000x10000 A", "64x64 B", "10000x10000 A"}},
        {"one on show, another in another window and in the picture dialog's preview",
         {"viewer=big.bmp", "desktop=other.bmp", "preview=other.bmp"},
         {"10000x10000 A", "Out of memory, 0x0 on show", "(None)"}},
        {"the preview gives its picture back when it moves on",
         {"preview=big.bmp", "preview=small.bmp", "desktop=big.bmp"},
         {"big.bmp (10000x10000)", "small.bmp (64x64)", "10000x10000 A"}},
        {"the dialog closed while its preview still loads, then the viewer loads the same file",
         {"closed=big.bmp", "viewer=big.bmp", "desktop=small.bmp"},
         {"closed", "10000x10000 A", "64x64 B"}},
    };
    qputenv("ORVIK_HOME", home.path().toUtf8());
    // Each case runs in a new child, so its peak is its own and no picture carries over from the
    // case before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ProbeRun run = runProbe(ORVIK_PICTURE_MEMORY_PROBE, c.steps, 30);
        std::printf("%6.0f MB  %s\n", run.megabytes, c.what);
        // Pixels told apart by their hashes, named in the order they are first seen.
        QString printed = run.printed.trimmed();
        QStringList hashes;
        const QRegularExpression hash(" #([0-9a-f]+)");
        // Searches from the start again after each replacement, since the text has shifted. It
        // ends because the letter put in has no `#`: " #3f2a" becomes " A", and the same hash
        // later becomes " A" again.
        for (auto match = hash.match(printed); match.hasMatch(); match = hash.match(printed)) {
            if (!hashes.contains(match.captured(1))) hashes << match.captured(1);
            printed.replace(
                match.capturedStart(), match.capturedLength(),
                QStringLiteral(" %1").arg(QChar(char16_t(u'A' + hashes.indexOf(match.captured(1))))));
        }
        // Built in the form the probe prints, "STEP: OUTCOME" a line. Comparing the whole text
        // also catches a child that stopped early, as its last lines are then absent.
        QStringList expected;
        for (int i = 0; i < c.steps.size(); ++i)
            expected << c.steps[i] + ": " + c.outcomes.value(i);
        EXPECT_EQ(printed.toStdString(), expected.join('\n').toStdString());
        EXPECT_LT(run.megabytes, kMaxShellMegabytes);
    }
}

} // namespace
