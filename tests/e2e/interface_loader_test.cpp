// The alternative interface loader under a real window manager: while its notice is up the desktop
// is iconified and off the top, the program starts once per opening whatever the user activates
// meanwhile, and closing the notice brings the desktop back over the whole screen, on top.
#include "tests/e2e/driven_shell.h"

#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

namespace {

class LoaderOnScreen : public DrivenShell {
protected:
    void SetUp() override
    {
        x.writeProgram("drives/c/orvik/control/pelto.exe", "echo ran >> '" + starts + "'\n");
        x.writeProgram("drives/c/orvik/system/ab/all/vorne.com", "echo ran >> '" + companionStarts + "'\n");
        DrivenShell::SetUp();
    }
    static int runs(const QString& log)
    {
        QFile file(log);
        return file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) : 0;
    }
    int programStarts() const { return runs(starts); }
    bool iconified(const QString& window) const
    {
        return x.netWmState(window).contains("_NET_WM_STATE_HIDDEN") &&
               x.run("xprop", {"-id", window, "WM_STATE"}).contains("Iconic") &&
               !x.run("xwininfo", {"-id", window}).contains("IsViewable");
    }
    bool backOnTop(const QString& window) const
    {
        const QStringList state = x.netWmState(window);
        return !state.contains("_NET_WM_STATE_HIDDEN") && state.contains("_NET_WM_STATE_ABOVE") &&
               state.contains("_NET_WM_STATE_FULLSCREEN") &&
               x.run("xwininfo", {"-id", window}).contains("IsViewable") &&
               x.geometry(window) == QRect(QPoint(0, 0), x.screenSize());
    }

    const QString starts = x.home() + "/pelto-starts";
    // The desktop's activation companion, which runs again only if the desktop's activation does.
    const QString companionStarts = x.home() + "/companion-starts";
};

TEST_F(LoaderOnScreen, EachOpeningMinimisesTheDesktopAndStartsTheProgramOnceClosingBringsItBack)
{
    // The companion runs in a terminal of its own; the test starts once that has come and gone.
    ASSERT_TRUE(waitFor(
        [&] {
            return runs(companionStarts) == 1 &&
                   x.run("xdotool", {"search", "--onlyvisible", "--class", "xterm"}).trimmed().isEmpty() &&
                   desktopAbove();
        },
        std::chrono::seconds(10)));
    const QString desk = desktop();
    ASSERT_FALSE(desk.isEmpty());
    QString other;
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        send("modal 11");
        QString notice;
        ASSERT_TRUE(waitFor([&] { return !(notice = x.visibleWindows("Orvik Pelto").value(0)).isEmpty(); }));
        EXPECT_TRUE(waitFor([&] { return iconified(desk); })) << x.netWmState(desk).join(' ').toStdString();
        EXPECT_FALSE(x.netWmState(desk).contains("_NET_WM_STATE_ABOVE"));
        EXPECT_TRUE(waitFor([&] { return programStarts() == opening; }));

        if (opening == 1) {
            // The user goes to another program and comes back to the notice.
            x.start("xlogo");
            ASSERT_TRUE(waitFor([&] {
                other = x.run("xdotool", {"search", "--onlyvisible", "--class", "^xlogo$"}).trimmed();
                return !other.isEmpty();
            }));
            x.run("xdotool", {"windowactivate", "--sync", other});
            x.run("xdotool", {"windowactivate", "--sync", notice});
            EXPECT_TRUE(waitFor([&] { return x.activeWindow() == notice; }));
            QThread::msleep(300);
            EXPECT_EQ(programStarts(), 1) << "coming back to the notice starts nothing";
            EXPECT_TRUE(iconified(desk)) << "the desktop stays minimised while the notice is up";
            // Its close box, through the window manager.
            x.run("xdotool", {"key", "alt+F4"});
        } else {
            send("close 11");
        }
        EXPECT_TRUE(waitFor([&] { return !shown("Orvik Pelto"); }))
            << "active " << x.activeWindow().toStdString() << ", other " << other.toStdString() << ", stack "
            << x.stacking().join(' ').toStdString();
        EXPECT_TRUE(waitFor([&] { return backOnTop(desk); })) << x.netWmState(desk).join(' ').toStdString();
        EXPECT_TRUE(waitFor([&] { return x.stackedBelow(other, desk) && x.activeWindow() == desk; }))
            << "over the other program, and active";
    }
    QThread::msleep(300);
    EXPECT_EQ(programStarts(), 2);
    EXPECT_EQ(runs(companionStarts), 1) << "the desktop back on top runs no activation of its own";
}

} // namespace
