// The programs a fresh ORVIK_HOME finds on drive C, started through the shell on a real X server:
// the console opens a terminal running the user's shell in the shell's current folder, the
// companions open no window at all, the exit companion gives the hidden panel back, and the others
// start the desktop's default programs.
#include "tests/e2e/x_session.h"
#include "tests/qt_print.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

namespace {

QStringList linesOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

bool hasEnded(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return true;
    const QString state =
        QString::fromUtf8(stat.readAll()).section(')', -1).split(' ', Qt::SkipEmptyParts).value(0);
    return state == "Z" || state == "X";
}

// The pids of the processes whose parent is `parent`.
QList<qint64> childrenOf(qint64 parent)
{
    QList<qint64> children;
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        QFile stat("/proc/" + entry + "/stat");
        if (!entry.toInt() || !stat.open(QIODevice::ReadOnly)) continue;
        const QStringList fields =
            QString::fromUtf8(stat.readAll()).section(')', -1).split(' ', Qt::SkipEmptyParts);
        if (fields.value(1).toLongLong() == parent) children << entry.toLongLong();
    }
    return children;
}

// The shell on a fresh ORVIK_HOME, with the user's shell named and a desktop of the test's own
// whose default programs record what they were started with.
class DriveCPrograms : public ::testing::Test {
protected:
    void SetUp() override
    {
        x.setVariable("SHELL", "/bin/bash");
        const QString desktop = x.home() + "/escritorio";
        x.setVariable("XDG_CONFIG_HOME", desktop + "/config");
        x.setVariable("XDG_CONFIG_DIRS", desktop + "/no-config");
        x.setVariable("XDG_DATA_HOME", desktop + "/data");
        x.setVariable("XDG_DATA_DIRS", desktop + "/no-data");
        writeFile(
            desktop + "/config/mimeapps.list",
            "[Default Applications]\ninode/directory=carpetas.desktop\nx-scheme-handler/http=web.desktop\n");
        for (const char* name : {"carpetas", "web"}) {
            writeFile(QString("%1/data/applications/%2.desktop").arg(desktop, name),
                      QString("[Desktop Entry]\nType=Application\nName=%1\nExec=%2/%1 --abrir %U\n")
                          .arg(name, desktop)
                          .toUtf8());
            x.writeProgram(QString("../escritorio/%1").arg(name),
                           QString("echo \"%1 $# $*\" >> '%2'\n").arg(name, record()));
        }
        driver = &x.start(SHELL_DRIVER);
        ASSERT_TRUE(waitFor([&] { return !x.visibleWindows("Orvik System").isEmpty(); }));
    }

    void TearDown() override
    {
        for (qint64 pid : started)
            if (!hasEnded(pid)) kill(pid_t(pid), SIGKILL);
    }

    static void writeFile(const QString& path, const QByteArray& contents)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        f.write(contents);
    }

    QString record() const { return x.home() + "/registro"; }
    QString driveC() const { return x.home() + "/orvik/drives/c"; }

    // LaunchProgram's result for a command line.
    qint64 launch(const QString& commandLine)
    {
        driver->write(("launch " + commandLine + "\n").toUtf8());
        driver->waitForBytesWritten(1000);
        qint64 pid = 0;
        waitFor([&] {
            driver->waitForReadyRead(50);
            output += QString::fromUtf8(driver->readAllStandardOutput());
            const QRegularExpressionMatch m = QRegularExpression("started (-?\\d+)\n").match(output);
            if (!m.hasMatch()) return false;
            pid = m.captured(1).toLongLong();
            output = output.mid(m.capturedEnd());
            return true;
        });
        if (pid > 0) started << pid;
        return pid;
    }

    // The managed windows but `except`, in order.
    QStringList managedWindows(const QString& except = {}) const
    {
        QStringList windows = x.stacking();
        windows.removeAll(except);
        windows.sort();
        return windows;
    }

    XSession x;
    QProcess* driver = nullptr;
    QString output;
    QList<qint64> started;
};

