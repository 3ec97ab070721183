// The frames the window manager puts round the shell's windows: every window with a title bar
// offers its close box and nothing more, a centred window is centred by its frame from its first
// showing, and a modal window minimised all the same does not leave the user before a disabled
// desktop.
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

std::string testNameOf(const char* window)
{
    return QString(window).remove(' ').remove('-').toStdString();
}

std::string testName(const ::testing::TestParamInfo<Opening>& info)
{
    return testNameOf(info.param.window);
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

// The frame's top-left corner on the screen, from the client area and the frame's extents.
QPoint frameCorner(const XSession& x, const QString& window)
{
    const QStringList extents = x.atoms(window, "_NET_FRAME_EXTENTS"); // left, right, top, bottom
    if (extents.size() != 4) return {-1, -1};
    return x.geometry(window).topLeft() - QPoint(extents[0].toInt(), extents[2].toInt());
}

struct Centred {
    const char* name;
    const char* command;
    const char* caption;
    QPoint frame; // its frame's corner, the frame centred on the 1024 x 768 screen
};

class CentredByItsFrame : public DrivenShell, public ::testing::WithParamInterface<Centred> {};

void PrintTo(const Centred& centred, std::ostream* out)
{
    *out << centred.name;
}

TEST_P(CentredByItsFrame, FromItsFirstShowingAndAfterwards)
{
    const Centred& c = GetParam();
    for (int showing = 1; showing <= 2; ++showing) {
        send(c.command);
        QString window;
        ASSERT_TRUE(waitFor([&] { return !(window = x.visibleWindows(c.caption).value(0)).isEmpty(); }));
        EXPECT_TRUE(waitFor([&] { return frameCorner(x, window) != QPoint(-1, -1); }));
        const QPoint first = frameCorner(x, window);
        QThread::msleep(300);
        EXPECT_EQ(first, c.frame) << "showing " << showing << ": placed there as it is mapped";
        EXPECT_EQ(frameCorner(x, window), c.frame) << "showing " << showing;
        send(QString(c.command).replace("modal", "close"));
        ASSERT_TRUE(waitFor([&] { return !shown(c.caption); }));
    }
}

// Openbox's frame: 1 pixel at the sides and the bottom, a title bar making 20 at the top.
const Centred kCentred[] = {
    {"shutdown dialog", "modal 6", "Orvik [Apagando Zidador]", {358, 313}}, // over the desktop, 305 x 120
    {"disk explorer", "modal 10", "Explorador de Disco", {178, 229}},       // over the desktop, 666 x 289
    {"image viewer", "modal 12", "Visor de Imagenes - Orvik", {194, 123}},  // on the screen, 634 x 500
};

INSTANTIATE_TEST_SUITE_P(Shell, CentredByItsFrame, ::testing::ValuesIn(kCentred),
                         [](const auto& info) { return testNameOf(info.param.name); });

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
