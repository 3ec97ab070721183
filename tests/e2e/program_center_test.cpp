// The Program Center as a user meets it on a real X server: a folder entered with double-clicks
// on its second page, a program picked on the first and started by "&Ejecutar", which runs in
// that folder.
#include "tests/e2e/driven_shell.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

class ProgramCenterOnScreen : public DrivenShell {
protected:
    void SetUp() override
    {
        // Named .exe, so it starts with no terminal; it writes down the folder it runs in.
        x.writeProgram("drives/c/A juegos/marca.exe", "pwd > \"$HOME/donde\"\n");
        DrivenShell::SetUp();
    }
    // A point of the window's client area, at its place on the screen.
    void click(QPoint at, int times = 1) const
    {
        const QPoint on = client.topLeft() + at;
        x.run("xdotool", {"mousemove", QString::number(on.x()), QString::number(on.y()), "click", "--repeat",
                          QString::number(times), "--delay", "80", "1"});
    }
    QString recorded() const
    {
        QFile file(x.home() + "/donde");
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll().trimmed()) : QString();
    }

    QRect client;
};

TEST_F(ProgramCenterOnScreen, StartsTheProgramPickedInTheFolderChosenThere)
{
    send("modal 14");
    QString window;
    ASSERT_TRUE(waitFor([&] { return !(window = x.visibleWindows("Program Center").value(0)).isEmpty(); }));
    x.run("xdotool", {"windowactivate", "--sync", window});
    client = x.geometry(window);
    ASSERT_EQ(client.size(), QSize(380, 313));

    // The second page is up, its folder list on C:\orvik: rows of 16 pixels from 8 below the page
    // area's top, which lies under the tabs.
    const int folderRows = 56 + 25 + 8 + 1;
    click({60, folderRows + 8}, 2);        // "C:\"
    click({60, folderRows + 16 + 8}, 2);   // "A juegos", the first folder of C:\ by name
    click({78, 56 + 12});                  // the first tab, "Programas Encontrados"
    click({60, 56 + 25 + 1 + 6});          // the file list's first row, marca.exe
    click({10 + 248 + 56, 56 + 25 + 104}); // "&Ejecutar"

    ASSERT_TRUE(waitFor([&] { return !recorded().isEmpty(); }, std::chrono::seconds(10)))
        << "the program never ran";
    EXPECT_EQ(QFileInfo(recorded()).canonicalFilePath(),
              QFileInfo(x.home() + "/orvik/drives/c/A juegos").canonicalFilePath());
    EXPECT_TRUE(shown("Program Center")) << "it stays open";
}

} // namespace
