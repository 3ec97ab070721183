// The desktop's panels hidden and shown again on a real X server with a window manager: a hidden
// dock is unmapped and withdrawn, a shown one is mapped and managed again, and nothing else is
// touched. Each switch is a process of its own unless a case runs several verbs in one.
#include "tests/e2e/x_session.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

const char* const kPanel = "Panel de prueba";

bool managed(const XSession& x, const QString& window)
{
    const QString list = x.run("xprop", {"-root", "_NET_CLIENT_LIST"});
    for (const QRegularExpressionMatch& id : QRegularExpression("0x[0-9a-f]+").globalMatch(list))
        if (id.captured().toULong(nullptr, 16) == window.toULong()) return true;
    return false;
}

bool shownAndManaged(const XSession& x, const QString& window)
{
    return x.mapState(window) == "IsViewable" && managed(x, window);
}

// Runs the switch with `verbs` and checks that it ended well and said nothing.
void runSwitch(const XSession& x, const QStringList& verbs)
{
    QProcess p;
    p.setProcessEnvironment(x.environment());
    p.start(TASKBAR_SWITCH, verbs);
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(p.readAllStandardError().toStdString(), "");
    EXPECT_EQ(p.readAllStandardOutput().toStdString(), "");
}

QString waitForWindow(const XSession& x, const QString& title)
{
    QString window;
    waitFor([&] { return !(window = x.visibleWindows(title).value(0)).isEmpty(); });
    return window;
}

struct Steps {
    std::string name;
    std::vector<QStringList> runs; // one process each
};

void PrintTo(const Steps& steps, std::ostream* out)
{
    *out << steps.name;
}

class DockSwitched : public ::testing::TestWithParam<Steps> {};

TEST_P(DockSwitched, EndsHiddenAfterHideAndShownAndManagedAfterShow)
{
    XSession x;
    x.start(STAND_IN_DOCK);
    const QString dock = waitForWindow(x, kPanel);
    ASSERT_FALSE(dock.isEmpty()) << "the stand-in dock never came up";
    ASSERT_TRUE(waitFor([&] { return managed(x, dock); }));

    for (const QStringList& verbs : GetParam().runs) {
        SCOPED_TRACE(verbs.join(' ').toStdString());
        runSwitch(x, verbs);
        if (verbs.last() == "hide") {
            // Done on the server by the time the call returns; the window manager follows.
            EXPECT_EQ(x.mapState(dock), "IsUnMapped");
            EXPECT_TRUE(waitFor([&] { return !managed(x, dock); })) << "still managed after hiding";
        } else {
            EXPECT_TRUE(waitFor([&] { return shownAndManaged(x, dock); }))
                << "map state " << x.mapState(dock).toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Taskbar, DockSwitched,
                         ::testing::Values(Steps{"HideThenShow", {{"hide"}, {"show"}}},
                                           Steps{"HideTwiceThenShowOnce", {{"hide"}, {"hide"}, {"show"}}},
                                           Steps{"ShowWhileShown", {{"show"}}},
                                           Steps{"HideAndShowAgainAfterBeingManagedAnew",
                                                 {{"hide"}, {"show"}, {"hide"}, {"show"}}},
                                           Steps{"HideTwiceAndShowInOneProcess", {{"hide", "hide", "show"}}},
                                           Steps{"HideInOneProcessShowInAnother",
                                                 {{"hide", "hide"}, {"show"}}}),
                         [](const ::testing::TestParamInfo<Steps>& info) { return info.param.name; });

TEST(Taskbar, WithNoDockHideAndShowEndWellAndLeaveOtherWindowsAlone)
{
    XSession x;
    x.start("xlogo");
    const QString window = waitForWindow(x, "xlogo");
    ASSERT_FALSE(window.isEmpty());

    runSwitch(x, {"hide"});
    EXPECT_TRUE(shownAndManaged(x, window));
    runSwitch(x, {"show"});
    EXPECT_TRUE(shownAndManaged(x, window));
}

TEST(Taskbar, AnOverrideRedirectWindowTypedDockIsNeverTouched)
{
    XSession x;
    x.start(STAND_IN_DOCK, {"override-redirect"});
    const QString dock = waitForWindow(x, kPanel);
    ASSERT_FALSE(dock.isEmpty());

    runSwitch(x, {"hide"});
    EXPECT_EQ(x.mapState(dock), "IsViewable");
    runSwitch(x, {"show"});
    EXPECT_EQ(x.mapState(dock), "IsViewable");
}

} // namespace
