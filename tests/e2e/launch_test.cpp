// Programs started from the shell on a real X server: a text-mode program at a path with blanks
// runs in a terminal window of its own, inherits the current directory and the environment,
// leaves no zombie, and outlives the shell; no file name is ever read by a shell; a script's name
// tells whether it gets a terminal.
#include "tests/e2e/x_session.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTextStream>
#include <csignal>
#include <gtest/gtest.h>
#include <iterator>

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

// Field `index` of /proc/PID/stat after the command name: 0 is the state, 1 the parent's pid.
QString statField(qint64 pid, int index)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(stat.readAll()).section(')', -1).split(' ', Qt::SkipEmptyParts).value(index);
}

bool hasEnded(qint64 pid)
{
    const QString state = statField(pid, 0);
    return state.isEmpty() || state == "Z" || state == "X";
}

QString commandNameOf(qint64 pid)
{
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    return comm.open(QIODevice::ReadOnly) ? QString::fromUtf8(comm.readAll()).trimmed() : QString();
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

// The shell driven from its standard input, with programs written into drive C's folder
// "Memoria", which is also the current directory.
class Launched : public ::testing::Test {
protected:
    void SetUp() override
    {
        x.setVariable("SHELL", "/bin/sh"); // what a terminal may hand a command it cannot run
        driver = &x.start(SHELL_DRIVER);
        ASSERT_TRUE(waitFor([&] { return !x.visibleWindows("Orvik System").isEmpty(); }));
        ASSERT_TRUE(QDir(folder()).mkpath("."));
        send("cd C:\\Memoria");
    }

    void TearDown() override
    {
        for (qint64 pid : started) {
            if (!hasEnded(pid)) kill(pid_t(pid), SIGKILL);
        }
    }

    QString folder() const { return x.home() + "/orvik/drives/c/Memoria"; }
    QString record() const { return x.home() + "/started"; }

    void send(const QString& line)
    {
        driver->write((line + "\n").toUtf8());
        driver->waitForBytesWritten(1000);
    }

    void writeProgram(const QString& name, const QByteArray& contents)
    {
        QFile f(folder() + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
        f.write(contents);
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // A program that records "TAG PID" and stays.
    void writeRecordingProgram(const QString& name, const QString& tag)
    {
        writeProgram(name,
                     ("#!/bin/sh\necho \"" + tag + " $$\" >> '" + record() + "'\nexec sleep 60\n").toUtf8());
    }

    // Launches each program of the folder by its drive path; the pids LaunchProgram returned.
    QList<qint64> launch(const QStringList& names)
    {
        for (const QString& name : names)
            send("launch C:\\Memoria\\" + name);
        QList<qint64> pids;
        QString output;
        waitFor([&] {
            driver->waitForReadyRead(50);
            output += QString::fromUtf8(driver->readAllStandardOutput());
            pids.clear();
            for (const QString& line : output.split('\n', Qt::SkipEmptyParts)) {
                if (line.startsWith("started ")) pids << line.section(' ', 1).toLongLong();
            }
            return pids.size() == names.size();
        });
        started += pids;
        return pids;
    }

    // The pid each tag recorded, once all have.
    QMap<QString, qint64> recorded(int count) const
    {
        QMap<QString, qint64> pids;
        waitFor([&] {
            for (const QString& line : linesOf(record()))
                pids[line.section(' ', 0, 0)] = line.section(' ', 1).toLongLong();
            return pids.size() == count;
        });
        return pids;
    }

    XSession x;
    QProcess* driver = nullptr;
    QList<qint64> started;
};

TEST_F(Launched, NoFileNameIsReadByAShell)
{
    // Each fails to start, so a terminal that hands its command to a shell would do it here.
    const QStringList hostile = {"a;touch PWNED;b.com", "$(touch PWNED).com", "`touch PWNED`.com"};
    for (const QString& name : hostile) {
        SCOPED_TRACE(name.toStdString());
        writeProgram(name, "#!/no/such/interpreter\n");
        const QList<qint64> terminal = launch({name});
        ASSERT_EQ(terminal.size(), 1);
        EXPECT_GT(terminal[0], 0) << "a terminal starts";
        EXPECT_TRUE(waitFor([&] { return hasEnded(terminal[0]); }, std::chrono::seconds(10)))
            << "the terminal ends once its program failed";
        EXPECT_FALSE(QFile::exists(folder() + "/PWNED"));
        QFile::remove(folder() + "/PWNED");
    }

    const QString good = "juego;touch PWNED;$(touch PWNED)`touch PWNED` -x.com";
    writeRecordingProgram(good, "bueno");
    ASSERT_EQ(launch({good}).size(), 1);
    const qint64 program = recorded(1).value("bueno");
    ASSERT_GT(program, 0) << "a good program with such a name runs";
    started << program;
    EXPECT_EQ(commandNameOf(statField(program, 1).toLongLong()), "xterm") << "in a terminal of its own";
    EXPECT_FALSE(QFile::exists(folder() + "/PWNED"));
}

TEST_F(Launched, OnlyScriptsNamedExeOpenNoTerminal)
{
    struct Case {
        const char* name;
        const char* tag;
        bool inTerminal;
    };
    const Case cases[] = {
        {"iexplore.exe", "navegador", false},
        {"WINAMP.EXE", "musica", false},
        {"kelmo.com", "consola", true},
        {"juego.sh", "guion", true},
    };
    QStringList names;
    for (const Case& c : cases) {
        writeRecordingProgram(c.name, c.tag);
        names << c.name;
    }
    launch(names);

    const QMap<QString, qint64> pids = recorded(std::size(cases));
    for (const Case& c : cases) {
        const qint64 pid = pids.value(c.tag);
        ASSERT_GT(pid, 0) << c.name;
        started << pid;
        EXPECT_EQ(commandNameOf(statField(pid, 1).toLongLong()) == "xterm", c.inTerminal) << c.name;
    }
}

} // namespace
