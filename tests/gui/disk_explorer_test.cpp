// The disk explorer with the real window set, on a small drive C in the test's home: its controls
// after start-up, the drive box and the two lists linked by its handlers, the preview, "&Ejecutar"
// and the failures each of them reports.
#include "apps/image_viewer.h"
#include "apps/text_viewer.h"
#include "platform/controls/button.h"
#include "platform/controls/date_time_picker.h"
#include "platform/controls/directory_list_box.h"
#include "platform/controls/drive_combo_box.h"
#include "platform/controls/file_list_box.h"
#include "platform/controls/image.h"
#include "platform/controls/memo.h"
#include "platform/controls/static_text.h"
#include "platform/graphics/colour.h"
#include "platform/system/drives.h"
#include "shell/window_references.h"
#include "tests/gui/application_test.h"
#include "tests/gui/modal_helper.h"
#include "tests/gui/window_set_start.h"
#include "tests/picture_samples.h"
#include "tests/qt_print.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <cstdio>
#include <jerror.h>
#include <jpeglib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kCaptionOfViewer = QStringLiteral("Visor de Imagenes - Orvik");
const QString kCaptionOfTextViewer = QStringLiteral("Visor de Texto - Orvik");

QString drive(const QString& relative)
{
    return orvikHome() + "/drives/" + relative;
}

