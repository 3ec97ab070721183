// The open-with chooser in the real window set: its rows, and its five actions on the explorer's
// selection read at the click, with every failure row, as one table.
#include "apps/media_player.h"
#include "files/disk_explorer.h"
#include "files/open_with_chooser.h"
#include "platform/controls/directory_list_box.h"
#include "platform/controls/file_list_box.h"
#include "platform/controls/image.h"
#include "platform/controls/media_player.h"
#include "platform/controls/memo.h"
#include "platform/controls/static_text.h"
#include "platform/system/drives.h"
#include "shell/window_references.h"
#include "tests/gui/application_test.h"
#include "tests/gui/modal_helper.h"
#include "tests/gui/window_set_start.h"
#include "tests/qt_print.h"
#include "tests/write_file.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

namespace {

// Clicks the icons of the chooser, Form15, and checks what each click does to the viewer, the
// editor and the player. The files are written once for the whole suite, while the window set is
// started again before each test. A test first puts Form10's file list in the wanted state through
// select(), then shows Form15 and clicks, since the chooser takes the selection from there at the
// click. Whatever must answer a modal window is registered before the click, because the click
// returns only when that window has closed.
class OpenWithChooser : public ApplicationTest {
protected:
    // Drive C: a picture, a text, a sound, a program in a folder with a blank in its name that
    // writes down that it ran, and a name whose file is gone by the time of the click.
    static void SetUpTestSuite()
    {
        const QString c = orvikHome() + "/drives/c/";
        // Creates drives/c on the way as well, so it comes before the files below.
        ASSERT_TRUE(QDir().mkpath(c + "Mis programas"));
        QImage picture(12, 6, QImage::Format_RGB32);
        picture.fill(Qt::green);
        ASSERT_TRUE(picture.save(c + "foto.bmp"));
        // The line break is CR LF, and the editor row expects exactly two lines from it, with no
        // carriage return left over.
        writeFile(c + "nota.txt", "uno\r\ndos");
        // A shell script in spite of its name: the file it touches in ORVIK_HOME is the proof of
        // the run that the last test waits for.
        writeFile(c + "Mis programas/juego.exe", "#!/bin/sh\ntouch \"$ORVIK_HOME/jugado\"\n", true);
        QProcess sox;
        // Two seconds of a 440 Hz tone, long enough to be still playing when the table looks right
        // after the click.
        sox.start("sox", {"-n", "-r", "22050", "-c", "1", c + "tono.wav", "synth", "2", "sine", "440"});
        ASSERT_TRUE(sox.waitForFinished(30000) && sox.exitCode() == 0);
    }

    void SetUp() override
    {
        ApplicationTest::SetUp();
        startWindowSet();
    }

    // Selects a file in the explorer's file list ("" for none), as the user left it.
    static void select(const QString& folder, const QString& name)
    {
        Form10->x1->setDirectory(folder);
        Form10->x2->setDirectory(folder); // read again: a file may have come since
        // A name not in the list gives -1, which as an item index means no selection. The check
        // below lets that through only for the empty name, so a missing file can't pass for a
        // deliberate empty selection.
        const int row = Form10->x2->Items().indexOf(name);
        ASSERT_TRUE(row >= 0 || name.isEmpty()) << name.toStdString();
        Form10->x2->setItemIndex(row);
    }
};

TEST_F(OpenWithChooser, FiveRowsInScreenOrderEachIconWithItsCaption)
{
    // The rows go by their top edge, 8 to 184, and not by the numbers in the names: Image4 stands
    // above Image3.
    const struct {
        TImage* icon;
        QRect place;
        TStaticText* caption;
        QString text;
    } rows[] = {
        {Form15->Image1, {8, 8, 33, 33}, Form15->StaticText1, "Visor de Imagenes Graficas"},
        {Form15->Image2, {8, 48, 41, 33}, Form15->StaticText2, "Reproductor de Multimedia"},
        {Form15->Image4, {8, 88, 41, 41}, Form15->StaticText3, "Consola VAZ Orvik"},
        {Form15->Image3, {8, 136, 41, 41}, Form15->StaticText4, "Editor de Texto"},
        {Form15->Image5, {8, 184, 33, 33}, Form15->StaticText5, u"Ejecutar Aplicación con  Windows"_qs},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text.toStdString());
        EXPECT_EQ(r.icon->geometry(), r.place);
        EXPECT_EQ(r.icon->Picture().Width(), 32);
        EXPECT_EQ(r.caption->Caption(), r.text);
        // Qt gives -1 here for a font sized in points, so this also holds the captions to a size
        // in pixels.
        EXPECT_EQ(r.caption->font().pixelSize(), 13);
    }
    EXPECT_EQ(Form15->StaticText6->Caption(), "Video Musica, contenido Visual.");
    EXPECT_EQ(Form15->StaticText6->font().pixelSize(), 11);
    EXPECT_EQ(Form15->Caption(), "Orvik - Abrir Con...");
}

