// The media player with the real window set, on real media files made for the test with sox and
// ffmpeg: the player control's enabling through open, the buttons and the end of a medium; the
// multimedia system's messages, also for what is no regular file; an open that waits for its file;
// "&Cargar Archivo", "&Salir" and the keyboard.
#include "apps/media_player.h"
#include "platform/controls/bit_btn.h"
#include "platform/controls/media_player.h"
#include "platform/system/drives.h"
#include "shell/window_references.h"
#include "tests/gui/application_test.h"
#include "tests/gui/modal_helper.h"
#include "tests/gui/window_set_start.h"
#include "tests/qt_print.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <clocale>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Indexed by the numeric value of TMPBtnType, so the names must keep the order of that
// enumeration.
const char* const kButtonNames[kPlayerButtonCount] = {"play", "pause", "stop",   "next", "prev",
                                                      "step", "back",  "record", "eject"};

// The enabled buttons by name, "play next prev".
QString enabledButtons(const TMediaPlayer& player)
{
    // The names come out in table order, not in the order of enabling, so an expected string has
    // to list them the same way. With no button enabled the result is the empty string.
    QStringList names;
    for (int b = 0; b < kPlayerButtonCount; ++b)
        if (player.isButtonEnabled(TMPBtnType(b))) names << kButtonNames[b];
    return names.join(u' ');
}

// Gives true only for a normal exit with code 0 within 30 seconds. A tool that is not installed
// fails to start and so gives false, which stops the suite at the assertion around the call.
bool run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

class MediaPlayer : public ApplicationTest {
protected:
    // The media, made once: a sound of half a second, one of three seconds in three formats (and a
    // copy of it), a video of two seconds, and files no device plays.
    static void SetUpTestSuite()
    {
        folder_ = orvikHome() + "/drives/c/media/";
        ASSERT_TRUE(QDir().mkpath(folder_));
        ASSERT_TRUE(run(
            "sox", {"-n", "-r", "22050", "-c", "1", folder_ + "tono.wav", "synth", "0.5", "sine", "440"}));
        ASSERT_TRUE(
            run("sox", {"-n", "-r", "22050", "-c", "1", folder_ + "largo.wav", "synth", "3", "sine", "440"}));
        for (const char* kind : {"ogg", "mp3"})
            ASSERT_TRUE(run("ffmpeg", {"-loglevel", "error", "-y", "-i", folder_ + "largo.wav",
                                       folder_ + "largo." + kind}));
        ASSERT_TRUE(
            run("ffmpeg", {"-loglevel", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=160x120:rate=10",
                           "-t", "2", "-pix_fmt", "yuv420p", folder_ + "prueba.mp4"}));
        QFile text(folder_ + "notas.txt");
        ASSERT_TRUE(text.open(QIODevice::WriteOnly) && text.write("Hola\nmundo\n") > 0);
        text.close();
        QFile noise(folder_ + "ruido.mp3");
        ASSERT_TRUE(noise.open(QIODevice::WriteOnly));
        for (int i = 0; i < 3000; ++i)
            noise.putChar(char(i * 7919 % 251));
        ASSERT_TRUE(QFile::copy(folder_ + "largo.wav", folder_ + "retenido.wav"));
        ASSERT_EQ(mkfifo(qPrintable(folder_ + "cancion.mp3"), 0600), 0);
        ASSERT_TRUE(QFile::link("/dev/zero", folder_ + "cero.mp3"));
        ASSERT_TRUE(QDir().mkdir(folder_ + "carpeta.mp3"));
    }

    void SetUp() override
    {
        ApplicationTest::SetUp();
        startWindowSet();
        // Form8 owns the player and exists only once the window set has started, so the pointer
        // cannot be taken earlier.
        player_ = Form8->MediaPlayer1;
    }

    static QString path(const char* name) { return QStringLiteral("C:\\media\\") + name; }