void writeFile(const QString& relative, const QByteArray& bytes)
{
    QFile file(drive(relative));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << relative.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// What a window shown modally held, then closed: the image viewer's picture size, the text
// viewer's lines, an error box's text.
QString describe(QWidget* top)
{
    if (top == Form12)
        return QStringLiteral("viewer %1x%2")
            .arg(Form12->Image1->Picture().Width())
            .arg(Form12->Image1->Picture().Height());
    if (top == Form13) return "text " + Form13->Memo1->Lines().join(u'|');
    return "error " + errorBoxOnTop().text;
}

// Records the next `count` windows shown modally, in order, closing each once seen.
void closeModals(int count, QStringList* seen)
{
    if (count == 0) return;
    onNextModal([=](QWidget* top) {
        *seen << describe(top);
        closeModals(count - 1, seen);
        if (auto* form = qobject_cast<TForm*>(top))
            form->Close();
        else
            acceptErrorBox();
    });
}

// Drive C: pictures, texts, a file of no known kind, a FIFO that cannot be read as text, and
// sub-folders; E: a folder of its own, Q: a drive whose target is missing.
class DiskExplorer : public ApplicationTest {
protected:
    static void SetUpTestSuite()
    {
        for (const char* folder : {"c/Fotos", "c/web", "c/informes", "c/src", "c/bmp", "e/datos"})
            ASSERT_TRUE(QDir().mkpath(drive(folder)));
        const QByteArray photo = readSample("jpeg/pillow/hopper.jpg"); // 128 x 128
        ASSERT_FALSE(photo.isEmpty());
        writeFile("c/Fotos/playa.jpg", photo);
        writeFile("c/Fotos/roto.jpg", readSample("jpeg/broken/not_a_jpeg_text.jpg"));
        writeFile("c/informes/foto.jpg", photo);
        writeFile("c/web/index.html", "<html>\r\n<p>Hola</p>\r\n</html>");
        writeFile("c/src/main.cpp", "int main()\n{\n}\n");
        writeFile("c/bmp/leeme.txt", "hola");
        writeFile("c/bmp/LEEME", "hola");
        writeFile("c/datos.xyz", "sin tipo");
        ASSERT_EQ(mkfifo(QFile::encodeName(drive("c/tubo.txt")).constData(), 0644), 0);
        ASSERT_TRUE(QFile::link(orvikHome() + "/no-esta", drive("q")));
    }

    void SetUp() override
    {
        ApplicationTest::SetUp();
        // Somewhere else, so that start-up is seen to move the explorer to C:\.
        DriveMap::instance().setCurrentDirectory("C:\\Fotos");
        startWindowSet();
        Form10->Show();
        QApplication::setActiveWindow(Form10);
        settle();
    }

    // Clicks a row of a list as a user does, the error box it raises (if `error`) answered.
    static QString click(TRowList* list, const QString& row, bool error = false, bool twice = false)
    {
        const int index = list->Items().indexOf(row);
        EXPECT_GE(index, 0) << row.toStdString() << " in " << list->Items().join(", ").toStdString();
        QStringList seen;
        if (error) closeModals(1, &seen);
        const QPoint centre = list->visualRect(list->model()->index(index, 0)).center();
        if (twice)
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
        else
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
        return seen.value(0);
    }

    // Enters a folder in the folder list, which moves the file list there, then clicks an entry of it.
    static QString select(const QString& folder, const QString& name, bool error = false)
    {
        if (Form10->x1->Directory() != folder) Form10->x1->setDirectory(folder);
        return click(Form10->x2, name, error);
    }

    enum class Preview { None, Picture, Text };
    static Preview preview()
    {
        EXPECT_FALSE(Form10->Image1->isVisible() && Form10->Memo1->isVisible()) << "at most one shows";
        if (Form10->Image1->isVisible()) return Preview::Picture;
        return Form10->Memo1->isVisible() ? Preview::Text : Preview::None;
    }
};

TEST_F(DiskExplorer, StartsOnTheRootOfCWithItsControlsAndNoPreview)
{
    EXPECT_EQ(Form10->x3->Drive(), u'c');
    EXPECT_EQ(Form10->x1->Directory(), "C:\\");
    EXPECT_EQ(Form10->x2->Directory(), "C:\\");
    EXPECT_EQ(DriveMap::instance().currentDirectory(), "C:\\orvik")
        << "the Program Center enters its folder after";
    EXPECT_EQ(Form10->x2->Items(), QStringList({"datos.xyz", "tubo.txt"})) << "files only, the FIFO too";
    EXPECT_EQ(preview(), Preview::None);
    EXPECT_TRUE(Form10->Image1->Picture().isEmpty());
    EXPECT_EQ(Form10->Memo1->Lines(), QStringList{"Memo1"});
    EXPECT_TRUE(Form10->Memo1->editor()->isReadOnly());
    EXPECT_EQ(Form10->DateTimePicker1->Date(), QDate(2002, 5, 10));
    EXPECT_EQ(Form10->StaticText1->Caption(), "Vista Previa");
    EXPECT_EQ(Form10->StaticText1->FontColour(), clLime);
    EXPECT_EQ(Form10->StaticText1->Color(), clBlack);
    EXPECT_EQ(Form10->Button1->text(), "&Ejecutar");
    EXPECT_EQ(Form10->size(), QSize(666, 289));

    const struct {
        QWidget* control;
        QRect place;
        QString family; // "" for the window's font
        int pixels;
        bool bold;
    } controls[] = {
        {Form10->Image1, {392, 40, 257, 233}, "", 11, false},
        {Form10->x2, {192, 40, 193, 217}, "Arial", 11, false},
        {Form10->x1, {8, 40, 185, 217}, "MS Sans Serif", 11, false},
        {Form10->x3, {8, 16, 377, 22}, "MS Sans Serif", 13, false},
        {Form10->DateTimePicker1, {8, 256, 377, 21}, "", 11, false},
        {Form10->StaticText1,
         {392, 24, Form10->StaticText1->width(), Form10->StaticText1->height()},
         "MS Sans Serif",
         11,
         true},
        {Form10->Memo1, {392, 40, 257, 233}, "", 11, false},
        {Form10->Button1, {592, 24, 57, 17}, "", 11, false},
    };
    QWidgetList order;
    for (const auto& c : controls) {
        SCOPED_TRACE(c.control->metaObject()->className());
        order << c.control;
        EXPECT_EQ(c.control->geometry(), c.place);
        EXPECT_EQ(c.control->font().family(), c.family.isEmpty() ? Form10->font().family() : c.family);
        EXPECT_EQ(c.control->font().pixelSize(), c.pixels);
        EXPECT_EQ(c.control->font().bold(), c.bold);
    }
    QWidgetList created;
    for (QObject* child : Form10->children())
        if (order.contains(child)) created << qobject_cast<QWidget*>(child);
    EXPECT_EQ(created, order) << "created, and so stacked, in this order";
    for (TRowList* list : {static_cast<TRowList*>(Form10->x2), static_cast<TRowList*>(Form10->x1)}) {
        EXPECT_EQ(list->palette().color(QPalette::Base), clBlack);
        EXPECT_EQ(list->palette().color(QPalette::Text), clLime);
    }
    EXPECT_EQ(Form10->x3->palette().color(QPalette::Text), clLime);
    EXPECT_EQ(Form10->x2->visualRect(Form10->x2->model()->index(0, 0)).height(), 14);
    EXPECT_EQ(Form10->x1->visualRect(Form10->x1->model()->index(0, 0)).height(), 16);

    // Tab goes round the focusable controls that show, x2 first and Button1 last.
    Form10->x2->setFocus();
    QStringList tabs;
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        while (focus && focus->parentWidget() != Form10)
            focus = focus->parentWidget();
        tabs << (focus ? focus->metaObject()->className() : "none");
    }
    EXPECT_EQ(tabs, QStringList({"TDirectoryListBox", "TDriveComboBox", "TDateTimePicker", "TButton",
                                 "TFileListBox"}));
}

