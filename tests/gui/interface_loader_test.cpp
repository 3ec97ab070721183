// The alternative interface loader with the real window set: its opening minimises the desktop and
// starts the program once, its closing brings the desktop back over the whole screen and on top.
#include "platform/controls/popup_menu.h"
#include "shell/window_references.h"
#include "tests/gui/application_test.h"
#include "tests/gui/modal_helper.h"
#include "tests/gui/window_set_start.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

namespace {

class InterfaceLoader : public ApplicationTest {
protected:
    void SetUp() override
    {
        ApplicationTest::SetUp();
        // The program notes each of its starts.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(program_).path()));
        QFile program(program_);
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        program.write(("#!/bin/sh\necho ran >> '" + starts_ + "'\n").toUtf8());
        program.close();
        program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        startWindowSet();
    }
    void TearDown() override
    {
        ApplicationTest::TearDown();
        QFile::remove(program_);
        QFile::remove(starts_);
    }

    int starts() const
    {
        QFile log(starts_);
        return log.open(QIODevice::ReadOnly) ? int(log.readAll().count('\n')) : 0;
    }
    static bool desktopOnTop() { return Form1->windowFlags() & Qt::WindowStaysOnTopHint; }

    const QString program_ = qEnvironmentVariable("ORVIK_HOME") + "/drives/c/orvik/control/pelto.exe";
    const QString starts_ = qEnvironmentVariable("ORVIK_HOME") + "/pelto-starts";
};

TEST_F(InterfaceLoader, EachOpeningMinimisesTheDesktopAndStartsTheProgramOnce)
{
    QAction* entry = Form1->PopupMenu1->findChild<QAction*>("OrvikPelto1");
    ASSERT_NE(entry, nullptr);
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        onNextModal([&](QWidget* top) {
            EXPECT_EQ(top, Form11);
            EXPECT_TRUE(Form1->isMinimized());
            EXPECT_FALSE(desktopOnTop());
            EXPECT_TRUE(QTest::qWaitFor([&] { return starts() == opening; }, 3000));

            // The user goes to another window and comes back to the notice.
            QWidget other;
            other.show();
            other.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&other));
            Form11->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(Form11));
            settle(300);
            EXPECT_EQ(starts(), opening) << "coming back starts nothing";
            EXPECT_TRUE(Form1->isMinimized()) << "the desktop stays minimised while the notice is up";

            Form11->close(); // its close box
        });
        entry->trigger(); // "&Orvik Pelto"
        EXPECT_FALSE(Form11->isVisible());
        EXPECT_FALSE(Form1->isMinimized());
        EXPECT_TRUE(Form1->isFullScreen());
        EXPECT_EQ(Form1->geometry(), Form1->screen()->geometry());
        EXPECT_TRUE(desktopOnTop());
        EXPECT_EQ(Application->FocusedForm(), Form1);
    }
}

} // namespace
