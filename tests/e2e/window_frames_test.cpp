// The frames the window manager puts round the shell's windows: every window with a title bar
// offers its close box and nothing more, and a modal window minimised all the same does not
// leave the user before a disabled desktop.
#include "tests/e2e/driven_shell.h"

#include <QThread>
#include <gtest/gtest.h>

namespace {

struct Opening {
    const char* command; // a shell_driver line that shows exactly one window
    const char* window;
};

void PrintTo(const Opening& opening, std::ostream* out)
{
    *out << opening.window;
}

std::string testName(const ::testing::TestParamInfo<Opening>& info)
{
    return QString(info.param.window).remove(' ').remove('-').toStdString();
}

class Framed : public DrivenShell, public ::testing::WithParamInterface<Opening> {
protected:
    // The one window of the shell shown besides the desktop. The desktop is named before the
    // opening, since some openings minimise it.
    QString opened(const QString& desktopWindow) const
    {
        QStringList mine =
            x.run("xdotool", {"search", "--onlyvisible", "--pid", QString::number(driver->processId())})
                .split('\n', Qt::SkipEmptyParts);
        mine.removeAll(desktopWindow);
        return mine.size() == 1 ? mine.first() : QString();
    }
    QString open()
    {
        const QString desktopWindow = desktop();
        send(GetParam().command);
        QString window;
        waitFor(
            [&] { return !(window = opened(desktopWindow)).isEmpty() && !allowedActions(window).isEmpty(); });
        return window;
    }
    QStringList allowedActions(const QString& window) const
    {
        return x.atoms(window, "_NET_WM_ALLOWED_ACTIONS");
    }
};

const Opening kFramedWindows[] = {
    {"modal 5", "graphic console"}, {"modal 6", "shutdown dialog"},     {"modal 9", "date window"},
    {"modal 10", "disk explorer"},  {"modal 11", "interface loader"},   {"modal 12", "image viewer"},
    {"modal 13", "text viewer"},    {"modal 14", "Program Center"},     {"show 15", "open-with chooser"},
    {"modal 16", "quick bar"},      {"fail Disk full", "error box"},    {"dialog picture", "picture dialog"},
    {"dialog font", "font dialog"}, {"dialog colour", "colour dialog"},
};

TEST_P(Framed, OffersOnlyTheCloseBox)
{
    const QString window = open();
    ASSERT_FALSE(window.isEmpty()) << GetParam().window << " never came up";
    const QStringList allowed = allowedActions(window);
    EXPECT_TRUE(allowed.contains("_NET_WM_ACTION_CLOSE")) << allowed.join(' ').toStdString();
    for (const char* action : {"_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                               "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_FULLSCREEN"})
        EXPECT_FALSE(allowed.contains(action)) << GetParam().window << " offers " << action;
}

INSTANTIATE_TEST_SUITE_P(Shell, Framed, ::testing::ValuesIn(kFramedWindows), testName);

using MinimisedModal = Framed;

// Whether the window manager refuses the minimise or it happens, a click on the desktop finds
// the modal window up and active.
TEST_P(MinimisedModal, IsUpAndActiveOnceTheDesktopIsClicked)
{
    const QString window = open();
    ASSERT_FALSE(window.isEmpty()) << GetParam().window << " never came up";
    x.run("xdotool", {"windowminimize", window});
    QThread::msleep(300);
    clickDesktop();
    EXPECT_TRUE(waitFor([&] {
        return x.run("xwininfo", {"-id", window}).contains("IsViewable");
    })) << GetParam().window
        << " stays minimised";
    EXPECT_TRUE(waitFor([&] { return x.activeWindow() == window; }));
}

const Opening kModalWindows[] = {
    {"modal 4", "home note"}, // no frame at all, so nothing holds the window manager back
    {"modal 9", "date window"},
    {"fail Disk full", "error box"},
};

INSTANTIATE_TEST_SUITE_P(Shell, MinimisedModal, ::testing::ValuesIn(kModalWindows), testName);

} // namespace