TEST_F(DiskExplorer, ThePreviewShowsPicturesThenTextsAndKeepsWhatItHadOnAFailure)
{
    const QString jpegAsText = QString::fromLatin1("\xff\xd8\xff\xe0"); // up to the first NUL
    const QStringList page = {"<html>", "<p>Hola</p>", "</html>"};
    const struct {
        const char* folder;
        const char* name;
        QString error; // "" for none
        Preview shown;
        QSize picture;     // of Image1, shown or not
        QStringList lines; // of Memo1
    } steps[] = {
        {"C:\\", "datos.xyz", "", Preview::None, {0, 0}, {"Memo1"}},
        {"C:\\Fotos", "playa.jpg", "", Preview::Picture, {128, 128}, {"Memo1"}},
        {"C:\\web", "index.html", "", Preview::Text, {128, 128}, page},
        {"C:\\", "datos.xyz", "", Preview::Text, {128, 128}, page},
        // A picture path whose load fails: the memo is already hidden, the old picture stays,
        // and the text step does not run.
        {"C:\\bmp", "leeme.txt", "Unknown picture file extension (.txt)", Preview::Picture, {128, 128}, page},
        {"C:\\Fotos",
         "roto.jpg",
         QStringLiteral("JPEG error #%1.").arg(JERR_NO_SOI),
         Preview::Picture,
         {128, 128},
         page},
        // No extension: the empty picture, and no failure.
        {"C:\\bmp", "LEEME", "", Preview::Picture, {0, 0}, page},
        // A text that cannot be opened: the picture is already hidden, the old lines stay.
        {"C:\\", "tubo.txt", "Cannot open file C:\\tubo.txt.", Preview::Text, {0, 0}, page},
        // Picture and text at once: the picture loads, then the text replaces it on show.
        {"C:\\informes", "foto.jpg", "", Preview::Text, {128, 128}, {jpegAsText}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(s.folder) + " " + s.name);
        const QString error = select(s.folder, s.name, !s.error.isEmpty());
        EXPECT_EQ(error, s.error.isEmpty() ? QString() : "error " + s.error);
        EXPECT_EQ(preview(), s.shown);
        EXPECT_EQ(QSize(Form10->Image1->Picture().Width(), Form10->Image1->Picture().Height()), s.picture);
        EXPECT_EQ(Form10->Memo1->Lines(), s.lines);
    }

    // The keyboard selects too.
    select("C:\\Fotos", "playa.jpg");
    QStringList seen;
    closeModals(1, &seen);
    QTest::keyClick(Form10->x2, Qt::Key_Down);
    EXPECT_EQ(Form10->x2->FileName(), "C:\\Fotos\\roto.jpg");
    EXPECT_EQ(seen, QStringList{"error " + steps[5].error});
    QTest::keyClick(Form10->x2, Qt::Key_Up);
    EXPECT_EQ(preview(), Preview::Picture);

    // Closing and opening again keeps the folders, the selection and the preview.
    Form10->Close();
    Form10->Show();
    settle();
    EXPECT_EQ(Form10->x1->Directory(), "C:\\Fotos");
    EXPECT_EQ(Form10->x2->FileName(), "C:\\Fotos\\playa.jpg");
    EXPECT_EQ(preview(), Preview::Picture);
    EXPECT_EQ(Form10->Image1->Picture().Width(), 128);
}

