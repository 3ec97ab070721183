// The home note as a user meets it on a real X server: typed into at once, saved with Alt+S, left
// with Alt+E, and found again as it was left at the next opening.
#include "tests/e2e/driven_shell.h"

#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

namespace {

class NoteOnScreen : public DrivenShell {
protected:
    QByteArray note() const
    {
        QFile file(x.home() + "/orvik/drives/c/orvik/md.kk");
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
    const QByteArray original = note();
    ASSERT_FALSE(open().isEmpty());
    type("hola ");
    key("alt+s");
    EXPECT_TRUE(waitFor([&] { return note() == "hola " + original; }));
    type("adios");
    key("alt+e");
    EXPECT_TRUE(waitFor([&] { return !shown("Orvik - Home"); }));
    QThread::msleep(200);
    EXPECT_EQ(note(), "hola " + original) << "leaving saves nothing";

    ASSERT_FALSE(open().isEmpty());
    key("alt+s");
    EXPECT_TRUE(waitFor([&] { return note() == "hola " + original + " file ok! \r\nadios"; }))
        << note().toStdString();
    key("alt+e");
    EXPECT_TRUE(waitFor([&] { return !shown("Orvik - Home"); }));
}

} // namespace
