// The CD-ROM and floppy browsers with the real window set, on a small fixture drive: the folder
// they start on, what each lists, drives picked as a user picks them, a drive that cannot be
// entered, and their close buttons.
#include "files/cdrom_browser.h"
#include "files/floppy_browser.h"
#include "platform/controls/bit_btn.h"
#include "platform/controls/button.h"
#include "platform/controls/drive_combo_box.h"
#include "platform/controls/file_list_box.h"
#include "platform/system/drives.h"
#include "shell/window_set.h"
#include "tests/gui/application_test.h"
#include "tests/gui/modal_helper.h"
#include "tests/qt_print.h"
#include "tests/write_file.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <sys/stat.h>

namespace {

QString home()
{
    return qEnvironmentVariable("ORVIK_HOME");
}

// Picks a letter in a drive box as the user does from its list.
void pick(TDriveComboBox* box, QChar letter)
{
    box->showPopup();
    box->hidePopup();
    const int index = box->findData(QVariant(letter));
    ASSERT_GE(index, 0) << QString(letter).toStdString();
    emit box->activated(index);
}

// One browser seen through what both have: its drive box, its file list and how it closes.
struct Browser {
    const char* name;
    std::function<TForm*()> form;
    std::function<TDriveComboBox*()> box;
    std::function<TFileListBox*()> list;
    std::function<QWidget*()> closeButton;
    Qt::Key accelerator;
    QStringList juegos; // what it lists of C:\juegos
    QStringList disco;  // what it lists of E:\, a drive's root
};

const Browser kBrowsers[] = {
    {"CD-ROM browser",
     [] { return Form2; },
     [] { return Form2->x5; },
     [] { return Form2->x6; },
     [] { return Form2->BitBtn1; },
     Qt::Key_E,
     {"[.]", "[..]", "[niveles]", "juego.exe", "leeme.txt", "tubo"},
     {"[musica]", "foto.jpg"}},
    {"floppy browser",
     [] { return Form3; },
     [] { return Form3->c1; },
     [] { return Form3->c2; },
     [] { return Form3->Button1; },
     Qt::Key_X,
     {"juego.exe", "leeme.txt"},
     {"foto.jpg"}},
};

// Shows the browser modally as the desktop does, runs `inside` while it is up, then closes it with
// its own button.
void whileOpen(const Browser& b, const std::function<void()>& inside)
{
    onNextModal([&](QWidget* top) {
        EXPECT_EQ(top, b.form());
        inside();
        QTest::mouseClick(b.closeButton(), Qt::LeftButton);
    });
    b.form()->ShowModal();
    EXPECT_FALSE(b.form()->isVisible()) << b.name;
}

// C:\juegos holds plain files, a hidden one, a FIFO and a folder; E: leads to a folder of its own,
// Q: to nothing. The shell starts in C:\juegos.
class DriveBrowsers : public ApplicationTest {
protected:
    static void SetUpTestSuite()
    {
        DriveMap::instance();
        const QString juegos = home() + "/drives/c/juegos";
        ASSERT_TRUE(QDir().mkpath(juegos + "/niveles"));
        ASSERT_TRUE(QDir().mkpath(juegos + "/.cache"));
        for (const char* name : {"juego.exe", "leeme.txt", ".oculto"})
            writeFile(juegos + '/' + name);
        ASSERT_EQ(mkfifo(QFile::encodeName(juegos + "/tubo"), 0644), 0);
        ASSERT_TRUE(QDir().mkpath(home() + "/disco/musica"));
        writeFile(home() + "/disco/foto.jpg");
        ASSERT_TRUE(QFile::link(home() + "/disco", home() + "/drives/e"));
        ASSERT_TRUE(QFile::link(home() + "/no-esta", home() + "/drives/q"));
    }