TEST_F(DriveCPrograms, TheConsoleOpensATerminalWithTheUsersShellInTheCurrentFolder)
{
    const qint64 terminal = launch("C:\\ORVIK\\kelmo.com");
    ASSERT_GT(terminal, 0);
    EXPECT_TRUE(waitFor([&] {
        return !x.run("xdotool", {"search", "--onlyvisible", "--class", "xterm"}).trimmed().isEmpty();
    })) << "no terminal window";
    qint64 console = 0;
    ASSERT_TRUE(waitFor([&] {
        const QList<qint64> children = childrenOf(terminal);
        console = children.value(0);
        return console > 0 && QFileInfo(QString("/proc/%1/exe").arg(console)).canonicalFilePath() ==
                                  QFileInfo("/bin/bash").canonicalFilePath();
    })) << "the user's shell does not run in the terminal";
    EXPECT_EQ(QFileInfo(QString("/proc/%1/cwd").arg(console)).canonicalFilePath(),
              QFileInfo(driveC() + "/orvik").canonicalFilePath())
        << "in the shell's current folder, C:\\orvik, where the Program Center's creation left it";
}

TEST_F(DriveCPrograms, TheCompanionsOpenNoWindowAndTheExitCompanionGivesThePanelBack)
{
    x.start(STAND_IN_DOCK);
    QString dock;
    ASSERT_TRUE(waitFor([&] { return !(dock = x.visibleWindows("Panel de prueba").value(0)).isEmpty(); }));
    // The desktop hides docks when it comes up; this one came after it, so hide it as a new start does.
    QProcess hide;
    hide.setProcessEnvironment(x.environment());
    hide.start(TASKBAR_SWITCH, {"hide"});
    ASSERT_TRUE(hide.waitForFinished(10000));
    ASSERT_EQ(x.mapState(dock), "IsUnMapped");

    // The user's own start-up commands, run by the activation companion without a terminal.
    x.writeProgram("drives/c/orvik/system/ab/all/inicio.sh",
                   "echo \"inicio $(pwd)\" >> '" + record() + "'\n");

    const QStringList before = managedWindows(dock);
    for (const char* companion :
         {"C:\\ORVIK\\SYSTEM\\AB\\ALL\\vorne.com", "C:\\ORVIK\\SYSTEM\\AA\\ALL\\lumbra.com"}) {
        SCOPED_TRACE(companion);
        const qint64 pid = launch(companion);
        ASSERT_GT(pid, 0);
        EXPECT_TRUE(waitFor([&] { return hasEnded(pid); })) << "a companion ends by itself";
    }
    EXPECT_EQ(linesOf(record()), QStringList{"inicio " + QFileInfo(driveC() + "/orvik").canonicalFilePath()})
        << "in the shell's current folder, C:\\orvik";
    EXPECT_TRUE(waitFor([&] { return x.mapState(dock) == "IsViewable"; })) << "the panel is not shown again";
    QThread::msleep(300); // what a late window would need to be managed
    EXPECT_EQ(managedWindows(dock), before) << "no new window";
    EXPECT_TRUE(x.run("xdotool", {"search", "--class", "xterm"}).trimmed().isEmpty()) << "no terminal";
}

TEST_F(DriveCPrograms, TheOtherProgramsStartTheDesktopsDefaultsOrNothing)
{
    struct Case {
        const char* commandLine;
        const char* recorded; // nullptr: the desktop has none
    };
    const QString homeUrl = "file://" + x.home();
    const Case cases[] = {
        {"c:\\orvik\\control\\pelto.exe", "carpetas 2 --abrir "},
        {"C:\\ARCHIV~1\\INTERN~1\\iexplore.exe", "web 1 --abrir"},
        {"C:\\ORVIK\\RMP3\\winamp.exe", nullptr},
    };
    QStringList expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine);
        const qint64 pid = launch(c.commandLine);
        ASSERT_GT(pid, 0);
        EXPECT_TRUE(waitFor([&] { return hasEnded(pid); }));
        if (c.recorded)
            expected << QString(c.recorded) + (QString(c.recorded).startsWith("carpetas") ? homeUrl : "");
        EXPECT_TRUE(waitFor([&] { return linesOf(record()) == expected; }))
            << linesOf(record()).join(" | ").toStdString();
    }
    EXPECT_TRUE(x.run("xdotool", {"search", "--class", "xterm"}).trimmed().isEmpty()) << "no terminal";
}

} // namespace
