#include "platform/system/program_start.h"
#include "tests/qt_print.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Gives an empty array for a file that does not exist, which the polling helpers rely on: a report
// may not be written yet, and a process may have ended.
QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed ASSERT in here leaves only this helper; the calling test is marked as failed but goes
// on.
void writeFile(const QString& path, const QByteArray& contents, bool executable)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(contents);
    file.close();
    file.setPermissions(executable ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                   : QFile::ReadOwner | QFile::WriteOwner);
}

// Polls until `done` holds or five seconds pass.
bool eventually(const std::function<bool()>& done)
{
    const QDeadlineTimer deadline(5000);
    // The condition is tried before the clock is looked at, so it gets at least one chance however
    // slow the machine is.
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(10);
    }
    return true;
}

// The lines a started script wrote, once it wrote its last one, "fin".
QStringList linesWhenFinished(const QString& path)
{
    QStringList lines;
    // The file exists as soon as the shell opens it, before its lines are written, so waiting for
    // the file alone could return half a report. After a timeout the lines read so far are
    // returned, and the caller's comparison shows them.
    eventually([&] {
        lines = QString::fromLocal8Bit(contentsOf(path)).split(u'\n', Qt::SkipEmptyParts);
        return !lines.isEmpty() && lines.back() == u"fin";
    });
    return lines;
}

QString procEntry(pid_t pid, const char* name)
{
    return QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1StringView(name));
}

// The fields of /proc/PID/stat after the command name; [0] is the state, [1] the parent's pid.
QStringList statFields(pid_t pid)
{
    // The command name stands in parentheses and may itself hold blanks or a ")", so the fields
    // are counted from the last ")". From "812 (a) b) S 1 ..." this leaves "S 1 ...". For a
    // process that no longer exists the result has fewer than two fields.
    const QByteArray stat = contentsOf(procEntry(pid, "stat"));
    return QString::fromLatin1(stat.mid(stat.lastIndexOf(')') + 2)).split(u' ');
}

QString linkTarget(const QString& link)
{
    char target[4096];
    const ssize_t length = readlink(QFile::encodeName(link).constData(), target, sizeof target);
    // readlink does not end its result with a zero byte, so the length has to be passed along.
    return length < 0 ? QString() : QString::fromLocal8Bit(target, length);
}

bool isGone(pid_t pid)
{
    const QStringList fields = statFields(pid);
    // A zombie (Z) counts as gone: it has finished running, and when its entry disappears depends
    // on its parent.
    return fields.size() < 2 || fields[0] == u"Z" || fields[0] == u"X";
}

QString statusField(pid_t pid, const QString& name)
{
    for (const QString& line : QString::fromLatin1(contentsOf(procEntry(pid, "status"))).split(u'\n')) {
        // The colon is part of the match, so a field whose name merely begins the same way is not
        // taken for it.
        if (line.startsWith(name + u':')) return line.mid(name.size() + 1).trimmed();
    }
    return {};
}