    // Opens as the open-with chooser does: file name, show, open.
    QStringList open(const char* name)
    {
        // A failing open raises its error inside guarded, which shows it in a box; the box is
        // accepted and its text returned. An empty list therefore means that the file opened
        // without complaint.
        return errorBoxesDuring([&] {
            player_->setFileName(path(name));
            player_->show();
            guarded([&] { player_->Open(); });
        });
    }

    void click(TMPBtnType button)
    {
        // The click goes to the centre of the button's rectangle whether or not the button is
        // enabled, so a test can also click a disabled one.
        QTest::mouseClick(player_, Qt::LeftButton, {}, player_->buttonRect(button).center());
        settle();
    }

    bool waitUntilStopped()
    {
        // Five seconds outlast the longest medium, which plays for three. False means that the
        // player was still playing when the time ran out.
        return QTest::qWaitFor([&] { return !player_->isPlaying(); }, 5000);
    }

    inline static QString folder_;
    TMediaPlayer* player_ = nullptr;
};

// Most steps click the button of their name. End waits for the medium to run out, and OpenMissing
// tries to open a file that is not there.
enum class Step { Play, Pause, Stop, Step, Back, Next, End, OpenMissing };

TEST_F(MediaPlayer, EnablingFollowsTheDeviceThroughOpenButtonsAndTheEndOfTheMedium)
{
    struct Case {
        const char* file;
        std::vector<Step> steps;
        const char* enabled;
        bool playing;
    };
    // Each row gives a file, the steps taken after opening it, and the state expected then. For
    // largo.mp3 with Play, Pause, Pause, the first pause halts the sound and the second resumes
    // it: the player is playing again, yet play stays enabled beside pause, unlike after a single
    // Play.
    const std::vector<Case> cases = {
        {"tono.wav", {}, "play next prev", false},
        {"largo.ogg", {}, "play next prev", false},
        {"largo.mp3", {}, "play next prev", false},
        {"prueba.mp4", {}, "play next prev step back", false},
        {"largo.wav", {Step::Play}, "pause stop next prev", true},
        {"largo.ogg", {Step::Play, Step::Pause}, "play pause stop next prev", false},
        {"largo.mp3", {Step::Play, Step::Pause, Step::Pause}, "play pause stop next prev", true},
        {"largo.wav", {Step::Play, Step::Stop}, "play next prev", false},
        {"tono.wav", {Step::Play, Step::End}, "play next prev", false},
        {"tono.wav", {Step::Play, Step::End, Step::Play}, "pause stop next prev", true},
        {"largo.ogg", {Step::Next, Step::Play}, "pause stop next prev", true},
        {"prueba.mp4", {Step::Play, Step::Step}, "play next prev step back", false},
        {"prueba.mp4", {Step::Play, Step::Back}, "play next prev step back", false},
        {"largo.wav", {Step::Play, Step::OpenMissing}, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + QStringLiteral(" after %1 steps").arg(c.steps.size()).toStdString());
        // All rows use the same player, so this open must also replace whatever the row before
        // left behind, even a medium still playing.
        ASSERT_EQ(open(c.file), QStringList());
        for (Step step : c.steps) {
            switch (step) {
            case Step::Play:
                click(btPlay);
                break;
            case Step::Pause:
                click(btPause);
                break;
            case Step::Stop:
                click(btStop);
                break;
            case Step::Step:
                click(btStep);
                break;
            case Step::Back:
                click(btBack);
                break;
            case Step::Next:
                click(btNext);
                break;
            case Step::End:
                ASSERT_TRUE(waitUntilStopped());
                // Queued events get a turn before the buttons are read, as the enabling has to
                // follow the end of the medium without any click.
                settle();
                break;
            case Step::OpenMissing:
                // A failed open also closes the medium that was playing, which is why this row
                // expects no enabled button at all.
                EXPECT_EQ(open("falta.wav"), QStringList{"Resource not found."});
                EXPECT_FALSE(player_->isDeviceOpen());
                break;
            }
        }
        EXPECT_EQ(enabledButtons(*player_), c.enabled);
        EXPECT_EQ(player_->isPlaying(), c.playing);
    }
}

