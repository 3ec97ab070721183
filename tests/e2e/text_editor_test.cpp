// The text editor on a real X server: what a user types is saved through the save dialog to the
// file typed there, and text moves through the X clipboard to another program and back.
#include "tests/e2e/driven_shell.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

namespace {

class EditorOnScreen : public DrivenShell {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(textsFolder()));
        DrivenShell::SetUp();
        send("modal 7");
        ASSERT_TRUE(waitFor([&] { return !(editor = x.visibleWindows("OrvWrite").value(0)).isEmpty(); }));
        x.run("xdotool", {"windowactivate", "--sync", editor});
        ASSERT_TRUE(waitFor([&] { return x.activeWindow() == editor; }));
    }
    QString textsFolder() const { return x.home() + "/orvik/drives/c/textos/"; }
    QByteArray bytesOf(const QString& name) const
    {
        QFile file(textsFolder() + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }
    void type(const QString& text) const { x.run("xdotool", {"type", "--delay", "20", text}); }
    void key(const QString& keys) const { x.run("xdotool", {"key", "--delay", "50", keys}); }
    // "&Guardar", the path typed into the save dialog's name field, which has the focus.
    void saveAs(const QString& windowsPath)
    {
        key("alt+g");
        ASSERT_TRUE(waitFor([&] { return !x.activeWindow().isEmpty() && x.activeWindow() != editor; }))
            << "no save dialog came up";
        QThread::msleep(300);
        type(windowsPath);
        key("Return");
        ASSERT_TRUE(waitFor([&] { return x.activeWindow() == editor; })) << "the dialog did not close";
    }
    QString clipboard() const { return x.run("xclip", {"-selection", "clipboard", "-o"}); }

    QString editor;
};

TEST_F(EditorOnScreen, WhatIsTypedIsSavedToTheFileNamedInTheSaveDialog)
{
    QFile old(textsFolder() + "carta.txt");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("lo de antes, bastante mas largo");
    old.close();

    type("Querida Ana,");
    key("Return");
    type("hasta pronto");
    saveAs("C:\\textos\\carta.txt");
    EXPECT_TRUE(waitFor([&] { return bytesOf("carta.txt") == "Querida Ana,\r\nhasta pronto"; }))
        << bytesOf("carta.txt").toStdString();
}

TEST_F(EditorOnScreen, TextMovesThroughTheClipboardBothWays)
{
    type("de aqui");
    key("ctrl+a");
    key("alt+c");
    EXPECT_TRUE(waitFor([&] { return clipboard() == "de aqui"; })) << clipboard().toStdString();

    // Another program takes the clipboard; the editor pastes it over its own selection.
    QFile offered(x.home() + "/ofrecido.txt");
    ASSERT_TRUE(offered.open(QIODevice::WriteOnly));
    offered.write("de fuera");
    offered.close();
    x.start("xclip", {"-selection", "clipboard", "-quiet", "-i", offered.fileName()});
    ASSERT_TRUE(waitFor([&] { return clipboard() == "de fuera"; }));
    key("ctrl+a");
    key("alt+p");
    QThread::msleep(200);
    saveAs("C:\\textos\\pegado.txt");
    EXPECT_TRUE(waitFor([&] { return bytesOf("pegado.txt") == "de fuera"; }))
        << bytesOf("pegado.txt").toStdString();

    // Nothing selected: copy and cut leave the other program's text there.
    key("alt+c");
    key("alt+o");
    QThread::msleep(200);
    EXPECT_EQ(clipboard(), "de fuera");
}

} // namespace
