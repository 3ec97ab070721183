// The shutdown dialog on a real X server, with the stand-in login manager on the session's private
// bus: the power rows reach it while the shell stays responsive, and the closing row ends the shell
// through the desktop's close handling.
#include "tests/e2e/x_session.h"

#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

namespace {

class ShutdownOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        login = &x.start(STAND_IN_LOGIN, {"--silent"});
        ASSERT_TRUE(waitFor([&] { return lines().startsWith("ready"); })) << "the stand-in login manager";
        placeMarker("drives/c/orvik/kelmo.com", "kelmo");
        placeMarker("drives/c/orvik/system/aa/all/lumbra.com", "exit");
        shell = &x.start(ORVIK_BINARY);
        ASSERT_TRUE(waitFor([&] { return !x.visibleWindows("Orvik System").isEmpty(); }));
        ASSERT_TRUE(waitFor([&] { return x.netWmState(desktop()).contains("_NET_WM_STATE_ABOVE"); }));
    }

    // A program that notes each of its runs in the log named `marker`.
    void placeMarker(const QString& path, const QString& marker) const
    {
        x.writeProgram(path, QString("echo ran >> '%1/%2.log'\n").arg(x.home(), marker));
    }
    // What the stand-in has printed so far, a line each.
    QStringList lines()
    {
        login->waitForReadyRead(20);
        printed += QString::fromUtf8(login->readAllStandardOutput());
        return printed.split('\n', Qt::SkipEmptyParts);
    }
    QStringList requests() { return lines().mid(1); }
    int runs(const QString& marker) const
    {
        QFile log(x.home() + "/" + marker + ".log");
        return log.open(QIODevice::ReadOnly) ? int(log.readAll().count('\n')) : 0;
    }
    QString desktop() const { return x.visibleWindows("Orvik System").value(0); }
    QString dialog() const { return x.visibleWindows("Orvik [Apagando Zidador]").value(0); }

    // "&Salir" in the desktop menu; returns the dialog's client area on the screen.
    QRect openDialog()
    {
        x.run("xdotool", {"mousemove", "400", "300", "click", "3"});
        QThread::msleep(300);
        x.run("xdotool", {"key", "s"});
        if (!waitFor([&] { return !dialog().isEmpty(); })) return {};
        return x.geometry(dialog());
    }
    void click(const QRect& area, int x_, int y_) const
    {
        x.run("xdotool",
              {"mousemove", QString::number(area.x() + x_), QString::number(area.y() + y_), "click", "1"});
    }
    void keys(const QStringList& names) const
    {
        x.run("xdotool", QStringList{"key", "--delay", "50"} + names);
    }

    XSession x;
    QProcess* login = nullptr;
    QProcess* shell = nullptr;
    QString printed;
};

const QRect kClockLine(32, 560, 400, 23);

TEST_F(ShutdownOnScreen, PowerRowsReachTheLoginManagerWhileTheShellStaysResponsive)
{
    const QRect area = openDialog();
    ASSERT_FALSE(area.isEmpty()) << "the dialog opens";
    click(area, 20, 6); // the first row, "Apagar el equipo"
    keys({"alt+a"});
    ASSERT_TRUE(waitFor([&] { return requests() == QStringList{"PowerOff(false)"}; }))
        << printed.toStdString();
    keys({"Down", "Down", "alt+a"}); // "Reiniciar Equipo"
    ASSERT_TRUE(waitFor([&] {
        return requests() == QStringList({"PowerOff(false)", "Reboot(false)"});
    })) << printed.toStdString();

    // The login manager never answers; the clock ticks on and the dialog still takes clicks.
    const QImage clock = x.screenshot().copy(kClockLine);
    EXPECT_TRUE(waitFor([&] { return x.screenshot().copy(kClockLine) != clock; }, std::chrono::seconds(3)));
    click(area, 272, 60); // "Consola T"
    EXPECT_TRUE(waitFor([&] { return runs("kelmo") == 1; })) << "the text console program starts";
    EXPECT_FALSE(dialog().isEmpty()) << "and the dialog stays open";
    keys({"alt+c"});
    EXPECT_TRUE(waitFor([&] { return dialog().isEmpty(); }));
    EXPECT_FALSE(desktop().isEmpty());
    EXPECT_EQ(shell->state(), QProcess::Running);
}

TEST_F(ShutdownOnScreen, ClosingRowEndsTheShellStartingTheExitCompanionOnce)
{
    const QRect area = openDialog();
    ASSERT_FALSE(area.isEmpty()) << "the dialog opens";
    click(area, 20, 6);
    keys({"Down", "Down", "Down", "Down", "alt+a"}); // "Cerrar Zidador Orvik [Volver a Windows]"
    ASSERT_TRUE(shell->waitForFinished(5000));
    EXPECT_EQ(shell->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(shell->exitCode(), 0);
    EXPECT_TRUE(waitFor([&] { return runs("exit") == 1; })) << "the exit companion outlives the shell";
    QThread::msleep(500);
    EXPECT_EQ(runs("exit"), 1);
    EXPECT_TRUE(requests().isEmpty());
}

} // namespace
