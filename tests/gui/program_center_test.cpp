// The Program Center with the real window set, on a small fixture drive: its pages and the folder
// it starts on, the folder list and drive box moving the file list, a drive that cannot be entered,
// a missing C:\orvik at start, and "&Ejecutar" starting the selection in the folder chosen.
#include "files/program_center.h"
#include "platform/controls/bit_btn.h"
#include "platform/controls/directory_list_box.h"
#include "platform/controls/drive_combo_box.h"
#include "platform/controls/file_list_box.h"
#include "platform/controls/page_control.h"
#include "platform/controls/tab_sheet.h"
#include "platform/system/drives.h"
#include "shell/window_set.h"
#include "tests/gui/application_test.h"
#include "tests/gui/modal_helper.h"
#include "tests/qt_print.h"
#include "tests/write_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

QString home()
{
    return qEnvironmentVariable("ORVIK_HOME");
}
QString driveC()
{
    return home() + "/drives/c";
}

void pick(TDriveComboBox* box, QChar letter)
{
    box->showPopup();
    box->hidePopup();
    const int index = box->findData(QVariant(letter));
    ASSERT_GE(index, 0) << QString(letter).toStdString();
    emit box->activated(index);
}

QPoint rowCentre(const TRowList* list, int row)
{
    return list->visualRect(list->model()->index(row, 0)).center();
}

// Shows the window modally as the desktop menu does, runs `inside` while it is up, then closes it.
void whileOpen(const std::function<void()>& inside)
{
    onNextModal([&](QWidget* top) {
        EXPECT_EQ(top, Form14);
        inside();
        Form14->close();
    });
    Form14->ShowModal();
    EXPECT_FALSE(Form14->isVisible());
}

// C:\orvik holds a companion program and a folder; C:\Mis programas holds a marker program that writes down
// the folder it runs in, a text file and a hidden file; E: leads to a folder of its own, Q: to nothing.
class ProgramCenter : public ApplicationTest {
protected:
    static void SetUpTestSuite()
    {
        DriveMap::instance();
        ASSERT_TRUE(QDir().mkpath(driveC() + "/orvik/system"));
        writeFile(driveC() + "/orvik/kelmo.com", "#!/bin/sh\n", true);
        const QString programs = driveC() + "/Mis programas";
        ASSERT_TRUE(QDir().mkpath(programs + "/viejos"));
        writeFile(programs + "/juego.exe", "#!/bin/sh\npwd > \"$ORVIK_HOME/donde\"\n", true);
        writeFile(programs + "/leeme.txt", "hola");
        writeFile(programs + "/.oculto");
        ASSERT_TRUE(QDir().mkpath(home() + "/disco/utiles"));
        writeFile(home() + "/disco/copia.exe");
        ASSERT_TRUE(QFile::link(home() + "/disco", home() + "/drives/e"));
        ASSERT_TRUE(QFile::link(home() + "/no-esta", home() + "/drives/q"));
    }

    void SetUp() override
    {
        ApplicationTest::SetUp();
        DriveMap::instance().setCurrentDirectory("E:\\");
        DriveMap::instance().setCurrentDirectory("C:\\");
        CreateWindowSet();
    }

    // Double-clicks the folder list's row of that name, as a user enters a folder.
    static void enter(const QString& row)
    {
        const int index = Form14->x2->Items().indexOf(row);
        ASSERT_GE(index, 0) << row.toStdString();
        QTest::mouseDClick(Form14->x2->viewport(), Qt::LeftButton, {}, rowCentre(Form14->x2, index));
    }
};

TEST_F(ProgramCenter, OpensOnTheSecondPageWithBothListsOnTheCompanionsFolder)
{
    EXPECT_EQ(DriveMap::instance().currentDirectory(), "C:\\orvik");
    whileOpen([] {
        EXPECT_EQ(Form14->PageControl1->ActivePage(), Form14->TabSheet2);
        EXPECT_EQ(Form14->x2->Directory(), "C:\\orvik");
        EXPECT_EQ(Form14->x1->Directory(), "C:\\orvik");
        EXPECT_EQ(Form14->x1->Items(), QStringList({"kelmo.com", "md.kk"}));
        EXPECT_EQ(Form14->x3->Drive(), u'c');
        Form14->PageControl1->setActivePage(Form14->TabSheet1);
    });
    whileOpen([] { EXPECT_EQ(Form14->PageControl1->ActivePage(), Form14->TabSheet1) << "the page is kept"; });
}

