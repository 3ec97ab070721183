// The shell started on a drive map it cannot use whole (an unplugged disk behind C, a C that is a
// plain file, a home folder that cannot be made): it says why in a box, the home note on C that
// cannot be read says so in a second, the disk explorer that cannot enter C:\ in a third, the
// Program Center's folder on C in a fourth, and the shell comes up all the same.
#include "tests/e2e/x_session.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

struct BrokenMap {
    const char* name;
    std::function<void(XSession&)> breakIt; // before the shell starts
    const char* boxText;
};

void PrintTo(const BrokenMap& map, std::ostream* os)
{
    *os << map.name;
}

// Whether a program is still running; without an event loop only a wait notices its end.
bool running(QProcess& program)
{
    return !program.waitForFinished(1) && program.state() == QProcess::Running;
}

void makeMapFolder(const XSession& x)
{
    ASSERT_TRUE(QDir().mkpath(x.home() + "/orvik/drives"));
}

const BrokenMap kBrokenMaps[] = {
    {"CLinkedToAMissingFolder",
     [](XSession& x) {
         makeMapFolder(x);
         ASSERT_TRUE(QFile::link(x.home() + "/desenchufado", x.home() + "/orvik/drives/c"));
     },
     "I/O error 21."},
    {"CAPlainFile",
     [](XSession& x) {
         makeMapFolder(x);
         QFile c(x.home() + "/orvik/drives/c");
         ASSERT_TRUE(c.open(QIODevice::WriteOnly));
     },
     "I/O error 21."},
    {"HomeThatCannotBeCreated", [](XSession& x) { x.setVariable("ORVIK_HOME", "/proc/x"); },
     "Cannot create folder /proc/x/drives."},
};

class BrokenMapAtStart : public ::testing::TestWithParam<BrokenMap> {
protected:
    // The caption and the text of the error box, as its Ctrl+C puts them on the clipboard.
    QStringList captionAndText(const QString& box) const
    {
        x.run("xdotool", {"windowactivate", "--sync", box});
        x.run("xdotool", {"key", "ctrl+c"});
        QStringList lines;
        for (const QString& line : x.run("xclip", {"-selection", "clipboard", "-o"}).split('\n'))
            if (!line.startsWith("---") && !line.trimmed().isEmpty()) lines += line;
        return lines.mid(0, 2);
    }
    QString firstWindow(const QString& title) const { return x.visibleWindows(title).value(0); }

    XSession x;
};

TEST_P(BrokenMapAtStart, SaysWhyBeforeTheDesktopWhichThenComesUp)
{
    ASSERT_NO_FATAL_FAILURE(GetParam().breakIt(x));
    QProcess& shell = x.start(ORVIK_BINARY);
    QString box;
    waitFor([&] { return !(box = firstWindow("Orvik - Brisal")).isEmpty() || !running(shell); });
    ASSERT_TRUE(running(shell)) << (shell.exitStatus() == QProcess::CrashExit ? "killed by signal "
                                                                              : "ended with code ")
                                << shell.exitCode() << ": " << shell.readAllStandardError().toStdString();
    ASSERT_FALSE(box.isEmpty()) << "no error box";

    // The home note, the disk explorer's C:\ and the Program Center's C:\orvik, all on a drive C
    // that is not ready.
    for (const char* text : {GetParam().boxText, "Cannot open file c:\\orvik\\md.kk.", "I/O error 21.",
                             "I/O error 21."}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(firstWindow("Orvik System").isEmpty()) << "the boxes come before the desktop";
        EXPECT_TRUE(waitFor([&] {
            return captionAndText(box) == QStringList({"Orvik - Brisal", text});
        })) << captionAndText(box).join(" | ").toStdString();
        x.run("xdotool", {"windowactivate", "--sync", box, "key", "Return"});
        const QString answered = box;
        ASSERT_TRUE(waitFor([&] {
            box = firstWindow("Orvik System");
            if (box.isEmpty()) box = firstWindow("Orvik - Brisal");
            return !box.isEmpty() && box != answered;
        })) << "nothing came after the box";
    }
    EXPECT_EQ(box, firstWindow("Orvik System")) << "the boxes, then the desktop";

    shell.terminate();
    ASSERT_TRUE(shell.waitForFinished(5000));
    EXPECT_EQ(shell.exitStatus(), QProcess::NormalExit) << shell.readAllStandardError().toStdString();
    EXPECT_EQ(shell.exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(, BrokenMapAtStart, ::testing::ValuesIn(kBrokenMaps),
                         [](const ::testing::TestParamInfo<BrokenMap>& info) { return info.param.name; });

} // namespace