// Our own children, over all our threads: none may be left, zombies included.
QString childrenOfThisProcess()
{
    // The kernel lists children under the thread that created them, so reading one thread's entry
    // could miss some.
    QString children;
    for (const QString& task : QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        children += QString::fromLatin1(contentsOf("/proc/self/task/" + task + "/children"));
    return children.trimmed();
}

// Kills whatever started programs are still running when a test ends, by their pids.
struct StartedPrograms {
    QList<pid_t> pids;
    ~StartedPrograms()
    {
        // A failed start leaves -1 in the list. No /proc entry exists for it, so isGone holds and
        // kill is not called, which matters because kill takes -1 to mean every process it may
        // signal. The destructor also runs when a failed ASSERT leaves the test early.
        for (pid_t pid : pids) {
            if (!isGone(pid)) kill(pid, SIGKILL);
        }
    }
};

class ProgramStart : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root_.isValid());
        // Two of the folder names contain blanks, so a path that gets split into words on its way
        // to the shell shows up as a failure.
        for (const char* folder : {"Mis programas", "carpeta de trabajo", "terminales", "pids"})
            ASSERT_TRUE(QDir(root_.path()).mkdir(folder));
        savedPath_ = qgetenv("PATH");
        savedFolder_ = QDir::currentPath();
    }

    void TearDown() override
    {
        qputenv("PATH", savedPath_);
        // The members are destroyed after TearDown, so the process has left the temporary folder
        // by the time it is removed.
        QDir::setCurrent(savedFolder_);
        qunsetenv("ORVIK_PRUEBA");
    }

    QString path(const QString& name) const { return root_.filePath(name); }

    // PATH holds only stand-ins for these terminals: each records its arguments in NAME.args
    // and runs the command it was given, as "x-terminal-emulator -e COMMAND..." does, or as
    // `runs`, with the command's words in "$@", says.
    void putTerminalsOnPath(const QStringList& names, const QByteArray& runs = "exec \"$@\"")
    {
        for (const QString& name : names) {
            const QString standIn = path("terminales/" + name);
            writeFile(standIn,
                      "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + QFile::encodeName(standIn) +
                          ".args'\n"
                          "shift\n" +
                          runs + "\n",
                      true);
        }
        // The real PATH is replaced, not extended, so an empty list means that no terminal can be
        // found. Scripts started under it must give full paths for anything that is not built into
        // the shell.
        qputenv("PATH", QFile::encodeName(path("terminales")));
    }

    QStringList terminalArguments(const QString& name) const
    {
        // Returns an empty list if the terminal never ran. Arguments are told apart by line
        // breaks, so an empty argument is dropped and one with a line break would count as two.
        return QString::fromLocal8Bit(contentsOf(path("terminales/" + name + ".args")))
            .split(u'\n', Qt::SkipEmptyParts);
    }

    QString script(const QString& name, const QByteArray& body)
    {
        const QString file = path("Mis programas/" + name);
        writeFile(file, "#!/bin/sh\n" + body, true);
        return file;
    }

    // Single quotes keep blanks and "$" from the shell, but a path that itself contains a single
    // quote would end them early.
    QByteArray quoted(const QString& name) const { return "'" + QFile::encodeName(path(name)) + "'"; }

private:
    QTemporaryDir root_;
    QByteArray savedPath_;
    QString savedFolder_;
};

TEST_F(ProgramStart, StartsNothingForWhatIsNotAProgram)
{
    putTerminalsOnPath({"x-terminal-emulator"});
    // Any shell that ran this text would create the marker, so its absence shows that the contents
    // were never executed.
    const QByteArray leavesMarker = "echo > " + quoted("marker") + "\n";
    writeFile(path("Mis programas/carta.txt"), leavesMarker, false);
    // Executable but without "#!": exec refuses such a file, while execvp and shells fall back to
    // running it as a shell script, which must not happen here.
    writeFile(path("Mis programas/sin cabecera.sh"), leavesMarker, true);
    ASSERT_EQ(mkfifo(QFile::encodeName(path("Mis programas/tubo")).constData(), 0700), 0);

    for (const QString& program :
         {QString(), path("Mis programas/no existe"), path("Mis programas"), path("Mis programas/carta.txt"),
          path("Mis programas/sin cabecera.sh"), path("Mis programas/tubo")})
        EXPECT_EQ(startProgramFile(program), -1) << program.toStdString();

    QThread::msleep(200); // what was started by mistake would have left its trace by now
    EXPECT_FALSE(QFile::exists(path("marker")));
    EXPECT_FALSE(QFile::exists(path("terminales/x-terminal-emulator.args")));
    EXPECT_EQ(childrenOfThisProcess(), QString());
}

