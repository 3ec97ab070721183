// The shell under each window manager a user may have, and under none, as a user sees it: the
// desktop over the whole screen and over the panels, modal windows and those shown from them on top
// and taking clicks and keys, a started program seen and active, every window closing by its close
// box and by Alt+F4, and a click on the desktop covering what was above it.
#include "tests/e2e/x_session.h"

#include <QFile>
#include <QRect>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

namespace {

const char* const kDesktop = "Orvik System";
const char* const kShutdown = "Orvik [Apagando Zidador]";
const char* const kConsole = "Consola de la terminal Grafica";
const char* const kExplorer = "Explorador de Disco";
const char* const kBar = "Welcome to Orvik";
const char* const kEditor = "OrvWrite";

} // namespace

void PrintTo(const WindowManager& windowManager, std::ostream* out)
{
    *out << windowManager.name;
}

namespace {

class UnderWindowManager : public ::testing::TestWithParam<WindowManager> {
protected:
    UnderWindowManager() : x(GetParam()) {}

    void SetUp() override
    {
        x.writeProgram("drives/c/orvik/kelmo.com", "echo $$ > '" + programPid + "'\nexec sleep 60\n");
        x.start(STAND_IN_DOCK);
        ASSERT_TRUE(waitFor([&] { return !x.visibleWindows("Panel de prueba").isEmpty(); }));
        driver = &x.start(SHELL_DRIVER);
        ASSERT_TRUE(waitFor([&] { return !(desktop = window(kDesktop)).isEmpty(); }));
    }
    void TearDown() override
    {
        QFile pid(programPid);
        if (pid.open(QIODevice::ReadOnly)) kill(pid_t(pid.readAll().trimmed().toLongLong()), SIGTERM);
    }

