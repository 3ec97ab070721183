// Roads a user takes through the shell on a real X server with a window manager, by mouse and
// keyboard alone: a file of no known kind from the explorer through the open-with chooser into the
// editor, the explorer staying above the desktop all the while; a photo from the explorer's preview
// into the viewer and onto the desktop; and the quick bar from the desktop menu, a console shown from
// it and left with "exit", the viewer left open behind the desktop, which the desktop menu then cannot
// open modally.
#include "tests/e2e/x_session.h"
#include "tests/shell_memory.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

const QByteArray kNotes = "lista de la compra\r\npan y leche";

class UserRoads : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString root = x.home() + "/orvik/drives/c";
        ASSERT_TRUE(QDir().mkpath(root));
        QFile notes(root + "/compra.xyz");
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly) && notes.write(kNotes) == kNotes.size());
        notes.close();
        shell = &x.start(ORVIK_BINARY);
        ASSERT_TRUE(waitFor([&] { return !(desktop = window("Orvik System")).isEmpty(); }));
        ASSERT_TRUE(waitFor([&] { return x.activeWindow() == desktop; }));
    }

    QString window(const QString& title) const { return x.visibleWindows(title).value(0); }
    // Waits for a window of that title to be shown and active.
    QString waitForActive(const QString& title) const
    {
        QString shown;
        waitFor([&] { return !(shown = window(title)).isEmpty() && x.activeWindow() == shown; });
        return shown;
    }
    void click(QPoint at, int button = 1) const
    {
        x.run("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "click",
                          QString::number(button)});
    }
    void clickIn(const QString& window, QPoint at, int button = 1) const
    {
        click(x.geometry(window).topLeft() + at, button);
    }
    void keys(const QStringList& keys) const { x.run("xdotool", QStringList{"key", "--delay", "80"} + keys); }
    QString clipboard() const { return x.run("xclip", {"-selection", "clipboard", "-o"}); }

    XSession x;
    QProcess* shell = nullptr;
    QString desktop;
};

TEST_F(UserRoads, AFileOfNoKnownKindGoesFromTheExplorerThroughTheChooserIntoTheEditor)
{
    click({24, 536}); // the explorer's icon
    const QString explorer = waitForActive("Explorador de Disco");
    ASSERT_FALSE(explorer.isEmpty());
    clickIn(explorer, {240, 49}); // C:\ holds compra.xyz alone
    keys({"alt+e"});              // "&Ejecutar"
    const QString chooser = waitForActive("Orvik - Abrir Con...");
    ASSERT_FALSE(chooser.isEmpty()) << "neither a picture nor a text: the chooser comes";
    QThread::msleep(300);
    EXPECT_TRUE(x.stackedBelow(desktop, explorer) && x.stackedBelow(desktop, chooser))
        << "the explorer, whose selection the chooser acts on, stays in sight beside it";
    clickIn(chooser, {24, 152}); // "Editor de Texto"
    const QString editor = waitForActive("OrvWrite");
    ASSERT_FALSE(editor.isEmpty());
    EXPECT_TRUE(window("Orvik - Abrir Con...").isEmpty()) << "the chooser closed itself";
    QThread::msleep(300);
    EXPECT_TRUE(x.stackedBelow(desktop, explorer) && x.stackedBelow(desktop, editor));
    clickIn(editor, {200, 150});
    keys({"ctrl+a", "ctrl+c"});
    EXPECT_TRUE(waitFor([&] {
        return clipboard().toUtf8() == QByteArray("lista de la compra\npan y leche");
    })) << clipboard().toStdString();
}

// The same, with the photo of a 61-megapixel camera (7900 x 7900, 250 MB decoded) in C:\ beside the
// note, its colour (215, 75, 45) give or take its grain.
class PhotoRoad : public UserRoads {
protected:
    void SetUp() override
    {
        const QString root = x.home() + "/orvik/drives/c";
        ASSERT_TRUE(QDir().mkpath(root));
        QImage photo(7900, 7900, QImage::Format_RGB32);
        for (int y = 0; y < photo.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(photo.scanLine(y));
            for (int x_ = 0; x_ < photo.width(); ++x_) {
                const int grain = int((unsigned(x_) * 2654435761u ^ unsigned(y) * 2246822519u) >> 27);
                row[x_] = qRgb(200 + grain, 60 + grain, 30 + grain);
            }
        }
        ASSERT_TRUE(photo.save(root + "/foto.jpg", "JPG", 90));
        UserRoads::SetUp();
    }
    bool desktopShowsPhoto() const
    {
        const QColor shown = x.screenshot().pixelColor(50, 50);
        return std::abs(shown.red() - 215) + std::abs(shown.green() - 75) + std::abs(shown.blue() - 45) < 60;
    }
};