// In the user's language, the refusals of files that are no regular file as much as the multimedia
// system's own messages.
TEST_F(MediaPlayer, FilesNoDevicePlaysGiveTheSystemsMessage)
{
    const struct {
        const char* file;
        const char* english;
        const char* spanish;
    } cases[] = {
        {"falta.wav", "Resource not found.", "Recurso no encontrado."},
        {"notas.txt", "Could not determine type of stream.", "No se pudo determinar el tipo de flujo."},
        {"ruido.mp3", "Could not determine type of stream.", "No se pudo determinar el tipo de flujo."},
        // No regular file: refused at once, never read (a FIFO's open would wait for a writer).
        {"cancion.mp3", "Could not open file \"C:\\media\\cancion.mp3\" for reading.",
         "No se pudo abrir el archivo «C:\\media\\cancion.mp3» para leer."},
        {"cero.mp3", "Could not open file \"C:\\media\\cero.mp3\" for reading.",
         "No se pudo abrir el archivo «C:\\media\\cero.mp3» para leer."},
        {"carpeta.mp3", "Could not open file \"C:\\media\\carpeta.mp3\" for reading.",
         "No se pudo abrir el archivo «C:\\media\\carpeta.mp3» para leer."},
    };
    const std::string before = setlocale(LC_MESSAGES, nullptr);
    for (const char* language : {"C.UTF-8", "es_ES.UTF-8"}) {
        ASSERT_NE(setlocale(LC_MESSAGES, language), nullptr) << language;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(language) + " " + c.file);
            ASSERT_EQ(open("largo.wav"), QStringList());
            click(btPlay);
            ASSERT_TRUE(player_->isPlaying());
            EXPECT_EQ(open(c.file), QStringList{language[0] == 'C' ? c.english : c.spanish});
            EXPECT_FALSE(player_->isDeviceOpen());
            EXPECT_FALSE(player_->isHidden());
            EXPECT_EQ(enabledButtons(*player_), "");
        }
    }
    setlocale(LC_MESSAGES, before.c_str());
}

TEST_F(MediaPlayer, WhileOpeningTimersRunAndEveryButtonIsDisabled)
{
    ASSERT_EQ(open("largo.wav"), QStringList());
    click(btPlay);
    // Empty until the timer fires, so a timer that never ran differs from one that saw no enabled
    // button. Had it fired only after the open, it would have recorded "play next prev"; had the
    // old sound still been playing, the text would end in " playing".
    std::optional<QString> seen;
    // Run by the wait inside the open, as the desktop's clock is.
    QTimer::singleShot(0,
                       [&] { seen = enabledButtons(*player_) + (player_->isPlaying() ? " playing" : ""); });
    ASSERT_EQ(open("largo.mp3"), QStringList());
    EXPECT_EQ(seen, "");
    EXPECT_EQ(enabledButtons(*player_), "play next prev");
}

