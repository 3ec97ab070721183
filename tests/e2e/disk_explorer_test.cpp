// The disk explorer on a real X server with a window manager, used with the mouse and keyboard:
// opened from its desktop icon on drive C's root, a JPEG and a text previewed, "&Ejecutar" on the
// text opening the text viewer, and a drive whose target is missing leaving both lists as they were.
#include "tests/e2e/x_session.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

const char* const kExplorer = "Explorador de Disco";
const char* const kTextViewer = "Visor de Texto - Orvik";
const QByteArray kText = "Hola desde el disco\r\nSegunda línea";
// The file list's rows in the client area: C:\ holds leeme.txt, then playa.jpg.
const QPoint kTextRow(240, 49);
const QPoint kPhotoRow(240, 63);
// Both lists, above the date picker.
const QRect kLists(8, 40, 377, 216);

class ExplorerOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString root = x.home() + "/orvik/drives/c";
        ASSERT_TRUE(QDir().mkpath(root));
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(ORVIK_SAMPLES "/jpeg/pillow/hopper.jpg"), root + "/playa.jpg"));
        QFile text(root + "/leeme.txt");
        ASSERT_TRUE(text.open(QIODevice::WriteOnly) && text.write(kText) == kText.size());
        text.close();
        ASSERT_TRUE(QFile::link(x.home() + "/no-esta", x.home() + "/orvik/drives/q"));

        x.start(ORVIK_BINARY);
        ASSERT_TRUE(waitFor([&] { return !x.visibleWindows("Orvik System").isEmpty(); }));
        click(QPoint(24, 536)); // the explorer's icon
        ASSERT_TRUE(waitFor([&] { return !(explorer = x.visibleWindows(kExplorer).value(0)).isEmpty(); }));
        ASSERT_TRUE(waitFor([&] { return x.activeWindow() == explorer; }));
        client = x.geometry(explorer);
        ASSERT_EQ(client.size(), QSize(666, 289));
    }

    void click(QPoint at) const
    {
        x.run("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
    }
    void clickIn(QPoint at) const { click(client.topLeft() + at); }
    void key(const QString& keys) const { x.run("xdotool", {"key", keys}); }
    // What the focused window's Ctrl+C puts on the clipboard.
    QString copied() const
    {
        x.run("xdotool", {"key", "ctrl+c"});
        return x.run("xclip", {"-selection", "clipboard", "-o"});
    }
    // Whether the preview shows the photo's pixels from its top-left corner.
    bool previewShowsPhoto() const
    {
        const QImage photo = QImage(QStringLiteral(ORVIK_SAMPLES "/jpeg/pillow/hopper.jpg"))
                                 .convertToFormat(QImage::Format_RGB32);
        const QImage shot = x.windowShot(explorer).copy(QRect(QPoint(392, 40), photo.size()));
        if (photo.isNull() || shot.size() != photo.size()) return false;
        for (int y = 0; y < photo.height(); ++y)
            for (int x_ = 0; x_ < photo.width(); ++x_) {
                const QRgb a = photo.pixel(x_, y), b = shot.pixel(x_, y);
                const int off = std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                                std::abs(qBlue(a) - qBlue(b));
                if (off > 6) return false; // decoders may round differently
            }
        return true;
    }

    XSession x;
    QString explorer;
    QRect client; // the explorer's client area on the screen
};

TEST_F(ExplorerOnScreen, PreviewsAndRunsFromTheRootOfCAndADriveNotReadyMovesNoList)
{
    clickIn(kPhotoRow);
    EXPECT_TRUE(waitFor([&] { return previewShowsPhoto(); })) << "the JPEG in the preview";

    clickIn(kTextRow);
    clickIn(QPoint(500, 150)); // into the text preview
    key("ctrl+a");
    EXPECT_TRUE(waitFor([&] { return copied() == QString::fromUtf8(kText).replace("\r\n", "\n"); }))
        << copied().toStdString();

    clickIn(QPoint(620, 32)); // "&Ejecutar"
    QString viewer;
    ASSERT_TRUE(waitFor([&] { return !(viewer = x.visibleWindows(kTextViewer).value(0)).isEmpty(); }));
    ASSERT_TRUE(waitFor([&] { return x.activeWindow() == viewer; }));
    key("ctrl+a");
    EXPECT_TRUE(waitFor([&] { return copied() == QString::fromUtf8(kText).replace("\r\n", "\n"); }))
        << "the text viewer holds the file";
    key("alt+F4");
    ASSERT_TRUE(waitFor([&] { return x.activeWindow() == explorer; }));

    // The drive box, focused and closed: c, q, z.
    clickIn(QPoint(200, 27));
    key("Escape");
    ASSERT_TRUE(waitFor([&] { return x.activeWindow() == explorer; }));
    const QImage before = x.windowShot(explorer).copy(kLists);
    key("Down");
    QString box;
    ASSERT_TRUE(waitFor([&] { return !(box = x.visibleWindows("Orvik - Brisal").value(0)).isEmpty(); }));
    x.run("xdotool", {"windowactivate", "--sync", box});
    EXPECT_TRUE(waitFor([&] { return copied().contains("I/O error 21."); })) << copied().toStdString();
    key("Return");
    ASSERT_TRUE(waitFor([&] { return x.activeWindow() == explorer; }));
    EXPECT_TRUE(waitFor([&] { return x.windowShot(explorer).copy(kLists) == before; }))
        << "both lists where they were";
    clickIn(kPhotoRow);
    EXPECT_TRUE(waitFor([&] { return previewShowsPhoto(); })) << "the file list still on C:\\";
}

} // namespace
