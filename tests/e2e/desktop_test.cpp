// The shell's desktop as a user sees it on a real X server with a window manager and a panel:
// what shows at start, the clock, the companion, and the right-click menu.
#include "tests/e2e/x_session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <gtest/gtest.h>

namespace {

class DesktopOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The panel has to be on screen before the shell starts; otherwise the later checks that
        // it is gone would pass with nothing hidden.
        x.start(STAND_IN_DOCK);
        ASSERT_TRUE(waitFor([&] { return !x.visibleWindows("Panel de prueba").isEmpty(); }));
        // Placed before the shell starts: seedDriveC leaves a path that already exists alone, so
        // these scripts stay and their logs count the runs.
        placeCompanion("ab/all/vorne.com", "activation");
        placeCompanion("aa/all/lumbra.com", "exit");

        shell = &x.start(ORVIK_BINARY);
        ASSERT_TRUE(waitFor([&] { return !x.visibleWindows("Orvik System").isEmpty(); }));
        // A visible window may not have its state yet, so the tests begin only once the window
        // manager reports it above the others.
        ASSERT_TRUE(waitFor([&] { return x.netWmState(desktop()).contains("_NET_WM_STATE_ABOVE"); }));
        background =
            QImage(ORVIK_SOURCE_DIR "/art/desktop/background.bmp").convertToFormat(QImage::Format_RGB32);
        // Without the picture no pixel comparison means anything, and the checks that expect a
        // difference could pass for that reason alone.
        ASSERT_FALSE(background.isNull());
    }

    // A companion program that notes each of its runs in the log of its role.
    void placeCompanion(const QString& path, const QString& role)
    {
        const QString file = x.home() + "/orvik/drives/c/orvik/system/" + path;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
        QFile companion(file);
        ASSERT_TRUE(companion.open(QIODevice::WriteOnly));
        // Each run appends one line, so two runs leave "ran" twice and companionRuns returns 2.
        companion.write(QString("#!/bin/sh\necho ran >> '%1/%2.log'\n").arg(x.home(), role).toUtf8());
        companion.close();
        companion.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // A log that does not exist yet counts as 0 runs, so this can be polled before the companion
    // has started.
    int companionRuns(const QString& role) const
    {
        QFile log(x.home() + "/" + role + ".log");
        return log.open(QIODevice::ReadOnly) ? int(log.readAll().count('\n')) : 0;
    }
    QString desktop() const { return x.visibleWindows("Orvik System").value(0); }
    // The shell's windows on screen, menus included.
    int shellWindowsShown() const
    {
        // The anchored pattern leaves out windows whose class name merely contains the word. The
        // desktop alone gives 1, an open menu 2, its submenu 3.
        return int(x.run("xdotool", {"search", "--onlyvisible", "--classname", "^orvik$"})
                       .split('\n', Qt::SkipEmptyParts)
                       .size());
    }
    // Whether the screen shows the background picture, untouched, over a rectangle.
    bool showsBackground(const QImage& shot, const QRect& area) const
    {
        // Screen and picture share coordinates, which holds only while the picture is drawn
        // unscaled from the top-left corner. QRect's bottom() and right() are inside the area,
        // hence <=: kFirstButton covers rows 88 to 136.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (shot.pixel(x, y) != background.pixel(x, y)) return false;
        return true;
    }
    void rightClick(int x_, int y_)
    {
        x.run("xdotool", {"mousemove", QString::number(x_), QString::number(y_), "click", "3"});
    }

    XSession x;
    QProcess* shell = nullptr;
    QImage background;
};

// Screen coordinates, which must follow the desktop's layout.
const QRect kFirstButton(32, 88, 100, 49);
const QRect kFirstIcon(8, 520, 32, 32);
const QRect kClockLine(32, 560, 400, 23);

