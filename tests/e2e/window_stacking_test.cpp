// The desktop on a real X server with a window manager: full screen and always on top, giving
// that place up while anything is modal or another program is active, and ending cleanly on
// SIGTERM.
#include "tests/e2e/driven_shell.h"

#include <QFile>
#include <QRect>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

namespace {

const char* const kAbove = "_NET_WM_STATE_ABOVE";

using Driven = DrivenShell;

// Runs the shell's own binary rather than the driver, so what is checked here is a plain start
// with nothing sent to it.
TEST(Desktop, ComesUpAloneOverTheWholeScreenOnTopAndEndsWithCodeZeroOnSigterm)
{
    XSession x;
    QProcess& shell = x.start(ORVIK_BINARY);
    QString desktop;
    ASSERT_TRUE(waitFor([&] { return !(desktop = x.visibleWindows("Orvik System").value(0)).isEmpty(); }));
    EXPECT_TRUE(waitFor([&] { return x.geometry(desktop) == QRect(QPoint(0, 0), x.screenSize()); }))
        << "geometry " << x.geometry(desktop).width() << "x" << x.geometry(desktop).height();
    EXPECT_TRUE(waitFor([&] { return x.netWmState(desktop).contains(kAbove); }));
    // Searching by process id and not by title finds a second window whatever it is called.
    // xdotool prints one id per line, so a size of 1 means the desktop alone.
    const QString mine =
        x.run("xdotool", {"search", "--onlyvisible", "--pid", QString::number(shell.processId())});
    EXPECT_EQ(mine.split('\n', Qt::SkipEmptyParts).size(), 1) << "only the desktop is shown:\n"
                                                              << mine.toStdString();

    // On Unix terminate() sends SIGTERM. A process killed by the signal itself would be reported
    // as CrashExit, so NormalExit with code 0 shows that the shell caught it and left through its
    // own exit.
    shell.terminate();
    ASSERT_TRUE(shell.waitForFinished(5000));
    EXPECT_EQ(shell.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(shell.exitCode(), 0);
}

TEST_F(Driven, DesktopGivesUpTheTopWhileWindowsAreModalAndTakesItBackAfter)
{
    // The desktop has to be on top first: without this wait the later check that it is not above
    // could pass before it had ever got there.
    ASSERT_TRUE(waitFor([&] { return desktopAbove(); }));
    send("modal 9");
    ASSERT_TRUE(waitFor([&] { return shown("Fecha del Zidador"); }));
    EXPECT_TRUE(waitFor([&] { return !desktopAbove(); }));

    // A second modal window opens over the first and closes again, so the desktop has to tell "one
    // modal window gone" from "none left".
    send("modal 13");
    ASSERT_TRUE(waitFor([&] { return shown("Visor de Texto - Orvik"); }));
    send("close 13");
    EXPECT_TRUE(waitFor([&] { return !shown("Visor de Texto - Orvik"); }));
    EXPECT_TRUE(shown("Fecha del Zidador"));
    EXPECT_FALSE(desktopAbove()) << "still modal: the date window is up";
    EXPECT_TRUE(waitFor([&] {
        return stackedBelow(desktop(), x.visibleWindows("Fecha del Zidador").value(0));
    })) << "the date window stays above the desktop";

    send("close 9");
    EXPECT_TRUE(waitFor([&] { return !shown("Fecha del Zidador"); }));
    EXPECT_TRUE(waitFor([&] { return desktopAbove(); }));
}

// The desktop gives up the top for the error box as for any modal window, and the box is answered
// by keyboard alone.
TEST_F(Driven, ErrorBoxIsShownOverTheDesktopAndOkGivesEverythingBack)
{
    ASSERT_TRUE(waitFor([&] { return desktopAbove(); }));
    send("fail Unknown picture file extension (.gif)");
    QString box;
    ASSERT_TRUE(waitFor([&] { return !(box = x.visibleWindows("Orvik - Brisal").value(0)).isEmpty(); }));
    EXPECT_TRUE(waitFor([&] { return !desktopAbove(); }));
    x.run("xdotool", {"windowactivate", "--sync", box});
    x.run("xdotool", {"key", "--window", box, "Return"});
    EXPECT_TRUE(waitFor([&] { return !shown("Orvik - Brisal"); }));
    EXPECT_TRUE(waitFor([&] { return desktopAbove(); }));
}

TEST_F(Driven, ClosingAModalWindowGivesTheActivationBackToTheWindowThatHadIt)
{
    // Three windows build up: the quick bar is modal, the explorer is shown from it without being
    // modal, and the viewer is modal over both. Closing the viewer must lead back to the explorer,
    // which was active last, and not to the bar, which is the modal window still open.
    send("modal 16");
    ASSERT_TRUE(waitFor([&] { return shown("Welcome to Orvik"); }));
    send("show 10"); // as the quick bar does
    QString explorer;
    ASSERT_TRUE(
        waitFor([&] { return !(explorer = x.visibleWindows("Explorador de Disco").value(0)).isEmpty(); }));
    x.run("xdotool", {"windowactivate", "--sync", explorer});
    send("modal 12");
    ASSERT_TRUE(waitFor([&] { return shown("Visor de Imagenes - Orvik"); }));
    send("close 12");
    EXPECT_TRUE(waitFor([&] { return !shown("Visor de Imagenes - Orvik") && x.activeWindow() == explorer; }));
    // waitFor returns at the first moment the explorer is active. The pause and second look catch
    // an activation that moves on afterwards.
    QThread::msleep(300);
    EXPECT_EQ(x.activeWindow(), explorer);
    // The quick bar is still modal, so the desktop must not have climbed back over it.
    EXPECT_TRUE(stackedBelow(desktop(), x.visibleWindows("Welcome to Orvik").value(0)));
}

// Programs the shell starts are seen: the desktop lies below another program's active window
// and takes its place back, without its activation handler, once the user comes back to it.
class StartedProgram : public DrivenShell {
protected:
    void SetUp() override
    {
        // Both scripts are written before the base SetUp, so they are in place by the time the
        // shell can look for them. The first adds a line per run, which makes the line count the
        // number of runs. The second records its pid and then uses exec, so sleep keeps that same
        // pid and can be ended by it.
        x.writeProgram("drives/c/orvik/system/ab/all/vorne.com", "echo start >> '" + starts + "'\n");
        x.writeProgram("drives/c/orvik/kelmo.com", "echo $$ > '" + programPid + "'\nexec sleep 60\n");
        DrivenShell::SetUp();
    }
    // A log that does not exist yet counts as no starts.
    int companionStarts() const
    {
        QFile log(starts);
        return log.open(QIODevice::ReadOnly) ? int(log.readAll().count('\n')) : 0;
    }
    QString terminal() const
    {
        return x.run("xdotool", {"search", "--onlyvisible", "--class", "xterm"}).trimmed();
    }

    // These initialisers run after the base class is built, so x and its home folder already
    // exist.
    const QString starts = x.home() + "/companion-starts";
    const QString programPid = x.home() + "/kelmo-pid";
};

TEST_F(StartedProgram, LiesAboveTheDesktopWhileActiveAndBelowOnceTheUserIsBack)
{
    // One start is the baseline that the last check of this test compares with. Its terminal has
    // to be gone too, or terminal() could return the companion's window in place of the program's.
    ASSERT_TRUE(waitFor([&] { return companionStarts() == 1; }, std::chrono::seconds(10)));
    ASSERT_TRUE(waitFor([&] { return terminal().isEmpty() && desktopAbove(); }, std::chrono::seconds(10)))
        << "the companion's own terminal came and went";

    send("launch C:\\ORVIK\\kelmo.com");
    QString program;
    ASSERT_TRUE(waitFor([&] { return !(program = terminal()).isEmpty(); }, std::chrono::seconds(10)));
    ASSERT_TRUE(waitFor([&] { return x.activeWindow() == program; }));
    EXPECT_TRUE(waitFor([&] { return !desktopAbove() && stackedBelow(desktop(), program); }))
        << "the terminal lies above the desktop while it is active";

    // Checked in both directions during the test: the state atom says what the desktop asks for,
    // the stacking order what the window manager made of it.
    clickDesktop();
    EXPECT_TRUE(waitFor([&] { return desktopAbove() && stackedBelow(program, desktop()); }))
        << "back on the desktop, it lies above the terminal again";
    EXPECT_EQ(x.activeWindow(), desktop());

    x.run("xdotool", {"windowactivate", "--sync", program});
    EXPECT_TRUE(waitFor([&] { return !desktopAbove() && stackedBelow(desktop(), program); }));
    // The program ends while it is active: the window manager hands the desktop the activation.
    QFile pid(programPid);
    ASSERT_TRUE(pid.open(QIODevice::ReadOnly));
    // The signal ends sleep itself, and xterm closes once the program it runs has ended.
    kill(pid_t(pid.readAll().trimmed().toLongLong()), SIGTERM);
    EXPECT_TRUE(waitFor([&] { return terminal().isEmpty(); }));
    EXPECT_TRUE(waitFor([&] { return desktopAbove(); }));

    // Nothing can be waited for when the point is that nothing happens, so an unwanted second run
    // gets this long to write its line.
    QThread::msleep(300);
    EXPECT_EQ(companionStarts(), 1) << "coming back from another program runs no activation handler";
}

} // namespace
