// The media player on a real X server with a window manager, used with the mouse and keyboard:
// opened from its desktop button, a wave file loaded through its dialog and played to its end, and
// a video playing in a window of its own above the desktop, titled with the file's name, until the
// next open. An open that waits for its file keeps the event loop going and SIGTERM ends the shell
// meanwhile; a copy of the program without its media module beside it loads none from the build tree.
#include "tests/e2e/x_session.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

const QPoint kPlayerPlace(194, 138 + 48); // the player control on the screen

class PlayerOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(media));
        ASSERT_EQ(QProcess::execute("sox", {"-n", "-r", "22050", "-c", "1", media + "/tono.wav", "synth",
                                            "1.5", "sine", "440"}),
                  0);
        ASSERT_EQ(QProcess::execute("ffmpeg", {"-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                               "testsrc=size=160x120:rate=10", "-t", "3", "-pix_fmt",
                                               "yuv420p", media + "/prueba.mp4"}),
                  0);
    }

    // Starts the program and opens the player from its desktop button.
    void openPlayer(const QString& program = ORVIK_BINARY)
    {
        shell = &x.start(program);
        ASSERT_TRUE(waitFor([&] { return !x.visibleWindows("Orvik System").isEmpty(); }));
        // "&User Master", "Ocultar o Mostrar Elementos" shows the picture buttons; the media player's is the
        // lowest but one.
        x.run("xdotool", {"mousemove", "400", "300", "click", "3"});
        QThread::msleep(300);
        x.run("xdotool", {"key", "u"});
        QThread::msleep(300);
        x.run("xdotool", {"key", "o"});
        QThread::msleep(300);
        click(QPoint(80, 448));
        ASSERT_TRUE(waitFor([&] { return !(window = x.visibleWindows("multimedia").value(0)).isEmpty(); }));
        ASSERT_TRUE(waitFor([&] { return x.activeWindow() == window; }));
    }

    void click(QPoint at) const
    {
        x.run("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
    }
    // "&Cargar Archivo", a path typed into its dialog, and copied from there to the clipboard.
    void load(const QString& path)
    {
        x.run("xdotool", {"key", "alt+c"});
        QString dialog;
        ASSERT_TRUE(waitFor([&] { return (dialog = x.activeWindow()) != window; }))
            << "the open dialog comes up";
        x.run("xdotool", {"type", "--delay", "20", path});
        x.run("xdotool", {"key", "ctrl+a", "ctrl+c", "Return"});
        ASSERT_TRUE(waitFor([&] { return !x.stacking().contains(dialog); })) << "the dialog closes";
    }
    // Whether a button's image shows in its colour, that is, the button is enabled.
    bool coloured(int button, QRgb colour) const
    {
        const QImage shot = x.windowShot(window);
        const QRect area(button * 28, 48, 29, 30);
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x_ = area.left(); x_ <= area.right(); ++x_)
                if (shot.pixel(x_, y) == (colour | 0xff000000)) return true;
        return false;
    }
    bool playEnabled() const { return coloured(0, 0x008000); }
    bool stopEnabled() const { return coloured(2, 0xa00000); }

    // The clipboard the shell holds, read within a second: only its event loop answers.
    QString clipboard() const { return x.run("timeout", {"1", "xclip", "-selection", "clipboard", "-o"}); }

    XSession x;
    const QString media = x.home() + "/orvik/drives/c/media";
    QProcess* shell = nullptr;
    QString window;
};

TEST_F(PlayerOnScreen, AWaveFilePlaysToItsEndAndPlayIsEnabledAgain)
{
    ASSERT_NO_FATAL_FAILURE(openPlayer());
    load("C:\\media\\tono.wav");
    ASSERT_TRUE(waitFor([&] { return playEnabled(); })) << "the player shows, play enabled";
    EXPECT_FALSE(stopEnabled());
    click(kPlayerPlace + QPoint(14, 15));
    ASSERT_TRUE(waitFor([&] { return !playEnabled() && stopEnabled(); })) << "playing";
    EXPECT_TRUE(waitFor([&] { return playEnabled() && !stopEnabled(); }, std::chrono::seconds(8)))
        << "the end enables play again";
}