TEST_F(ProgramStart, ScriptRunsInATerminalWithOurFolderAndEnvironment)
{
    putTerminalsOnPath({"x-terminal-emulator"});
    // The braces send everything to one file, with "fin" last as linesWhenFinished expects. The
    // case looks for the script's own path, $0, among the exported variables and writes "sucio" if
    // it is there, "limpio" if not.
    const QString program =
        script("mi juego.sh", "{ pwd; echo \"$ORVIK_PRUEBA\"\n"
                              "case $(export -p) in *\"$0\"*) echo sucio;; *) echo limpio;; esac\n"
                              "echo fin; } > " +
                                  quoted("salida") + "\n");
    // The canonical path is what pwd prints, even when the temporary folder is reached through a
    // link.
    const QString folder = QDir(path("carpeta de trabajo")).canonicalPath();
    ASSERT_TRUE(QDir::setCurrent(folder));
    qputenv("ORVIK_PRUEBA", "valor con blancos");

    const pid_t pid = startProgramFile(program);
    ASSERT_GT(pid, 0);
    // Its own path is nowhere in its environment.
    EXPECT_EQ(linesWhenFinished(path("salida")), QStringList({folder, "valor con blancos", "limpio", "fin"}));
    EXPECT_EQ(terminalArguments("x-terminal-emulator").value(0), "-e");
    EXPECT_FALSE(terminalArguments("x-terminal-emulator").join('\n').contains("mi juego"));

    ASSERT_TRUE(eventually([&] { return isGone(pid); }));
    EXPECT_EQ(childrenOfThisProcess(), QString());
    errno = 0;
    // With ECHILD waitpid says that there is no child at all, not even a zombie to collect. errno
    // is cleared first so that an older value cannot pass for this answer.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST_F(ProgramStart, CommandPicksTheTerminal)
{
    struct Case {
        QStringList terminalsOnPath;
        const char* program;
        const char* terminal; // nullptr: started directly
    };
    // x-terminal-emulator is preferred when both are present, xterm is the fallback, and without
    // either the text-mode program starts directly. A graphical program takes no terminal even
    // when there is one.
    const Case cases[] = {
        {{"x-terminal-emulator", "xterm"}, "/bin/ls", "x-terminal-emulator"},
        {{"xterm"}, "/bin/ls", "xterm"},
        {{}, "/bin/ls", nullptr},
        {{"x-terminal-emulator", "xterm"}, "/usr/bin/xdotool", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program + (" " + c.terminalsOnPath.join(' ').toStdString()));
        putTerminalsOnPath(c.terminalsOnPath);
        // This only builds the command; nothing is started, so the argument lists can be compared
        // directly.
        const std::optional<StartCommand> command = startCommand(c.program);
        ASSERT_TRUE(command);
        if (c.terminal) {
            EXPECT_EQ(command->argv.mid(0, 2), QStringList({path("terminales/") + c.terminal, "-e"}));
            EXPECT_FALSE(command->argv.join('\n').contains(c.program))
                << "the path stays off its command line";
        } else {
            EXPECT_EQ(command->argv, QStringList{c.program});
            EXPECT_TRUE(command->variables.isEmpty());
        }
        // The cases share one folder: if x-terminal-emulator stayed behind, the second case would
        // find it and never get to xterm.
        for (const QString& name : c.terminalsOnPath)
            QFile::remove(path("terminales/" + name));
    }
}

TEST_F(ProgramStart, ATerminalThatHandsItsCommandToAShellNeverReadsTheName)
{
    // The worst a terminal may do with its words: join them and have the user's shell run them.
    putTerminalsOnPath({"x-terminal-emulator"}, "PATH=/usr/bin:/bin exec /bin/sh -c \"$*\"");
    // A touch hidden in a name would act in the current folder, so that folder is fixed to where
    // the check below looks.
    ASSERT_TRUE(QDir::setCurrent(path("carpeta de trabajo")));
    // The names try a command separator and both forms of command substitution. They end in
    // ".com", which for a script means text mode, so each goes through the terminal.
    for (const char* name : {"a;touch PWNED;b.com", "$(touch PWNED).com", "`touch PWNED`.com"}) {
        SCOPED_TRACE(name);
        const QString program = path("Mis programas/") + QString::fromUtf8(name);
        // With no such interpreter the script itself can do nothing, so a PWNED file could come
        // only from a shell that read the name as code.
        writeFile(program, "#!/no/such/interpreter\n", true);
        const pid_t terminal = startProgramFile(program);
        ASSERT_GT(terminal, 0);
        // The terminal has to finish first; before that, a missing PWNED would prove nothing.
        ASSERT_TRUE(eventually([&] { return isGone(terminal); }));
        EXPECT_FALSE(QFile::exists(path("carpeta de trabajo/PWNED")));
        QFile::remove(path("carpeta de trabajo/PWNED"));
    }
}

TEST_F(ProgramStart, FailedStartIsReported)
{
    putTerminalsOnPath({}); // started directly, so exec's answer reaches us
    // Both files pass for text-mode programs, one by its "#!" and one by its ELF start, so the
    // failure comes only from exec and has to find its way back as -1.
    writeFile(path("Mis programas/sin intérprete"), "#!/no/such/shell\n", true);
    writeFile(path("Mis programas/cortado"), contentsOf("/bin/ls").left(30), true);
    for (const char* name : {"sin intérprete", "cortado"})
        EXPECT_EQ(startProgramFile(path("Mis programas/") + QString::fromUtf8(name)), -1) << name;
    EXPECT_EQ(childrenOfThisProcess(), QString());
}

// Signal state and descriptors of ours that the started programs must not inherit.
class ShellState {
public:
    // dup2 silently closes whatever already has this number, so it must be one that the test
    // process does not use.
    static constexpr int strayDescriptor = 57;

    ShellState()
    {
        // Blocked signals and ignored signals both survive exec, so without a reset in between the
        // started programs would have them too.
        sigset_t usr1;
        sigemptyset(&usr1);
        sigaddset(&usr1, SIGUSR1);
        sigprocmask(SIG_BLOCK, &usr1, &savedMask_);
        savedPipe_ = signal(SIGPIPE, SIG_IGN);
        const int devNull = open("/dev/null", O_RDONLY); // not close-on-exec
        // A descriptor made by dup2 is not close-on-exec, so it stays open across exec unless it
        // is closed on purpose.
        dup2(devNull, strayDescriptor);
        close(devNull);
    }
    ~ShellState()
    {
        close(strayDescriptor);
        signal(SIGPIPE, savedPipe_);
        sigprocmask(SIG_SETMASK, &savedMask_, nullptr);
    }

private:
    sigset_t savedMask_;
    sighandler_t savedPipe_;
};

TEST_F(ProgramStart, StartedProgramsRunOnTheirOwn)
{
    putTerminalsOnPath({});
    // $$ stands outside the quotes so that the shell expands it, giving a file named after the pid
    // with the pid as its content. exec then turns that same process into sleep, so the pid stays
    // valid for the checks.
    const QString program = script("espera.sh", "echo $$ > " + quoted("pids") + "/$$\nexec /bin/sleep 30\n");
    StartedPrograms started;
    {
        // The block ends the altered state right after the two starts, so the checks below run
        // with the test's own signals and descriptors restored.
        const ShellState state;
        for (int start = 0; start < 2; ++start)
            started.pids.append(startProgramFile(program));
    }
    ASSERT_NE(started.pids[0], started.pids[1]);

    for (pid_t pid : started.pids) {
        SCOPED_TRACE(pid);
        ASSERT_GT(pid, 0);
        // Until comm reads "sleep", the process may still be the shell, or not yet have reached
        // the script, and the checks below would look at a passing state.
        ASSERT_TRUE(eventually([&] { return contentsOf(procEntry(pid, "comm")) == "sleep\n"; }));
        // The script's own pid equals the returned one, so the caller gets the program itself and
        // not a process that helped to start it.
        EXPECT_EQ(contentsOf(path("pids/%1").arg(pid)).trimmed(), QByteArray::number(pid));
        // Having another parent and another session separates the program from the test process
        // and from its terminal.
        EXPECT_NE(statFields(pid).value(1), QString::number(getpid()));
        EXPECT_NE(getsid(pid), getsid(0));
        EXPECT_EQ(statusField(pid, "SigBlk").toULongLong(nullptr, 16), 0u);
        // The mask is hexadecimal, with signal n at bit n - 1: SIGPIPE is 13, so its bit is
        // 0x1000.
        EXPECT_EQ(statusField(pid, "SigIgn").toULongLong(nullptr, 16) & (1u << (SIGPIPE - 1)), 0u);
        EXPECT_FALSE(QFile::exists(procEntry(pid, "fd/%1").arg(ShellState::strayDescriptor)));
        for (const char* stream : {"fd/0", "fd/1", "fd/2"})
            EXPECT_EQ(linkTarget(procEntry(pid, stream)), "/dev/null") << "streams of its own, not ours";
    }
    // Checked after all the waiting, and each sleep lasts 30 seconds, so a program missing here
    // was ended by something else. The destructor of `started` then kills both.
    for (pid_t pid : started.pids)
        EXPECT_FALSE(isGone(pid)) << pid << " ended early";
    EXPECT_EQ(childrenOfThisProcess(), QString());
}

} // namespace
