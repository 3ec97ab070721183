// The image viewer on a real X server with a window manager, used with the mouse and keyboard:
// opened from its desktop icon, its menu on a right click over the picture and none over the last
// column, a picture chosen in its dialog by a typed path and painted with its top rows cut off; two
// budget-sized pictures in a row, within the shell's memory.
#include "tests/e2e/x_session.h"
#include "tests/run_length_bitmap.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

const char* const kViewer = "Visor de Imagenes - Orvik";

// The sanitizers add memory of their own.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kMaxMegabytes = 1200;
#else
constexpr double kMaxMegabytes = 600;
#endif

// Every pixel tells where it lies in the picture.
QRgb patternAt(int x, int y)
{
    return qRgb(x & 255, y & 255, (x >> 8) * 16 + (y >> 8));
}

// The peak memory of a process so far (VmHWM), in millions of bytes.
double peakMegabytes(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() * 1024 / 1e6;
    return -1;
}

class ViewerOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString photos = x.home() + "/orvik/drives/c/fotos";
        ASSERT_TRUE(QDir().mkpath(photos));
        QImage pattern(200, 120, QImage::Format_RGB32);
        for (int y = 0; y < pattern.height(); ++y)
            for (int x_ = 0; x_ < pattern.width(); ++x_)
                pattern.setPixel(x_, y, patternAt(x_, y));
        ASSERT_TRUE(pattern.save(photos + "/patron.bmp", "BMP"));

        shell = &x.start(ORVIK_BINARY);
        ASSERT_TRUE(waitFor([&] { return !x.visibleWindows("Orvik System").isEmpty(); }));
        click(QPoint(730, 530), 1); // the image viewer's icon
        ASSERT_TRUE(waitFor([&] { return !(viewer = x.visibleWindows(kViewer).value(0)).isEmpty(); }));
        ASSERT_TRUE(waitFor([&] { return x.activeWindow() == viewer; }));
        client = x.geometry(viewer);
        ASSERT_EQ(client.size(), QSize(634, 500));
    }

    void click(QPoint at, int button) const
    {
        x.run("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "click",
                          QString::number(button)});
    }
    // "&Cargar Nueva Imagen" from the menu over the picture, and a path typed in its dialog.
    void loadTyped(const QString& path) const
    {
        const int before = shellWindowsShown();
        click(client.topLeft() + QPoint(300, 250), 3);
        ASSERT_TRUE(waitFor([&] { return shellWindowsShown() == before + 1; })) << "the menu opens";
        x.run("xdotool", {"key", "c"});
        ASSERT_TRUE(waitFor([&] {
            const QString active = x.activeWindow();
            return !active.isEmpty() && active != viewer;
        })) << "the picture dialog comes up";
        x.run("xdotool", {"type", "--delay", "10", path});
        x.run("xdotool", {"key", "Return"});
    }
    int shellWindowsShown() const
    {
        return int(x.run("xdotool", {"search", "--onlyvisible", "--classname", "^orvik$"})
                       .split('\n', Qt::SkipEmptyParts)
                       .size());
    }
    // Whether the client area shows the pattern from its top-left corner, 8 rows of it cut off,
    // and black elsewhere.
    bool showsPatternCut() const
    {
        const QImage shot = x.windowShot(viewer);
        for (int y = 0; y < shot.height(); ++y)
            for (int x_ = 0; x_ < shot.width(); ++x_) {
                const bool onPicture = x_ < 200 && y < 112;
                if (shot.pixel(x_, y) != (onPicture ? patternAt(x_, y + 8) : qRgb(0, 0, 0))) return false;
            }
        return true;
    }

    XSession x;
    QProcess* shell = nullptr;
    QString viewer;
    QRect client; // the viewer's client area on the screen
};

TEST_F(ViewerOnScreen, MenuOnThePictureLoadsATypedPathAndTheLastColumnHasNone)
{
    const int before = shellWindowsShown();
    click(client.topLeft() + QPoint(633, 250), 3);
    QThread::msleep(300);
    EXPECT_EQ(shellWindowsShown(), before) << "no menu over the last column";

    ASSERT_NO_FATAL_FAILURE(loadTyped("C:\\fotos\\patron.bmp"));
    EXPECT_TRUE(waitFor([&] { return x.activeWindow() == viewer; })) << "the viewer active again";
    EXPECT_TRUE(waitFor([&] { return showsPatternCut(); })) << "the picture at its own size, top rows cut";
}

// The second does not fit beside the first, which is kept on show while it loads: it fails, and the
// first stays on show.
TEST_F(ViewerOnScreen, TwoBudgetSizedPicturesInARowStayUnder600MB)
{
    const QRgb colour = qRgb(40, 90, 160);
    QFile file(x.home() + "/orvik/drives/c/fotos/grande.bmp");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(runLengthBitmap(10000, 600, colour)) > 0);
    file.close();
    const auto showsPicture = [&] { return x.windowShot(viewer).pixel(100, 100) == colour; };

    ASSERT_NO_FATAL_FAILURE(loadTyped("C:\\fotos\\grande.bmp"));
    ASSERT_TRUE(waitFor(showsPicture, std::chrono::seconds(10))) << "the first is on show";
    ASSERT_NO_FATAL_FAILURE(loadTyped("C:\\fotos\\grande.bmp"));
    QString box;
    ASSERT_TRUE(waitFor([&] { return !(box = x.visibleWindows("Orvik - Brisal").value(0)).isEmpty(); },
                        std::chrono::seconds(10)))
        << "the second fails";
    x.run("xdotool", {"windowactivate", "--sync", box, "key", "ctrl+c"});
    EXPECT_TRUE(x.run("xclip", {"-selection", "clipboard", "-o"}).contains("Out of memory."));
    x.run("xdotool", {"windowactivate", "--sync", box, "key", "Return"});
    ASSERT_TRUE(waitFor([&] { return x.activeWindow() == viewer; }));
    EXPECT_TRUE(waitFor(showsPicture)) << "the first stays on show";

    const double peak = peakMegabytes(shell->processId());
    std::printf("the shell's peak over two 10000 x 10000 pictures in a row: %.0f MB\n", peak);
    EXPECT_GT(peak, 400) << "the first was held";
    EXPECT_LT(peak, kMaxMegabytes);
}

} // namespace
