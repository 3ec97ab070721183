// The desktop on a real X server with a window manager: full screen and always on top, giving
// that place up while anything is modal or another window is active, every window shown or made
// active lying above it until the user is back on it, and ending cleanly on SIGTERM.
#include "tests/e2e/driven_shell.h"

#include <QFile>
#include <QRect>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <vector>

namespace {

const char* const kAbove = "_NET_WM_STATE_ABOVE";
const char* const kBar = "Welcome to Orvik";
const char* const kExplorer = "Explorador de Disco";
const char* const kChooser = "Orvik - Abrir Con...";
const char* const kEditor = "OrvWrite";
const char* const kViewer = "Visor de Imagenes - Orvik";
const char* const kErrorBox = "Orvik - Brisal";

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
    ASSERT_TRUE(waitFor([&] { return desktopAbove(); }));
    send("modal 9");
    ASSERT_TRUE(waitFor([&] { return shown("Fecha del Zidador"); }));
    EXPECT_TRUE(waitFor([&] { return !desktopAbove(); }));

    send("modal 13");
    ASSERT_TRUE(waitFor([&] { return shown("Visor de Texto - Orvik"); }));
    send("close 13");
    EXPECT_TRUE(waitFor([&] { return !shown("Visor de Texto - Orvik"); }));
    EXPECT_TRUE(shown("Fecha del Zidador"));
    EXPECT_FALSE(desktopAbove()) << "still modal: the date window is up";
    EXPECT_TRUE(waitFor([&] {
        return x.stackedBelow(desktop(), x.visibleWindows("Fecha del Zidador").value(0));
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
    QThread::msleep(300);
    EXPECT_EQ(x.activeWindow(), explorer);
    EXPECT_TRUE(x.stackedBelow(desktop(), x.visibleWindows("Welcome to Orvik").value(0)));
}

// A road through the windows as the handlers take it, a step being the shell_driver lines one handler
// runs; "ok" is the user's Return in the error box.
struct Step {
    const char* line;
    const char* activeAfter; // the window that is active once the step has run
};

struct StackingRoad {
    const char* name;
    std::vector<Step> steps;
    std::vector<const char*> aboveTheDesktop; // at the road's end, every one of them shown
};

void PrintTo(const StackingRoad& road, std::ostream* out)
{
    *out << road.name;
}

class WindowsAboveTheDesktop : public DrivenShell, public ::testing::WithParamInterface<StackingRoad> {
protected:
    void take(const Step& step)
    {
        if (QString(step.line) == "ok") {
            const QString box = x.visibleWindows(kErrorBox).value(0);
            x.run("xdotool", {"windowactivate", "--sync", box});
            x.run("xdotool", {"key", "--window", box, "Return"});
            ASSERT_TRUE(waitFor([&] { return !shown(kErrorBox); })) << "the error box stays";
        } else {
            send(step.line);
        }
        ASSERT_TRUE(waitFor([&] { return x.activeWindow() == x.visibleWindows(step.activeAfter).value(0); }))
            << step.activeAfter << " is not active after " << step.line;
    }
};

const StackingRoad kStackingRoads[] = {
    {"ExplorerShowsTheChooser", {{"modal 10", kExplorer}, {"show 15", kChooser}}, {kExplorer, kChooser}},
    {"ChooserShowsTheEditor",
     {{"modal 10", kExplorer}, {"show 15", kChooser}, {"close 15\nshow 7", kEditor}},
     {kExplorer, kEditor}},
    {"BarExplorerChooser",
     {{"modal 16", kBar}, {"show 10", kExplorer}, {"show 15", kChooser}},
     {kBar, kExplorer, kChooser}},
    {"BarExplorerChooserEditor",
     {{"modal 16", kBar}, {"show 10", kExplorer}, {"show 15", kChooser}, {"close 15\nshow 7", kEditor}},
     {kBar, kExplorer, kEditor}},
    {"BarExplorerShowsTheViewerModally",
     {{"modal 16", kBar}, {"show 10", kExplorer}, {"modal 12", kViewer}},
     {kBar, kExplorer, kViewer}},
    // The viewer is open already: showing it modally fails, and the box's closing buries nothing.
    {"FailedModalShowing",
     {{"modal 16", kBar},
      {"show 12", kViewer},
      {"show 10", kExplorer},
      {"modal 12", kErrorBox},
      {"ok", kExplorer}},
     {kBar, kViewer, kExplorer}},
};

TEST_P(WindowsAboveTheDesktop, StayAboveItOnceShown)
{
    ASSERT_TRUE(waitFor([&] { return desktopAbove(); }));
    for (const Step& step : GetParam().steps) {
        take(step);
        if (HasFatalFailure()) return;
    }
    // The window manager restacks on each change of focus; give it time to do so wrongly.
    QThread::msleep(300);
    for (const char* title : GetParam().aboveTheDesktop) {
        const QString window = x.visibleWindows(title).value(0);
        ASSERT_FALSE(window.isEmpty()) << title << " is not shown";
        EXPECT_TRUE(x.stackedBelow(desktop(), window)) << title << " lies under the desktop";
    }
}

INSTANTIATE_TEST_SUITE_P(Roads, WindowsAboveTheDesktop, ::testing::ValuesIn(kStackingRoads),
                         [](const auto& info) { return std::string(info.param.name); });

// Left open by the quick bar, a window lies behind the desktop; made active from a taskbar or with
// Alt+Tab it comes above it, and a click on the desktop covers it again. Opening it modally still
// fails.
struct LeftOpen {
    const char* name;
    const char* show; // the shell_driver line the quick bar's icon runs
    const char* window;
    bool altTab; // made active with Alt+Tab, else as a taskbar does
};

void PrintTo(const LeftOpen& left, std::ostream* out)
{
    *out << left.name;
}

class LeftOpenByTheBar : public DrivenShell, public ::testing::WithParamInterface<LeftOpen> {};

const LeftOpen kLeftOpen[] = {
    {"ViewerFromATaskbar", "show 12", kViewer, false},
    {"EditorWithAltTab", "show 7", kEditor, true},
};

TEST_P(LeftOpenByTheBar, ComesAboveTheDesktopWhenMadeActiveAndUnderItOnceTheDesktopIsClicked)
{
    const LeftOpen& left = GetParam();
    send("modal 16");
    ASSERT_TRUE(waitFor([&] { return shown(kBar); }));
    send(left.show);
    QString window;
    ASSERT_TRUE(waitFor([&] { return !(window = x.visibleWindows(left.window).value(0)).isEmpty(); }));
    send("close 16");
    ASSERT_TRUE(waitFor([&] { return !shown(kBar) && x.activeWindow() == desktop(); }));
    EXPECT_TRUE(waitFor([&] { return desktopAbove() && x.stackedBelow(window, desktop()); }))
        << "the desktop covers what the bar left open";

    if (left.altTab)
        x.run("xdotool", {"key", "alt+Tab"});
    else
        x.run("xdotool", {"windowactivate", "--sync", window});
    ASSERT_TRUE(waitFor([&] { return x.activeWindow() == window; }));
    EXPECT_TRUE(waitFor([&] { return !desktopAbove() && x.stackedBelow(desktop(), window); }))
        << "the active window lies above the desktop";
    QThread::msleep(300);
    EXPECT_TRUE(x.stackedBelow(desktop(), window)) << "and stays there";

    clickDesktop();
    EXPECT_TRUE(waitFor([&] {
        return x.activeWindow() == desktop() && desktopAbove() && x.stackedBelow(window, desktop());
    })) << "back on the desktop, it covers the window again";

    send(QString("modal ") + QString(left.show).section(' ', 1));
    EXPECT_TRUE(waitFor([&] { return shown(kErrorBox); })) << "a window still open cannot be shown modally";
}

INSTANTIATE_TEST_SUITE_P(Roads, LeftOpenByTheBar, ::testing::ValuesIn(kLeftOpen),
                         [](const auto& info) { return std::string(info.param.name); });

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
    ASSERT_TRUE(waitFor([&] { return companionStarts() == 1; }, std::chrono::seconds(10)));
    ASSERT_TRUE(waitFor([&] { return terminal().isEmpty() && desktopAbove(); }, std::chrono::seconds(10)))
        << "the companion's own terminal came and went";

    send("launch C:\\ORVIK\\kelmo.com");
    QString program;
    ASSERT_TRUE(waitFor([&] { return !(program = terminal()).isEmpty(); }, std::chrono::seconds(10)));
    ASSERT_TRUE(waitFor([&] { return x.activeWindow() == program; }));
    EXPECT_TRUE(waitFor([&] { return !desktopAbove() && x.stackedBelow(desktop(), program); }))
        << "the terminal lies above the desktop while it is active";

    clickDesktop();
    EXPECT_TRUE(waitFor([&] { return desktopAbove() && x.stackedBelow(program, desktop()); }))
        << "back on the desktop, it lies above the terminal again";
    EXPECT_EQ(x.activeWindow(), desktop());

    x.run("xdotool", {"windowactivate", "--sync", program});
    EXPECT_TRUE(waitFor([&] { return !desktopAbove() && x.stackedBelow(desktop(), program); }));
    // The program ends while it is active: the window manager hands the desktop the activation.
    QFile pid(programPid);
    ASSERT_TRUE(pid.open(QIODevice::ReadOnly));
    kill(pid_t(pid.readAll().trimmed().toLongLong()), SIGTERM);
    EXPECT_TRUE(waitFor([&] { return terminal().isEmpty(); }));
    EXPECT_TRUE(waitFor([&] { return desktopAbove(); }));

    QThread::msleep(300);
    EXPECT_EQ(companionStarts(), 1) << "coming back from another program runs no activation handler";
}

} // namespace