TEST_F(PlayerOnScreen, AVideoPlaysInAWindowOfItsOwn)
{
    ASSERT_NO_FATAL_FAILURE(openPlayer());
    load("C:\\media\\prueba.mp4");
    ASSERT_TRUE(waitFor([&] { return playEnabled(); }));
    EXPECT_TRUE(x.visibleWindows("C:\\media\\prueba.mp4").isEmpty());
    click(kPlayerPlace + QPoint(14, 15));
    QString video;
    ASSERT_TRUE(
        waitFor([&] { return !(video = x.visibleWindows("C:\\media\\prueba.mp4").value(0)).isEmpty(); }));
    QThread::msleep(300);
    EXPECT_TRUE(x.stackedBelow(x.visibleWindows("Orvik System").value(0), video)) << "seen above the desktop";
    EXPECT_EQ(x.activeWindow(), window) << "the player keeps the focus";
    // The picture is 160 pixels wide; openbox's theme shows this title whole from 260 on (measured).
    EXPECT_GE(x.geometry(video).width(), 260) << "the title reads whole";
    // The next open closes the device, and its window with it.
    load("C:\\media\\tono.wav");
    EXPECT_TRUE(waitFor([&] { return x.visibleWindows("C:\\media\\prueba.mp4").isEmpty(); }));
}

// Held under a lease by this test, the file keeps every open of it by another process waiting for
// 45 s, as one on a network file system that does not answer would.
TEST_F(PlayerOnScreen, WhileAnOpenWaitsTheShellAnswersAndSigtermEndsItWithinASecond)
{
    ASSERT_TRUE(QFile::copy(media + "/tono.wav", media + "/retenido.wav"));
    std::signal(SIGIO, SIG_IGN); // the holder's notice that an open waits
    const int held = open(qPrintable(media + "/retenido.wav"), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(fcntl(held, F_SETLEASE, F_WRLCK), 0);
    ASSERT_NO_FATAL_FAILURE(openPlayer());
    ASSERT_NO_FATAL_FAILURE(load("C:\\media\\retenido.wav"));

    EXPECT_EQ(clipboard(), "C:\\media\\retenido.wav") << "the event loop runs";
    EXPECT_FALSE(playEnabled()) << "the open still waits";
    QElapsedTimer ending;
    ending.start();
    kill(pid_t(shell->processId()), SIGTERM);
    EXPECT_TRUE(shell->waitForFinished(1000));
    EXPECT_LT(ending.elapsed(), 1000);
    EXPECT_EQ(shell->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(shell->exitCode(), 0);
    close(held);
}

TEST_F(PlayerOnScreen, AProgramWithoutItsMediaModuleBesideItSaysSoAndPlaysNothing)
{
    const QString bin = x.home() + "/instalado/bin";
    ASSERT_TRUE(QDir().mkpath(bin) && QFile::copy(ORVIK_BINARY, bin + "/orvik"));
    ASSERT_NO_FATAL_FAILURE(openPlayer(bin + "/orvik"));
    ASSERT_NO_FATAL_FAILURE(load("C:\\media\\tono.wav"));
    QString box;
    ASSERT_TRUE(waitFor([&] { return !(box = x.visibleWindows("Orvik - Brisal").value(0)).isEmpty(); }));
    x.run("xdotool", {"windowactivate", "--sync", box, "key", "ctrl+c"});
    EXPECT_TRUE(waitFor([&] {
        return clipboard().contains(x.home() + "/instalado/lib/orvik/liborvik_media.so");
    })) << clipboard().toStdString();
    EXPECT_FALSE(playEnabled());
}

} // namespace
