// The home note as a user meets it on a real X server: typed into at once, saved with Alt+S, left
// with Alt+E, and found again as it was left at the next opening.
#include "tests/e2e/driven_shell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <gtest/gtest.h>

namespace {

const QByteArray kOriginal = "Nota de prueba\r\n";

class NoteOnScreen : public DrivenShell {
protected:
    // A note of the test's own, in place of the one a first start puts there.
    void SetUp() override
    {
        QDir().mkpath(QFileInfo(notePath()).path());
        QFile file(notePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kOriginal);
        file.close();
        DrivenShell::SetUp();
    }
    QString notePath() const { return x.home() + "/orvik/drives/c/orvik/md.kk"; }
    QByteArray note() const
    {
        QFile file(notePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QString open()
    {
        send("modal 4");
        QString window;
        waitFor([&] { return !(window = x.visibleWindows("Orvik - Home").value(0)).isEmpty(); });
        if (!window.isEmpty()) x.run("xdotool", {"windowactivate", "--sync", window});
        return window;
    }
    void type(const QString& text) const { x.run("xdotool", {"type", "--delay", "20", text}); }
    void key(const QString& keys) const { x.run("xdotool", {"key", keys}); }
};

TEST_F(NoteOnScreen, TypedTextIsSavedWithItsConfirmationAndKeptAcrossExit)
{
    ASSERT_FALSE(open().isEmpty());
    type("hola ");
    key("alt+s");
    EXPECT_TRUE(waitFor([&] { return note() == "hola " + kOriginal; }));
    type("adios");
    key("alt+e");
    EXPECT_TRUE(waitFor([&] { return !shown("Orvik - Home"); }));
    QThread::msleep(200);
    EXPECT_EQ(note(), "hola " + kOriginal) << "leaving saves nothing";

    ASSERT_FALSE(open().isEmpty());
    key("alt+s");
    EXPECT_TRUE(waitFor([&] { return note() == "hola " + kOriginal + " file ok! \r\nadios"; }))
        << note().toStdString();
    key("alt+e");
    EXPECT_TRUE(waitFor([&] { return !shown("Orvik - Home"); }));
}

} // namespace