    bool managed() const { return !GetParam().command.isEmpty(); }
    QString window(const QString& title) const { return x.visibleWindows(title).value(0); }
    QPoint centreOf(const QString& window) const { return x.geometry(window).center(); }
    void send(const QString& line)
    {
        driver->write((line + "\n").toUtf8());
        driver->waitForBytesWritten(1000);
    }
    void click(QPoint at) const
    {
        x.run("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
    }
    void clickIn(const QString& window, QPoint at) const { click(x.geometry(window).topLeft() + at); }
    void clickDesktop() const { click({900, 300}); }
    void altF4() const { x.run("xdotool", {"key", "alt+F4"}); }

    // The window of that title once it is shown, on top where it stands and active; empty if it never
    // gets there.
    QString onTopAndActive(const QString& title) const
    {
        QString shown;
        waitFor([&] {
            return !(shown = window(title)).isEmpty() && x.windowAt(centreOf(shown)) == shown &&
                   x.activeWindow() == shown;
        });
        return x.windowAt(centreOf(shown)) == shown && x.activeWindow() == shown ? shown : QString();
    }
    // The desktop covers the screen, the panels included, and is the active window.
    bool desktopCovers() const { return seenOverTheScreen() == QStringList(5, desktop); }
    // What lies on top at the screen's top left corner, its middle and along its bottom edge, where
    // the panels are, and which window is active.
    QStringList seenOverTheScreen() const
    {
        const QSize screen = x.screenSize();
        const int bottom = screen.height() - 6;
        QStringList seen;
        for (QPoint at : {QPoint(1, 1), QPoint(screen.width() / 2, screen.height() / 2), QPoint(1, bottom),
                          QPoint(screen.width() / 2, bottom)})
            seen << x.windowAt(at);
        return seen << x.activeWindow();
    }
    std::string seen() const
    {
        return ("on top, then active: " + seenOverTheScreen().join(' ') + "; the desktop is " + desktop +
                "; the window manager stacks " + x.stacking().join(' ') + "; states of the desktop: " +
                x.atoms(desktop, "_NET_WM_STATE").join(' '))
            .toStdString();
    }
    // Closed with the window manager's close box, the only box it offers, or with Alt+F4 where there
    // is none.
    void closeBox(const QString& window) const
    {
        if (managed()) {
            const QStringList offered = x.atoms(window, "_NET_WM_ALLOWED_ACTIONS");
            EXPECT_TRUE(offered.contains("_NET_WM_ACTION_CLOSE")) << "no close box";
            for (const char* action : {"_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ"})
                EXPECT_FALSE(offered.contains(action)) << action << " is offered";
            x.closeByWindowManager(window);
        } else {
            altF4();
        }
    }

    XSession x;
    QProcess* driver = nullptr;
    QString desktop;
    const QString programPid = x.home() + "/kelmo-pid";
};

TEST_P(UnderWindowManager, WindowsStackAsTheUserWorksWithThem)
{
    ASSERT_TRUE(waitFor([&] { return desktopCovers(); }))
        << "the desktop covers the screen and the panels; " << seen();
    EXPECT_EQ(x.geometry(desktop), QRect(QPoint(0, 0), x.screenSize()));

    // Modal windows, and those they show, lie on top and take the mouse and the keys.
    send("modal 6");
    const QString dialog = onTopAndActive(kShutdown);
    ASSERT_FALSE(dialog.isEmpty()) << "the shutdown dialog is on top and active; " << seen();
    clickIn(dialog, {272, 84}); // "Consola G"
    QString console = onTopAndActive(kConsole);
    ASSERT_FALSE(console.isEmpty()) << "the console shown from it is on top and active; " << seen();
    closeBox(console);
    EXPECT_TRUE(waitFor([&] { return window(kConsole).isEmpty(); })) << "the close box closes the console";
    ASSERT_EQ(onTopAndActive(kShutdown), dialog) << seen();
    clickIn(dialog, {272, 108}); // "Explorerador"
    const QString explorer = onTopAndActive(kExplorer);
    ASSERT_FALSE(explorer.isEmpty()) << "the explorer shown from it is on top and active; " << seen();
    altF4();
    EXPECT_TRUE(waitFor([&] { return window(kExplorer).isEmpty(); })) << "Alt+F4 closes the explorer";
    ASSERT_EQ(onTopAndActive(kShutdown), dialog) << seen();
    clickIn(dialog, {272, 36}); // "&Cancelar"
    EXPECT_TRUE(waitFor([&] { return window(kShutdown).isEmpty(); })) << "a click on \"&Cancelar\" acts";
    EXPECT_TRUE(waitFor([&] { return desktopCovers(); })) << "the desktop is back on top; " << seen();

    // A window with no frame takes the keys as well.
    click({696, 536}); // the editor's icon
    ASSERT_FALSE(onTopAndActive(kEditor).isEmpty()) << "the editor is on top and active; " << seen();
    x.run("xdotool", {"key", "alt+s"}); // "&Salir"
    EXPECT_TRUE(waitFor([&] { return window(kEditor).isEmpty(); })) << "the editor takes the keys";
    EXPECT_TRUE(waitFor([&] { return desktopCovers(); })) << "the desktop is back on top; " << seen();

    // A program started from the desktop is seen and active, until the desktop is clicked.
    click({776, 536}); // the text console program's icon
    QString program;
    EXPECT_TRUE(waitFor(
        [&] {
            program = x.run("xdotool", {"search", "--onlyvisible", "--class", "xterm"}).trimmed();
            return !program.isEmpty() && x.windowAt(centreOf(program)) == program &&
                   x.activeWindow() == program;
        },
        std::chrono::seconds(10)))
        << "the started program is on top and active; " << seen();
    clickDesktop();
    EXPECT_TRUE(waitFor([&] { return desktopCovers(); }))
        << "a click on the desktop covers the program; " << seen();

    // A window shown modelessly from a modal one stays above the desktop; left open, it comes above
    // it when made active, until the desktop is clicked.
    send("modal 16");
    const QString bar = onTopAndActive(kBar);
    ASSERT_FALSE(bar.isEmpty()) << "the quick bar is on top and active; " << seen();
    clickIn(bar, {16, 16}); // the explorer's icon
    ASSERT_EQ(onTopAndActive(kExplorer), explorer) << "the explorer shown from the bar is on top and active; " << seen();
    send("close 16");
    EXPECT_TRUE(waitFor([&] { return window(kBar).isEmpty(); }));
    clickDesktop();
    EXPECT_TRUE(waitFor([&] { return desktopCovers(); }))
        << "the desktop covers what the bar left open; " << seen();
    if (managed()) {
        x.run("xdotool", {"windowactivate", explorer}); // as a taskbar does
        EXPECT_EQ(onTopAndActive(kExplorer), explorer) << "made active, it is on top; " << seen();
        clickDesktop();
        EXPECT_TRUE(waitFor([&] { return desktopCovers(); }))
            << "a click on the desktop covers it again; " << seen();
    }
    closeBox(explorer);
    EXPECT_TRUE(waitFor([&] { return window(kExplorer).isEmpty(); })) << "the close box closes the explorer";
}

const WindowManager kWindowManagers[] = {
    kOpenbox,
    {"xfwm4", {"xfwm4"}},
    {"metacity", {"metacity", "--sm-disable"}},
    {"mutter", {"mutter", "--x11", "--sm-disable"}},
    {"marco", {"marco", "--sm-disable"}},
    {"icewm", {"icewm"}},
    {"fluxbox", {"fluxbox"}},
    {"none", {}},
};

INSTANTIATE_TEST_SUITE_P(Shell, UnderWindowManager, ::testing::ValuesIn(kWindowManagers),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
