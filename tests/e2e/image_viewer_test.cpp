// The image viewer on a real X server with a window manager, used with the mouse and keyboard:
// opened from its desktop icon, its menu on a right click over the picture and none over the last
// column, a picture chosen in its dialog by a typed path and painted with its top rows cut off;
// budget-sized pictures one after another and back, and one failing, within the shell's memory.
#include "tests/e2e/x_session.h"
#include "tests/run_length_bitmap.h"
#include "tests/shell_memory.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <QtEndian>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

const char* const kViewer = "Visor de Imagenes - Orvik";

// Every pixel tells where it lies in the picture.
QRgb patternAt(int x, int y)
{
    return qRgb(x & 255, y & 255, (x >> 8) * 16 + (y >> 8));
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

// A 24-bit bitmap of 10000 x 10000 whose pixels are missing: its headers alone.
QByteArray withoutPixels()
{
    QByteArray bytes(54, '\0');
    bytes[0] = 'B', bytes[1] = 'M';
    for (const auto& [at, value] : {std::pair(2, 54), std::pair(10, 54), std::pair(14, 40),
                                    std::pair(18, 10000), std::pair(22, 10000), std::pair(26, 1 | 24 << 16)})
        qToLittleEndian(quint32(value), bytes.data() + at);
    return bytes;
}

// Budget-sized pictures one after another: each has the memory of the one it replaces, which comes
// back whole, and on show, when the next fails.
TEST_F(ViewerOnScreen, BudgetSizedPicturesOneAfterAnotherAndBackStayUnder600MB)
{
    const QRgb first = qRgb(40, 90, 160), second = qRgb(170, 60, 20);
    const QString photos = x.home() + "/orvik/drives/c/fotos/";
    for (const auto& [name, bytes] : {std::pair("grande.bmp", runLengthBitmap(10000, 600, first)),
                                      std::pair("otra.bmp", runLengthBitmap(10000, 600, second)),
                                      std::pair("rota.bmp", withoutPixels())}) {
        QFile file(photos + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }
    // The picture's coloured rows fill the client area but for its last column.
    const auto coveredWith = [&](QRgb colour) {
        const QImage shot = x.windowShot(viewer);
        for (int y = 0; y < shot.height(); ++y)
            for (int x_ = 0; x_ < 633 && x_ < shot.width(); ++x_)
                if (shot.pixel(x_, y) != colour) return false;
        return !shot.isNull();
    };
    const auto shows = [&](QRgb colour) {
        return waitFor([&] { return coveredWith(colour); }, std::chrono::seconds(10));
    };

    ASSERT_NO_FATAL_FAILURE(loadTyped("C:\\fotos\\grande.bmp"));
    ASSERT_TRUE(shows(first));
    ASSERT_NO_FATAL_FAILURE(loadTyped("C:\\fotos\\otra.bmp"));
    ASSERT_TRUE(shows(second)) << "the second in the first one's memory";
    ASSERT_NO_FATAL_FAILURE(loadTyped("C:\\fotos\\grande.bmp"));
    ASSERT_TRUE(shows(first)) << "and back";
    ASSERT_NO_FATAL_FAILURE(loadTyped("C:\\fotos\\rota.bmp"));
    QString box;
    ASSERT_TRUE(waitFor([&] { return !(box = x.visibleWindows("Orvik - Brisal").value(0)).isEmpty(); },
                        std::chrono::seconds(10)))
        << "a bitmap without its pixels fails";
    x.run("xdotool", {"windowactivate", "--sync", box, "key", "ctrl+c"});
    EXPECT_TRUE(x.run("xclip", {"-selection", "clipboard", "-o"}).contains("Stream read error."));
    x.run("xdotool", {"windowactivate", "--sync", box, "key", "Return"});
    ASSERT_TRUE(waitFor([&] { return x.activeWindow() == viewer; }));
    EXPECT_TRUE(shows(first)) << "the one on show comes back whole";

    const double peak = peakMegabytes(shell->processId());
    std::printf("the shell's peak over 10000 x 10000 pictures one after another and back: %.0f MB\n", peak);
    EXPECT_GT(peak, 400) << "one was held";
    EXPECT_LT(peak, kMaxShellMegabytes);
}

} // namespace