// Under a lease, every other open of the file waits until its holder lets go, and here only a timer
// of this thread lets go: an open on this thread would wait for the kernel to break the lease, 45 s.
TEST_F(MediaPlayer, AnOpenWaitingForItsFileLetsTimersRun)
{
    std::signal(SIGIO, SIG_IGN); // the holder's notice that an open waits
    const int held = ::open(qPrintable(folder_ + "retenido.wav"), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(fcntl(held, F_SETLEASE, F_WRLCK), 0);
    QTimer::singleShot(300, [&] { fcntl(held, F_SETLEASE, F_UNLCK); });
    QElapsedTimer opening;
    opening.start();
    EXPECT_EQ(open("retenido.wav"), QStringList());
    EXPECT_LT(opening.elapsed(), 5000);
    EXPECT_EQ(enabledButtons(*player_), "play next prev");
    ::close(held);
}

TEST_F(MediaPlayer, LoadingAFileShowsThePlayerReadyAndCancelReopensTheFileLastChosen)
{
    Form8->Show();
    settle();
    EXPECT_FALSE(player_->isVisible());
    // Cancel before any choice changes nothing.
    answerPictureDialog("");
    Form8->BitBtn1->click();
    settle();
    EXPECT_FALSE(player_->isVisible());

    // The answer is set up before the click, because the click does not return until the dialog
    // has closed.
    answerPictureDialog(path("largo.wav"));
    Form8->BitBtn1->click();
    settle();
    EXPECT_TRUE(player_->isVisible());
    EXPECT_EQ(player_->FileName(), path("largo.wav"));
    EXPECT_EQ(enabledButtons(*player_), "play next prev");
    EXPECT_FALSE(player_->isPlaying());

    // Playing first makes the reopening visible: a cancel that did nothing would leave the sound
    // playing with "pause stop next prev" enabled.
    click(btPlay);
    ASSERT_TRUE(player_->isPlaying());
    answerPictureDialog("");
    Form8->BitBtn1->click();
    settle();
    EXPECT_FALSE(player_->isPlaying());
    EXPECT_EQ(enabledButtons(*player_), "play next prev");
}

TEST_F(MediaPlayer, LeavingHidesTheWindowAndTheMediumPlaysOn)
{
    Form8->Show();
    ASSERT_EQ(open("prueba.mp4"), QStringList());
    click(btPlay);
    // Only the window goes away; the device stays open and playing behind it.
    Form8->Button1->click();
    settle();
    EXPECT_FALSE(Form8->isVisible());
    EXPECT_TRUE(player_->isPlaying());
}

TEST_F(MediaPlayer, KeyboardMarkPressesEvenButtonsDrawnDisabled)
{
    player_->show();
    player_->setFocus();
    // The keys go straight to the player. The result is the texts of the error boxes they caused,
    // so an empty list means that no key failed.
    const auto key = [&](Qt::Key k, int times = 1) {
        return errorBoxesDuring([&] {
            for (int i = 0; i < times; ++i)
                QTest::keyClick(player_, k);
        });
    };
    EXPECT_EQ(key(Qt::Key_Space), QStringList{"No MCI device open."});

    // Started as the open-with chooser starts it: no button pressed, so stop stays drawn disabled.
    ASSERT_EQ(open("largo.wav"), QStringList());
    // Called directly, Play starts the sound but leaves the enabling as the open set it. A click
    // on the play button would have given "pause stop next prev".
    player_->Play();
    EXPECT_EQ(enabledButtons(*player_), "play next prev");
    // Step does nothing for a sound.
    EXPECT_EQ(key(Qt::Key_Right, 5), QStringList());
    // The mark began on play, index 0 in kButtonNames, so five moves to the right put it on step,
    // index 5.
    EXPECT_EQ(key(Qt::Key_Space), QStringList());
    EXPECT_TRUE(player_->isPlaying());
    EXPECT_EQ(enabledButtons(*player_), "play next prev");
    // Back to stop, drawn disabled, and pressed.
    EXPECT_EQ(key(Qt::Key_Left, 3), QStringList());
    // Three moves to the left lead from index 5 to index 2, stop. The key presses it although a
    // mouse click on it would be ignored.
    EXPECT_EQ(key(Qt::Key_Space), QStringList());
    EXPECT_FALSE(player_->isPlaying());
}

TEST_F(MediaPlayer, TheClickEventComesFirstAndCanKeepTheActionFromRunning)
{
    ASSERT_EQ(open("tono.wav"), QStringList());
    std::vector<TMPBtnType> raised;
    // The handler decides through doDefault whether the button's own action follows. Nothing is
    // playing at the first click, so it answers false and play does not start.
    player_->OnClick = [&](TMPBtnType button, bool& doDefault) {
        raised.push_back(button);
        doDefault = player_->isPlaying();
    };
    click(btPlay);
    EXPECT_FALSE(player_->isPlaying());
    EXPECT_EQ(enabledButtons(*player_), "play next prev");
    EXPECT_EQ(raised, std::vector<TMPBtnType>{btPlay});
    // A disabled button ignores the mouse and raises nothing.
    click(btStop);
    EXPECT_EQ(raised, std::vector<TMPBtnType>{btPlay});
}

} // namespace