TEST_F(DiskExplorer, ExecuteOpensTheViewersInTurnOrElseTheChooser)
{
    const QStringList source = {"int main()", "{", "}", ""};
    const QString jpegAsText = QString::fromLatin1("\xff\xd8\xff\xe0");
    const struct {
        const char* folder;
        const char* name;   // "" for no selection
        QStringList modals; // what was shown modally, in order
        bool chooser;
        bool pictureShown, textShown; // the preview after, both shown before
    } cases[] = {
        {"C:\\Fotos", "playa.jpg", {"viewer 128x128"}, false, true, false},
        {"C:\\informes", "foto.jpg", {"viewer 128x128", "text " + jpegAsText}, false, false, true},
        {"C:\\src", "main.cpp", {"text " + source.join(u'|')}, false, false, true},
        {"C:\\bmp", "LEEME", {"viewer 0x0"}, false, true, false},
        {"C:\\", "datos.xyz", {}, true, true, true},
        {"C:\\", "", {}, true, true, true},
        // A failing load shows no viewer and offers no chooser.
        {"C:\\bmp", "leeme.txt", {"error Unknown picture file extension (.txt)"}, false, true, false},
        {"C:\\", "tubo.txt", {"error Cannot open file C:\\tubo.txt."}, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + " " + c.name);
        Form10->x1->setDirectory(c.folder);
        Form10->x2->setItemIndex(Form10->x2->Items().indexOf(c.name));
        ASSERT_EQ(Form10->x2->FileName().isEmpty(), !*c.name);
        Form10->Memo1->setLines({"antes"});
        Form10->Image1->show();
        Form10->Memo1->show();
        QStringList seen;
        closeModals(c.modals.size(), &seen);
        QTest::mouseClick(Form10->Button1, Qt::LeftButton);
        EXPECT_EQ(seen, c.modals);
        EXPECT_EQ(Form15->isVisible(), c.chooser);
        EXPECT_EQ(Form10->Image1->isVisible(), c.pictureShown);
        EXPECT_EQ(Form10->Memo1->isVisible(), c.textShown);
        EXPECT_EQ(Form10->Memo1->Lines(), QStringList{"antes"}) << "the preview's lines are not reloaded";
        Form15->Hide();
    }

    // The image viewer already open beside it: the picture goes into it, showing it modally fails.
    Form10->x1->setDirectory("C:\\Fotos");
    Form10->x2->setItemIndex(Form10->x2->Items().indexOf("playa.jpg"));
    Form12->Image1->LoadPicture("");
    Form12->Show();
    QStringList seen;
    closeModals(1, &seen);
    QTest::mouseClick(Form10->Button1, Qt::LeftButton);
    EXPECT_EQ(seen, QStringList{"error Cannot make a visible window modal."});
    EXPECT_EQ(Form12->Image1->Picture().Width(), 128);
    EXPECT_FALSE(Form15->isVisible());
}

TEST_F(DiskExplorer, TheDriveBoxMovesBothListsAndADriveNotReadyLeavesThemWhereTheyWere)
{
    click(Form10->x1, "Fotos", false, true);
    EXPECT_EQ(Form10->x1->Directory(), "C:\\Fotos");
    EXPECT_EQ(Form10->x2->Directory(), "C:\\Fotos") << "the folder list moves the file list";
    EXPECT_EQ(Form10->x2->Items(), QStringList({"playa.jpg", "roto.jpg"}));

    // The box lists c, e, q and z: each Down picks the next letter, Up the one before.
    Form10->x3->setFocus();
    const struct {
        Qt::Key key;
        QChar letter;       // the box's
        const char* folder; // both lists'
        const char* error;
    } steps[] = {
        {Qt::Key_Down, u'e', "E:\\", ""},
        {Qt::Key_Down, u'q', "E:\\", "error I/O error 21."},
        {Qt::Key_Up, u'e', "E:\\", ""},
        {Qt::Key_Up, u'c', "C:\\Fotos", ""}, // the folder it was on
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(QString(s.letter).toStdString());
        QStringList seen;
        if (*s.error) closeModals(1, &seen);
        QTest::keyClick(Form10->x3, s.key);
        EXPECT_EQ(seen.value(0), s.error);
        EXPECT_EQ(Form10->x3->Drive(), s.letter);
        EXPECT_EQ(Form10->x3->currentText().left(2), QString(s.letter) + ':');
        EXPECT_EQ(Form10->x1->Directory(), s.folder);
        EXPECT_EQ(Form10->x2->Directory(), s.folder);
    }
    EXPECT_EQ(Form10->x1->Items(), QStringList({"C:\\", "Fotos"}));
}

} // namespace
