// The graphic console on a real X server with a window manager and a panel, typed into and
// clicked as a user does: its commands hide the desktop's clock, put a message in its place,
// show and hide the panel (which the shell's watcher maps again should the shell be killed), and
// close the console.
#include "tests/e2e/x_session.h"

#include <QThread>
#include <gtest/gtest.h>

namespace {

const char* const kConsole = "Consola de la terminal Grafica";
const char* const kPanel = "Panel de prueba";
const QRect kClockLine(32, 560, 400, 23); // where the clock and the message lines stand

class ConsoleOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        x.start(STAND_IN_DOCK);
        ASSERT_TRUE(waitFor([&] { return panelShown(); })) << "the stand-in panel never came up";
        shell = &x.start(ORVIK_BINARY);
        ASSERT_TRUE(waitFor([&] { return !x.visibleWindows("Orvik System").isEmpty(); }));
        ASSERT_TRUE(waitFor([&] { return !panelShown(); })) << "the shell hides the panel at start";
        ASSERT_TRUE(waitFor([&] { return limeInClockLine() > 0; })) << "the clock ticks";

        click(QPoint(80, 530)); // the graphic console's icon, bottom left
        ASSERT_TRUE(waitFor([&] { return !(console = x.visibleWindows(kConsole).value(0)).isEmpty(); }));
        ASSERT_TRUE(waitFor([&] { return x.activeWindow() == console; }));
        place = x.geometry(console).topLeft();
    }

    bool panelShown() const { return !x.visibleWindows(kPanel).isEmpty(); }
    int limeInClockLine() const
    {
        const QImage shot = x.screenshot();
        int lime = 0;
        for (int y = kClockLine.top(); y <= kClockLine.bottom(); ++y)
            for (int x_ = kClockLine.left(); x_ <= kClockLine.right(); ++x_) {
                const QRgb p = shot.pixel(x_, y);
                if (qGreen(p) > 200 && qRed(p) < 80 && qBlue(p) < 80) ++lime;
            }
        return lime;
    }
    void click(QPoint at) const
    {
        x.run("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
    }
    // Types over what the focused entry holds, as a user would.
    void type(const QString& text) const
    {
        x.run("xdotool", {"key", "ctrl+a", "BackSpace"});
        x.run("xdotool", {"type", "--delay", "20", text});
    }
    // Into the command entry, then "&Ejecutar" pressed with the mouse.
    void clickCommand(const QString& command) const
    {
        click(place + QPoint(60, 18));
        type(command);
        click(place + QPoint(260, 20));
    }

    XSession x;
    QProcess* shell = nullptr;
    QString console;
    QPoint place; // the console's client area on the screen
};

TEST_F(ConsoleOnScreen, TypedCommandsChangeTheDesktopAndThePanelAndExitClosesTheConsole)
{
    // The command entry has the focus from the start, and keeps it when Alt+E runs the command.
    type("reloj=false");
    x.run("xdotool", {"key", "alt+e"});
    EXPECT_TRUE(waitFor([&] { return limeInClockLine() == 0; })) << "the clock line is gone";
    type("message");
    x.run("xdotool", {"key", "alt+e"});

    click(place + QPoint(100, 42)); // the message entry, over the output
    type("Hola desde la consola");
    x.run("xdotool", {"key", "alt+a"}); // "&Aceptar"
    EXPECT_TRUE(waitFor([&] { return limeInClockLine() > 0; })) << "the message line in its place";
    const int messageLime = limeInClockLine();
    QThread::msleep(1200);
    EXPECT_EQ(limeInClockLine(), messageLime) << "a still message, not the ticking clock";

    clickCommand("inicio=true");
    EXPECT_TRUE(waitFor([&] { return panelShown(); })) << "the panel mapped again";
    EXPECT_TRUE(waitFor([&] { return x.activeWindow() == console; })) << "the console active again";

    clickCommand("inicio=false");
    EXPECT_TRUE(waitFor([&] { return !panelShown(); })) << "the panel unmapped";
    EXPECT_EQ(x.visibleWindows(kConsole).value(0), console) << "the console stays open";

    clickCommand("exit");
    EXPECT_TRUE(waitFor([&] { return x.visibleWindows(kConsole).isEmpty(); }));
    const QString desktop = x.visibleWindows("Orvik System").value(0);
    EXPECT_TRUE(waitFor([&] { return x.netWmState(desktop).contains("_NET_WM_STATE_ABOVE"); }))
        << "the desktop on top again";
    EXPECT_FALSE(panelShown());
}

TEST_F(ConsoleOnScreen, APanelTheConsoleHidAgainComesBackWhenTheShellIsKilled)
{
    clickCommand("inicio=true");
    ASSERT_TRUE(waitFor([&] { return panelShown(); }));
    clickCommand("inicio=false");
    ASSERT_TRUE(waitFor([&] { return !panelShown(); }));
    EXPECT_EQ(x.processesRunning(PANEL_WATCHER).size(), 1) << "the one watcher, told of both";

    shell->kill();
    ASSERT_TRUE(shell->waitForFinished(5000));
    EXPECT_TRUE(waitFor([&] { return panelShown(); })) << "the watcher maps it again";
    EXPECT_TRUE(waitFor([&] { return x.processesRunning(PANEL_WATCHER).isEmpty(); }));
}

} // namespace