// Each action on each kind of selection: what shows, what fails, and whether the chooser closed.
TEST_F(OpenWithChooser, EachActionTakesTheSelectionAtTheClick)
{
    enum class Shows { Nothing, Viewer, Editor, Player };
    const struct Case {
        const char* what;
        // A pointer to member, so that a row can name its icon without a form; the click applies
        // it to Form15.
        TImage* TForm15::*icon;
        const char* folder;
        QString name; // "" for no selection; "gone.*" is deleted before the click
        // The texts of the error boxes expected, in order; an empty list means that no box may
        // come up.
        QStringList boxes;
        Shows shows;
        // True only for the player without a selection. The other failures close the chooser all
        // the same.
        bool chooserStays;
    } cases[] = {
        {"viewer, a picture", &TForm15::Image1, "C:\\", "foto.bmp", {}, Shows::Viewer, false},
        {"viewer, a text",
         &TForm15::Image1,
         "C:\\",
         "nota.txt",
         {"Unknown picture file extension (.txt)"},
         Shows::Nothing,
         false},
        {"viewer, nothing selected", &TForm15::Image1, "C:\\", "", {}, Shows::Viewer, false},
        {"viewer, a file gone",
         &TForm15::Image1,
         "C:\\",
         "gone.bmp",
         {"Cannot open file C:\\gone.bmp."},
         Shows::Nothing,
         false},
        {"player, a sound", &TForm15::Image2, "C:\\", "tono.wav", {}, Shows::Player, false},
        {"player, nothing selected",
         &TForm15::Image2,
         "C:\\",
         "",
         {"Resource not found."},
         Shows::Nothing,
         true},
        {"editor, a text", &TForm15::Image3, "C:\\", "nota.txt", {}, Shows::Editor, false},
        {"editor, nothing selected",
         &TForm15::Image3,
         "C:\\",
         "",
         {"Cannot open file "},
         Shows::Nothing,
         false},
        {"editor, a file gone",
         &TForm15::Image3,
         "C:\\",
         "gone.txt",
         {"Cannot open file C:\\gone.txt."},
         Shows::Nothing,
         false},
        {"program, nothing selected", &TForm15::Image5, "C:\\", "", {}, Shows::Nothing, false},
    };
    // The rows share one window set, so each one also runs on what the row before left in the
    // player and the viewer.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file must exist while select() reads the folder, or its name would not be listed. It
        // is removed afterwards, so the click finds a selected name with no file behind it.
        if (c.name.startsWith("gone")) writeFile(orvikHome() + "/drives/c/" + c.name, "x");
        select(c.folder, c.name);
        if (c.name.startsWith("gone")) QFile::remove(orvikHome() + "/drives/c/" + c.name);
        // A marker: if it is still there after the click, nothing was loaded into the editor.
        Form7->Memo1->setLines({"antes"});
        Form15->Show();
        bool viewerShown = false;
        if (c.shows == Shows::Viewer)
            onNextModal([&](QWidget* top) {
                viewerShown = top == Form12;
                Form12->Close();
            });
        const QStringList boxes =
            errorBoxesDuring([&] { QTest::mouseClick(Form15->*c.icon, Qt::LeftButton); });
        EXPECT_EQ(boxes, c.boxes);
        EXPECT_EQ(Form15->isVisible(), c.chooserStays);
        EXPECT_EQ(viewerShown, c.shows == Shows::Viewer);
        EXPECT_EQ(Form7->isVisible(), c.shows == Shows::Editor);
        EXPECT_EQ(Form7->Memo1->Lines(),
                  c.shows == Shows::Editor ? QStringList({"uno", "dos"}) : QStringList{"antes"});
        EXPECT_EQ(Form8->MediaPlayer1->isPlaying(), c.shows == Shows::Player);
        EXPECT_FALSE(Form8->isVisible()) << "the player plays without its window";
        // isHidden() tells of the control's own flag and isVisible() also of its parents, so the
        // control can be shown while its window is not.
        if (c.icon == &TForm15::Image2) {
            EXPECT_FALSE(Form8->MediaPlayer1->isHidden())
                << "the player control is shown in its hidden window";
            // The row without a selection follows the one with tono.wav, so the old file name must
            // have been dropped.
            EXPECT_EQ(Form8->MediaPlayer1->FileName(), c.name.isEmpty() ? QString() : "C:\\" + c.name);
        }
        Form15->Hide();
        Form7->Hide();
    }
    // foto.bmp left a picture 12 pixels wide, so the later row with no selection must have
    // replaced it, and the failed gone.bmp after that brought nothing in.
    EXPECT_EQ(Form12->Image1->Picture().Width(), 0) << "the empty selection loads the empty picture";
}

// The selection goes to the system unchanged and unquoted, blanks and all.
TEST_F(OpenWithChooser, StartsTheSelectionAsAProgramAndClosesItself)
{
    select("C:\\Mis programas", "juego.exe");
    Form15->Show();
    QTest::mouseClick(Form15->Image5, Qt::LeftButton);
    EXPECT_FALSE(Form15->isVisible());
    // The program runs as a process of its own, so its file may come some time after the click has
    // returned.
    EXPECT_TRUE(QTest::qWaitFor([] { return QFile::exists(orvikHome() + "/jugado"); }, 5000));
}

} // namespace
