// The panels the shell hid come back however it ends, on a real X server with openbox and stand-in
// panels. A signal (sent, as a terminal sends Ctrl+C or a hang-up, to the shell's whole process
// group) has the shell show them before it ends; killed or crashed, it leaves that to its watcher.
// Neither brings back a panel the shell did not hide, one its own program showed and withdrew
// again, nor one its program destroyed, and no watcher outlives the shell.
#include "tests/e2e/x_session.h"

#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

namespace {

struct Ending {
    const char* name;
    int signal;
};

void PrintTo(const Ending& ending, std::ostream* out)
{
    *out << ending.name;
}

// A stand-in panel's program, and its window.
struct Panel {
    QProcess* program = nullptr;
    QString window;
};

// Killed with its process group if the test did not end it.
struct EndGroup {
    void operator()(QProcess* p) const
    {
        if (p->state() != QProcess::NotRunning) {
            kill(-pid_t(p->processId()), SIGKILL);
            p->waitForFinished(3000);
        }
        delete p;
    }
};

class PanelsComeBack : public ::testing::TestWithParam<Ending> {
protected:
    Panel startPanel(const QStringList& arguments = {})
    {
        QProcess& program = x.start(STAND_IN_DOCK, arguments);
        waitFor([&] { return program.canReadLine() || program.waitForReadyRead(50); });
        return {&program, QString::fromUtf8(program.readLine()).trimmed()};
    }
    // "show" or "hide", as the panel's program does it.
    static void tell(const Panel& panel, const char* verb)
    {
        panel.program->write(QByteArray(verb) + "\n");
        panel.program->waitForBytesWritten(1000);
    }
    bool shownAndManaged(const Panel& panel) const
    {
        return x.mapState(panel.window) == "IsViewable" && x.stacking().contains(panel.window);
    }
    bool hidden(const Panel& panel) const { return x.mapState(panel.window) == "IsUnMapped"; }
    int watchers() const { return int(x.processesRunning(PANEL_WATCHER).size()); }

    // In a process group of its own, as a terminal's foreground program is, and dumping no core.
    std::unique_ptr<QProcess, EndGroup> startShell()
    {
        std::unique_ptr<QProcess, EndGroup> shell(new QProcess);
        shell->setProcessEnvironment(x.environment());
        shell->setChildProcessModifier([] {
            setpgid(0, 0);
            const rlimit none{0, 0};
            setrlimit(RLIMIT_CORE, &none);
        });
        shell->start(ORVIK_BINARY);
        return shell;
    }

    XSession x;
};

TEST_P(PanelsComeBack, WhenTheShellEndsItsHiddenPanelComesBackAndNothingElse)
{
    const Panel panel = startPanel();
    const Panel reshown = startPanel();
    const Panel destroyed = startPanel();
    const Panel keptHidden = startPanel({"unmapped"}); // by its program, before the shell came
    ASSERT_TRUE(waitFor(
        [&] { return shownAndManaged(panel) && shownAndManaged(reshown) && shownAndManaged(destroyed); }));

    const auto shell = startShell();
    ASSERT_TRUE(waitFor([&] { return hidden(panel) && hidden(reshown) && hidden(destroyed); }))
        << "the shell hides the panels as it comes up";
    ASSERT_TRUE(waitFor([&] { return watchers() == 1; })) << "one watcher, started with the first hide";

    // The user's own panel programs at work while the shell runs: one shows its panel and withdraws
    // it again, one ends, and a new panel, kept hidden by its program, usually takes its window's id.
    tell(reshown, "show");
    ASSERT_TRUE(waitFor([&] { return shownAndManaged(reshown); }));
    tell(reshown, "hide");
    ASSERT_TRUE(waitFor([&] { return hidden(reshown); }));
    destroyed.program->kill();
    ASSERT_TRUE(destroyed.program->waitForFinished(3000));
    const Panel reborn = startPanel({"unmapped"});

    kill(-pid_t(shell->processId()), GetParam().signal);
    ASSERT_TRUE(shell->waitForFinished(5000)) << "the shell ends";
    EXPECT_TRUE(waitFor([&] { return shownAndManaged(panel); })) << "the panel the shell hid is back";
    EXPECT_TRUE(waitFor([&] { return watchers() == 0; })) << "no watcher is left";
    QThread::msleep(300); // what a window mapped by the watcher's last requests would need to show
    EXPECT_TRUE(hidden(keptHidden)) << "a panel the shell did not hide stays as its program keeps it";
    EXPECT_TRUE(hidden(reshown)) << "a panel its program withdrew by itself stays withdrawn";
    EXPECT_TRUE(hidden(reborn)) << "a new panel in a destroyed one's place is not the shell's";
    EXPECT_TRUE(shownAndManaged(panel));
}

INSTANTIATE_TEST_SUITE_P(Signals, PanelsComeBack,
                         ::testing::Values(Ending{"SIGTERM", SIGTERM}, Ending{"SIGINT", SIGINT},
                                           Ending{"SIGHUP", SIGHUP}, Ending{"SIGKILL", SIGKILL},
                                           Ending{"SIGSEGV", SIGSEGV}, Ending{"SIGABRT", SIGABRT}),
                         [](const ::testing::TestParamInfo<Ending>& info) { return info.param.name; });

} // namespace