// In three windows at once, decoded once: it would not fit beside itself.
TEST_F(PhotoRoad, FromTheExplorersPreviewIntoTheViewerAndOntoTheDesktopDecodedOnce)
{
    ASSERT_FALSE(desktopShowsPhoto());
    // Files changed within the last 2 s are decoded anew each time.
    QThread::msleep(2100);

    click({24, 536}); // the explorer's icon
    const QString explorer = waitForActive("Explorador de Disco");
    ASSERT_FALSE(explorer.isEmpty());
    clickIn(explorer, {240, 63}); // C:\ holds compra.xyz, then foto.jpg
    keys({"alt+e"});              // "&Ejecutar"
    const QString viewer = waitForActive("Visor de Imagenes - Orvik");
    ASSERT_FALSE(viewer.isEmpty());
    clickIn(viewer, {300, 250}, 3); // the menu over the picture: "&Cargar Nueva Imagen"
    QThread::msleep(300);
    keys({"c"});
    ASSERT_TRUE(waitFor([&] { return x.activeWindow() != viewer; })) << "the picture dialog comes up";
    x.run("xdotool", {"type", "--delay", "10", "C:\\foto.jpg"});
    keys({"Return"});
    ASSERT_TRUE(waitFor([&] { return x.activeWindow() == viewer; }));
    clickIn(viewer, {300, 250}, 3);
    QThread::msleep(300);
    keys({"Down", "Down", "Down", "Return"}); // "Mostrar Imagen en Escritorio"
    EXPECT_TRUE(waitFor([&] { return desktopShowsPhoto(); }, std::chrono::seconds(10)))
        << "the photo on the desktop";
    EXPECT_TRUE(window("Orvik - Brisal").isEmpty()) << "no \"Out of memory.\"";

    const double peak = peakMegabytes(shell->processId());
    std::printf(
        "the shell's peak with one 7900 x 7900 photo in the explorer, the viewer and the desktop: %.0f MB\n",
        peak);
    EXPECT_GT(peak, 250) << "the photo was held";
    EXPECT_LT(peak, kMaxShellMegabytes);
}

TEST_F(UserRoads, TheQuickBarShowsWindowsThatOutliveItAndCannotThenBeOpenedModally)
{
    keys({"Menu", "u", "m"}); // the desktop menu: "&User Master", "Ca&mbiar a Modo Velmar"
    const QString bar = waitForActive("Welcome to Orvik");
    ASSERT_FALSE(bar.isEmpty());

    clickIn(bar, {192, 16}); // the graphic console
    const QString console = waitForActive("Consola de la terminal Grafica");
    ASSERT_FALSE(console.isEmpty());
    x.run("xdotool", {"type", "--delay", "40", "exit"});
    keys({"alt+e"});
    EXPECT_TRUE(waitFor([&] { return window("Consola de la terminal Grafica").isEmpty(); }))
        << "\"exit\" hides the console at once";
    EXPECT_FALSE(window("Welcome to Orvik").isEmpty()) << "the bar stays";

    clickIn(bar, {280, 16}); // the image viewer
    ASSERT_FALSE(waitForActive("Visor de Imagenes - Orvik").isEmpty());
    x.run("xdotool", {"windowactivate", "--sync", bar});
    keys({"alt+F4"}); // the bar's close box
    ASSERT_TRUE(waitFor([&] { return window("Welcome to Orvik").isEmpty(); }));
    ASSERT_TRUE(waitFor([&] { return x.activeWindow() == desktop; }));
    EXPECT_FALSE(window("Visor de Imagenes - Orvik").isEmpty()) << "the viewer stays open behind the desktop";

    keys({"Menu", "v"}); // "&Visor de Imagenes"
    QString box;
    ASSERT_TRUE(waitFor([&] { return !(box = window("Orvik - Brisal")).isEmpty(); }));
    x.run("xdotool", {"windowactivate", "--sync", box});
    keys({"ctrl+c"});
    EXPECT_TRUE(waitFor([&] { return clipboard().contains("Cannot make a visible window modal."); }))
        << clipboard().toStdString();
}

} // namespace