TEST_F(DesktopOnScreen, ComesUpWithBackgroundIconsAndClockHidesThePanelAndStartsTheCompanionOnce)
{
    EXPECT_TRUE(waitFor([&] { return x.visibleWindows("Panel de prueba").isEmpty(); }))
        << "the panel is hidden";
    EXPECT_TRUE(waitFor([&] { return companionRuns("activation") == 1; }));

    QImage shot;
    ASSERT_TRUE(waitFor([&] {
        // Kept outside the lambda so that the checks below judge the same frame that passed here.
        shot = x.screenshot();
        return !shot.isNull() && showsBackground(shot, {400, 100, 300, 300});
    })) << "the background picture is drawn at its own size from the top-left corner";
    EXPECT_TRUE(showsBackground(shot, kFirstButton)) << "the picture buttons are hidden";
    EXPECT_FALSE(showsBackground(shot, kFirstIcon)) << "the icons are shown";

    // The clock line ticks: its pixels change within two seconds.
    const QImage clock = shot.copy(kClockLine);
    EXPECT_TRUE(waitFor([&] { return x.screenshot().copy(kClockLine) != clock; }, std::chrono::seconds(2)));
    // Checked after the clock has changed, so a start repeated at each tick has had a chance to be
    // logged.
    EXPECT_EQ(companionRuns("activation"), 1) << "the companion starts once, not at every tick or repaint";
}

TEST_F(DesktopOnScreen, RightClickOpensTheMenuOnTheBackgroundOnlyAndItsEntriesWork)
{
    ASSERT_TRUE(waitFor([&] { return shellWindowsShown() == 1; }));
    // The point lies inside kFirstIcon, which spans 8 to 39 across and 520 to 551 down.
    rightClick(15, 530); // an icon
    // A menu that must not appear cannot be waited for, so a wrong one is given time to show.
    QThread::msleep(400);
    EXPECT_EQ(shellWindowsShown(), 1) << "no menu on an icon";

    rightClick(400, 300);
    ASSERT_TRUE(waitFor([&] { return shellWindowsShown() == 2; })) << "the desktop menu opens";
    x.run("xdotool", {"key", "u"}); // "&User Master"
    ASSERT_TRUE(waitFor([&] { return shellWindowsShown() == 3; }));
    x.run("xdotool", {"key", "o"}); // "Ocultar o Mostrar Elementos"
    EXPECT_TRUE(waitFor([&] { return shellWindowsShown() == 1; }));
    // Eight picture buttons, 56 pixels apart from 88 to 480, then six icons along the row at 520.
    const QRect elements[] = {{32, 88, 100, 20},  {32, 144, 100, 20}, {32, 200, 100, 20}, {32, 480, 100, 20},
                              {32, 256, 100, 20}, {32, 312, 100, 20}, {32, 368, 100, 20}, {32, 424, 100, 20},
                              {8, 520, 32, 32},   {40, 520, 32, 32},  {680, 520, 32, 32}, {760, 520, 32, 32},
                              {720, 520, 32, 32}, {72, 520, 32, 25}};
    // The first button is hidden at start, so its appearance tells that the menu entry has taken
    // effect.
    ASSERT_TRUE(waitFor([&] { return !showsBackground(x.screenshot(), kFirstButton); }));
    const QImage shot = x.screenshot();
    for (const QRect& element : elements)
        EXPECT_FALSE(showsBackground(shot, element))
            << "all fourteen elements are shown: " << element.x() << "," << element.y();
}

TEST_F(DesktopOnScreen, WindowsEntryStartsTheExitCompanionAndEndsTheShellLeavingThePanelHidden)
{
    ASSERT_TRUE(waitFor([&] { return x.visibleWindows("Panel de prueba").isEmpty(); }));
    // Seen running first, so that its absence after the shell ends proves that it stopped.
    ASSERT_TRUE(waitFor([&] { return x.processesRunning(PANEL_WATCHER).size() == 1; }))
        << "the panel's watcher";
    rightClick(400, 300);
    ASSERT_TRUE(waitFor([&] { return shellWindowsShown() == 2; }));
    x.run("xdotool", {"key", "m"}); // "Ca&mbiar Interface Grafica"
    ASSERT_TRUE(waitFor([&] { return shellWindowsShown() == 3; }));
    x.run("xdotool", {"key", "w"}); // "&Windows"
    ASSERT_TRUE(shell->waitForFinished(5000));
    EXPECT_EQ(shell->exitCode(), 0);
    // The companion is a process of its own and may write its log after the shell has ended, hence
    // the wait.
    EXPECT_TRUE(waitFor([&] { return companionRuns("exit") == 1; })) << "it outlives the shell";
    EXPECT_TRUE(waitFor([&] { return x.processesRunning(PANEL_WATCHER).isEmpty(); }))
        << "the watcher does not";
    // Leaves time for a late reappearance of the panel, once both the shell and the watcher are
    // gone.
    QThread::msleep(300);
    EXPECT_TRUE(x.visibleWindows("Panel de prueba").isEmpty())
        << "neither the shell nor its watcher shows the panel again: that is the exit companion's part";
}

} // namespace