TEST_F(ProgramCenter, TheFolderListAndDriveBoxMoveTheFileListAndAFailedDriveKeepsBoth)
{
    const QStringList companions = Form14->x1->Items();
    const struct {
        const char* why;
        std::function<void()> act;
        QStringList boxes;
        const char* folders; // where both lists are then
        QStringList files;
    } steps[] = {
        {"a single click selects only",
         [] { QTest::mouseClick(Form14->x2->viewport(), Qt::LeftButton, {}, rowCentre(Form14->x2, 0)); },
         {},
         "C:\\orvik",
         companions},
        {"a double-click enters", [] { enter("C:\\"); }, {}, "C:\\", {}},
        {"and again", [] { enter("Mis programas"); }, {}, "C:\\Mis programas", {"juego.exe", "leeme.txt"}},
        {"Enter enters",
         [] {
             Form14->x2->setFocus();
             Form14->x2->setItemIndex(Form14->x2->Items().indexOf("viejos"));
             QTest::keyClick(Form14->x2, Qt::Key_Return);
         },
         {},
         "C:\\Mis programas\\viejos",
         {}},
        {"another drive", [] { pick(Form14->x3, u'e'); }, {}, "E:\\", {"copia.exe"}},
        {"a drive that cannot be entered",
         [] { pick(Form14->x3, u'q'); },
         {"I/O error 21."},
         "E:\\",
         {"copia.exe"}},
        {"back to C, its click handler still finding Q",
         [] { pick(Form14->x3, u'c'); },
         {"I/O error 21."},
         "C:\\Mis programas\\viejos",
         {}},
    };
    whileOpen([&] {
        for (const auto& s : steps) {
            SCOPED_TRACE(s.why);
            EXPECT_EQ(errorBoxesDuring(s.act), s.boxes);
            EXPECT_EQ(Form14->x2->Directory(), s.folders);
            EXPECT_EQ(Form14->x1->Directory(), s.folders);
            EXPECT_EQ(Form14->x1->Items(), s.files);
            EXPECT_EQ(DriveMap::instance().currentDirectory(), s.folders);
        }
        EXPECT_EQ(Form14->x3->Drive(), u'c');
    });
}

TEST_F(ProgramCenter, EjecutarStartsTheSelectionInTheFolderChosenAndFailsSilently)
{
    const QString record = home() + "/donde";
    const struct {
        const char* why;
        const char* row;  // nullptr for no selection
        bool doubleClick; // on the row, instead of "&Ejecutar"
        bool runs;
    } cases[] = {
        {"a path with a blank, unquoted", "juego.exe", false, true},
        {"no selection", nullptr, false, false},
        {"a text file", "leeme.txt", false, false},
        {"a double-click on the program", "juego.exe", true, false},
    };
    whileOpen([&] {
        enter("C:\\");
        enter("Mis programas");
        Form14->PageControl1->setActivePage(Form14->TabSheet1);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.why);
            QFile::remove(record);
            const int row = c.row ? Form14->x1->Items().indexOf(c.row) : -1;
            Form14->x1->setItemIndex(row);
            EXPECT_TRUE(errorBoxesDuring([&] {
                            if (c.doubleClick)
                                QTest::mouseDClick(Form14->x1->viewport(), Qt::LeftButton, {},
                                                   rowCentre(Form14->x1, row));
                            else
                                QTest::mouseClick(Form14->BitBtn1, Qt::LeftButton);
                        }).isEmpty());
            EXPECT_EQ(Application->ModalWindow(), Form14) << "it stays open";
            if (c.runs) {
                ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(record).size() > 0; }, 5000));
                QFile file(record);
                ASSERT_TRUE(file.open(QIODevice::ReadOnly));
                EXPECT_EQ(QFileInfo(QString::fromUtf8(file.readAll().trimmed())).canonicalFilePath(),
                          QFileInfo(driveC() + "/Mis programas").canonicalFilePath());
            } else {
                settle(200);
                EXPECT_FALSE(QFile::exists(record));
            }
        }
    });
}

// With no C:\orvik the creation step fails at its first step: the box comes at start-up and both
// lists stay where they were created.
TEST(ProgramCenterStart, AMissingCompanionsFolderIsToldAndBothListsStay)
{
    const QString away = driveC() + "/orvik.fuera";
    ASSERT_TRUE(QDir().rename(driveC() + "/orvik", away));
    TApplication app;
    Application->Title = "Orvik - Brisal";
    DriveMap::instance().setCurrentDirectory("C:\\");
    QStringList boxes;
    boxes = errorBoxesDuring([] { CreateWindowSet(); });
    ASSERT_TRUE(QDir().rename(away, driveC() + "/orvik"));
    EXPECT_TRUE(boxes.contains("I/O error 3.")) << boxes.join(" | ").toStdString();
    EXPECT_EQ(Form14->x2->Directory(), "C:\\");
    EXPECT_EQ(Form14->x1->Directory(), "C:\\");
}

} // namespace
