// Two roads a user takes through the shell on a real X server with a window manager, by mouse and
// keyboard alone: a file of no known kind from the explorer through the open-with chooser into the
// editor, the explorer staying above the desktop all the while; and the quick bar from the desktop menu, a
// console shown from it and left with "exit", the viewer left open behind the desktop, which the desktop menu
// then cannot open modally.
#include "tests/e2e/x_session.h"

#include <QDir>
#include <QFile>
#include <QThread>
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
        x.start(ORVIK_BINARY);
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
    void click(QPoint at) const
    {
        x.run("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
    }
    void clickIn(const QString& window, QPoint at) const { click(x.geometry(window).topLeft() + at); }
    void keys(const QStringList& keys) const { x.run("xdotool", QStringList{"key", "--delay", "80"} + keys); }
    QString clipboard() const { return x.run("xclip", {"-selection", "clipboard", "-o"}); }

    XSession x;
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
