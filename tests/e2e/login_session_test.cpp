// Orvik as a login session, started as a display manager starts it: on a bare X server, with no
// window manager, the session script brings one that manages the shell's windows, and ending the
// shell ends the session.
#include "tests/e2e/x_session.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

namespace {

// Every process below `ancestor`, with its command name.
QMap<qint64, QString> descendantsOf(qint64 ancestor)
{
    // Both maps are filled from one pass over /proc before the search starts, since a parent may
    // be listed after its child.
    QMap<qint64, qint64> parents;
    QMap<qint64, QString> names;
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        QFile stat("/proc/" + entry + "/stat");
        // Entries such as "self" turn into 0 and are skipped, as is a process that ended after the
        // listing.
        if (!entry.toInt() || !stat.open(QIODevice::ReadOnly)) continue;
        const QString text = QString::fromUtf8(stat.readAll());
        // Counting starts after the last ')', because a command name may hold blanks and
        // parentheses itself: "12 (a b) S 7 ..." leaves "S 7 ...", whose second field is the
        // parent, 7.
        parents[entry.toLongLong()] =
            text.section(')', -1).split(' ', Qt::SkipEmptyParts).value(1).toLongLong();
        names[entry.toLongLong()] = text.section('(', 1).section(')', 0, 0);
    }
    QMap<qint64, QString> found;
    for (auto p = parents.cbegin(); p != parents.cend(); ++p) {
        // Climbs from the parent, so the ancestor is not its own descendant. With 50 > 60 > 70,
        // process 70 climbs to 60, then 50, and is found below 50. An unknown parent gives 0 and
        // ends the climb.
        for (qint64 up = p.value(); up > 1; up = parents.value(up, 0))
            if (up == ancestor) {
                found[p.key()] = names.value(p.key());
                break;
            }
    }
    return found;
}

// Deleter that stops a process still running, so a failed ASSERT, which returns early, leaves
// neither the X server nor the script behind.
struct Ended {
    void operator()(QProcess* p) const
    {
        if (p->state() != QProcess::NotRunning) {
            p->kill();
            p->waitForFinished(5000);
        }
        delete p;
    }
};

TEST(LoginSession, AWindowManagerTakesTheShellsWindowsAndTheSessionEndsWithTheShell)
{
    // Declared first, so destroyed last: the session goes before its X server, and the directory
    // after both.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The installed layout: the script finds the program by its own place.
    ASSERT_TRUE(QDir().mkpath(dir.filePath("bin")) && QDir().mkpath(dir.filePath("libexec/orvik")));
    ASSERT_TRUE(QFile::link(ORVIK_BINARY, dir.filePath("bin/orvik")));
    const QString script = dir.filePath("libexec/orvik/orvik-session");
    ASSERT_TRUE(QFile::copy(ORVIK_SOURCE_DIR "/shell/session/orvik-session", script));

    std::unique_ptr<QProcess, Ended> xvfb(new QProcess);
    // The server picks a free display and prints its number once it is ready, so reading that line
    // also waits for the start.
    xvfb->start("Xvfb", {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
    ASSERT_TRUE(waitFor([&] { return xvfb->canReadLine() || xvfb->waitForReadyRead(50); }));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "SESSION_MANAGER"})
        env.remove(name);
    env.insert("DISPLAY", ":" + QString::fromUtf8(xvfb->readLine()).trimmed());
    env.insert("HOME", dir.filePath("home"));
    env.insert("ORVIK_HOME", dir.filePath("orvik"));
    env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
    env.insert("XDG_RUNTIME_DIR", dir.path());
    // Nothing listens at this path, so the session cannot reach the machine's own system bus.
    env.insert("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + dir.filePath("no-system-bus"));
    env.insert("QT_QPA_PLATFORM", "xcb");

    std::unique_ptr<QProcess, Ended> session(new QProcess);
    session->setProcessEnvironment(env);
    session->start(script);
    ASSERT_TRUE(session->waitForStarted());

    QString desktop;
    EXPECT_TRUE(waitFor(
        [&] {
            desktop =
                runIn(env, "xdotool", {"search", "--onlyvisible", "--name", "^Orvik System$"}).trimmed();
            const QString managed = runIn(env, "xprop", {"-root", "_NET_CLIENT_LIST"});
            // xdotool prints the id in decimal, xprop in hexadecimal: 4194307 is looked for as
            // 0x400003, and the word boundary keeps it from matching 0x4000031.
            return !desktop.isEmpty() && managed.contains(QRegularExpression(
                                             "0x0*" + QString::number(desktop.toULong(), 16) + "\\b"));
        },
        std::chrono::seconds(15)))
        << "the desktop is not managed by a window manager";

    qint64 shell = 0;
    for (auto p = descendantsOf(session->processId()); const qint64 pid : p.keys())
        if (p.value(pid) == "orvik") shell = pid;
    ASSERT_GT(shell, 0) << "the shell does not run in the session";
    // Only the shell gets the signal; the script has to end by itself.
    kill(pid_t(shell), SIGTERM);
    EXPECT_TRUE(session->waitForFinished(10000)) << "the session goes on after the shell ended";
    EXPECT_EQ(session->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(session->exitCode(), 0);
}

} // namespace
