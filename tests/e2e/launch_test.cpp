// Programs started from the shell on a real X server: a text-mode program at a path with blanks
// runs in a terminal window of its own, inherits the current directory and the environment,
// leaves no zombie, and outlives the shell.
#include "tests/e2e/x_session.h"

#include <QDir>
#include <QFile>
#include <QTextStream>
#include <csignal>
#include <gtest/gtest.h>

namespace {

// Processes whose parent is `parent` and that have ended without being reaped.
QStringList zombiesOf(qint64 parent)
{
    QStringList zombies;
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        QFile stat("/proc/" + entry + "/stat");
        if (!entry.toInt() || !stat.open(QIODevice::ReadOnly)) continue;
        // pid (comm) state ppid ...
        const QStringList fields =
            QString::fromUtf8(stat.readAll()).section(')', -1).split(' ', Qt::SkipEmptyParts);
        if (fields.size() > 1 && fields[0] == "Z" && fields[1].toLongLong() == parent) zombies << entry;
    }
    return zombies;
}

QStringList linesOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

TEST(Launch, TextModeProgramAtAPathWithBlanksRunsDetachedInItsOwnTerminal)
{
    XSession x;
    const QString record = x.home() + "/started";
    x.setVariable("ORVIK_PROBE", "heredado");
    QProcess& shell = x.start(SHELL_DRIVER);
    ASSERT_TRUE(waitFor([&] { return !x.visibleWindows("Orvik System").isEmpty(); }));

    const QString drive = x.home() + "/orvik/drives/c";
    ASSERT_TRUE(QDir(drive).mkpath("Mis programas"));
    const QString program = drive + "/Mis programas/juego.sh";
    {
        QFile f(program);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QTextStream(&f) << "#!/bin/sh\necho \"$$ $(pwd) $ORVIK_PROBE\" >> '" << record
                        << "'\nexec sleep 60\n";
    }
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A program at the first word of the path must not be what starts.
    QFile::copy(program, drive + "/Mis");

    shell.write("cd C:\\ORVIK\nlaunch C:\\Mis programas\\juego.sh\nlaunch c:\\mis programas\\JUEGO.SH\n");
    shell.waitForBytesWritten(1000);
    ASSERT_TRUE(waitFor([&] { return linesOf(record).size() == 2; }, std::chrono::seconds(10)))
        << linesOf(record).join("; ").toStdString();

    const QStringList lines = linesOf(record);
    QList<qint64> started;
    for (const QString& line : lines) {
        const QStringList f = line.split(' ');
        ASSERT_EQ(f.size(), 3) << line.toStdString();
        EXPECT_EQ(f[1], QDir(drive + "/orvik").canonicalPath()) << "the current directory is inherited";
        EXPECT_EQ(f[2], "heredado") << "the environment is inherited";
        started << f[0].toLongLong();
    }
    EXPECT_NE(started[0], started[1]) << "two starts, two processes";
    EXPECT_EQ(x.run("xdotool", {"search", "--onlyvisible", "--class", "xterm"})
                  .split('\n', Qt::SkipEmptyParts)
                  .size(),
              2)
        << "each in a terminal window of its own";
    EXPECT_TRUE(zombiesOf(shell.processId()).isEmpty());

    shell.terminate();
    ASSERT_TRUE(shell.waitForFinished(5000));
    EXPECT_EQ(shell.exitCode(), 0);
    for (qint64 pid : started) {
        EXPECT_EQ(kill(pid_t(pid), 0), 0) << "a started program outlives the shell";
        kill(pid_t(pid), SIGTERM);
    }
}

} // namespace