    void SetUp() override
    {
        ApplicationTest::SetUp();
        DriveMap::instance().setCurrentDirectory("E:\\");
        DriveMap::instance().setCurrentDirectory("C:\\juegos");
        CreateWindowSet();
    }
};

TEST_F(DriveBrowsers, BothStartOnTheStartUpFolderAndEachListsItsKindsOfEntry)
{
    for (const Browser& b : kBrowsers) {
        SCOPED_TRACE(b.name);
        EXPECT_EQ(b.list()->Directory(), "C:\\juegos");
        EXPECT_EQ(b.list()->Items(), b.juegos);
        EXPECT_EQ(b.box()->Drive(), u'c');
        whileOpen(b, [&] {
            EXPECT_EQ(b.list()->Items(), b.juegos);
            EXPECT_EQ(b.box()->currentText().left(2), "c:");
        });
    }
}

TEST_F(DriveBrowsers, PickingADriveShowsItsCurrentFolderAndAFailedOneKeepsTheList)
{
    for (const Browser& b : kBrowsers) {
        SCOPED_TRACE(b.name);
        DriveMap::instance().setCurrentDirectory("C:\\juegos");
        const struct {
            char letter;
            const char* before; // the shell's folder when it is picked, "" to leave it
            QStringList boxes;  // the error boxes it brings
            const char* folder; // where the list is then
            bool rowsOfJuegos;  // else those of E:'s root
        } steps[] = {
            {'e', "", {}, "E:\\", false},
            {'c', "", {}, "C:\\juegos", true},
            {'q', "", {"I/O error 21."}, "C:\\juegos", true},
            // Its click handler still finds the letter that failed, before the box takes c; then
            // the list is on c already, though c's current folder has moved meanwhile.
            {'c', "C:\\juegos\\niveles", {"I/O error 21."}, "C:\\juegos", true},
        };
        whileOpen(b, [&] {
            for (const auto& s : steps) {
                SCOPED_TRACE(s.letter);
                if (*s.before) DriveMap::instance().setCurrentDirectory(s.before);
                EXPECT_EQ(errorBoxesDuring([&] { pick(b.box(), QChar(s.letter)); }), s.boxes);
                EXPECT_EQ(b.box()->Drive(), QChar(s.letter)) << "the box shows the letter picked";
                EXPECT_EQ(b.list()->Directory(), s.folder);
                EXPECT_EQ(b.list()->Items(), s.rowsOfJuegos ? b.juegos : b.disco);
                EXPECT_TRUE(b.form()->isVisible());
            }
            pick(b.box(), u'e');
            EXPECT_EQ(DriveMap::instance().currentDirectory(), "E:\\") << "programs started later run there";
        });

        // Hidden with what it showed; showing it again reads nothing.
        writeFile(home() + "/disco/nuevo.jpg");
        whileOpen(b, [&] {
            EXPECT_EQ(b.box()->Drive(), u'e');
            EXPECT_EQ(b.list()->Items(), b.disco);
        });
        QFile::remove(home() + "/disco/nuevo.jpg");
        DriveMap::instance().setCurrentDirectory("C:\\juegos");
        pick(b.box(), u'c');
    }
}

TEST_F(DriveBrowsers, ADoubleClickOpensNothingAndAltWithTheAcceleratorCloses)
{
    for (const Browser& b : kBrowsers) {
        SCOPED_TRACE(b.name);
        onNextModal([&](QWidget*) {
            TFileListBox* list = b.list();
            const QStringList boxes = errorBoxesDuring([&] {
                for (int row = 0; row < list->Items().size(); ++row) {
                    const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
                    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
                }
            });
            EXPECT_TRUE(boxes.isEmpty());
            EXPECT_EQ(list->Directory(), "C:\\juegos");
            EXPECT_EQ(Application->ModalWindow(), b.form()) << "nothing opened";
            list->setFocus();
            QTest::keyClick(list, b.accelerator, Qt::AltModifier);
        });
        b.form()->ShowModal();
        EXPECT_FALSE(b.form()->isVisible());
    }
}

} // namespace
