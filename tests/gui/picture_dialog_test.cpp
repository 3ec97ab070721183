// The picture dialog on real files in drive C: of the test's world: its picture types, the drives
// it presents, its preview pane, the full-size window and the file name it gives back.
#include "platform/dialogs/picture_dialog.h"
#include "platform/dialogs/picture_view.h"
#include "platform/system/drives.h"
#include "tests/gui/application_test.h"
#include "tests/gui/modal_helper.h"
#include "tests/gui/probe_form.h"
#include "tests/qt_print.h"
#include "tests/write_file.h"

#include <QApplication>
#include <QComboBox>
#include <QDataStream>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <iostream>

namespace {

// Makes the folder, with its missing parents, under the host directory that stands for drive C,
// and gives back the host path for writing files. The dialog shows the same folder by its drive
// path: folderOnC("fotos") is C:\fotos there.
QString folderOnC(const QString& name)
{
    const QString folder = orvikHome() + "/drives/c/" + name;
    QDir().mkpath(folder);
    return folder;
}

// Test pictures are filled with one plain colour, so a single pixel from the middle of the preview
// tells whether a picture is drawn.
const QColor pictureColour = Qt::darkCyan;

// Adds up the differences of the three channels and accepts a sum below 12. Dark cyan is (0, 128,
// 128), so a seen (2, 126, 130) differs by 6 and passes, while dark magenta (128, 0, 128) differs
// by 256 and fails.
bool isPictureColour(const QColor& seen, const QColor& wanted = pictureColour)
{
    // JPEG may shift a plain colour a little.
    return std::abs(seen.red() - wanted.red()) + std::abs(seen.green() - wanted.green()) +
               std::abs(seen.blue() - wanted.blue()) <
           12;
}

// The suffix of `path` picks the format, so the same call writes a bitmap or a JPEG. The folder
// must exist already, since saving an image makes none. A failed assertion here leaves this
// helper, not the test that called it.
void writePicture(const QString& path, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(pictureColour);
    ASSERT_TRUE(image.save(path)) << path.toStdString();
}

// Fatal assertions work only in functions returning void, so a window of another kind is recorded
// as a failure and null is given back.
QFileDialog* fileDialog(QWidget* top)
{
    auto* dialog = qobject_cast<QFileDialog*>(top);
    EXPECT_NE(dialog, nullptr) << "the modal window is no file dialog";
    return dialog;
}

// Looks through the children at any depth for one with both this object name and this type. Names
// such as "listView" or "lookInCombo" belong to the widgets Qt builds for its own file dialog, so
// the tests depend on that dialog being used and not a native one.
template <class T> T* part(QWidget* dialog, const char* name)
{
    T* found = dialog->findChild<T*>(name);
    EXPECT_NE(found, nullptr) << "the dialog has no " << name;
    return found;
}

// Reads column 0 of the direct children of `parent`. A combo box or sidebar model is read from its
// top; the file list needs its root index, because its model holds a tree of folders and the view
// shows one of them.
QStringList itemTexts(const QAbstractItemModel* model, const QModelIndex& parent = {})
{
    QStringList texts;
    for (int row = 0; row < model->rowCount(parent); ++row)
        texts << model->index(row, 0, parent).data().toString();
    return texts;
}

// The names the file list shows, in any order; given time to load.
QStringList listedOnceLoaded(QFileDialog* dialog, QStringList expected)
{
    auto* list = part<QListView>(dialog, "listView");
    // Reads the model anew at each call, since the folder's entries arrive while events run.
    // Sorting both sides the same way leaves the list's own order out of the comparison.
    const auto listed = [list] {
        QStringList names = itemTexts(list->model(), list->rootIndex());
        names.sort(Qt::CaseInsensitive);
        return names;
    };
    expected.sort(Qt::CaseInsensitive);
    static_cast<void>(QTest::qWaitFor([&] { return listed() == expected; }, 2000)); // the caller compares
    // Read once more after the wait, so that after a timeout the caller's failure message shows
    // the names really listed.
    return listed();
}

// Moves the file list's current item to a file, as the arrow keys do.
void makeCurrent(QFileDialog* dialog, const QString& name)
{
    auto* list = part<QListView>(dialog, "listView");
    // Looks the row up again at each try, because the model may still be filling and an index
    // found earlier could be out of date. The match is exact, case included, so "PHOTO.JPG" has to
    // be spelled as on disk; with no match, value(0) gives an invalid index and the wait goes on.
    const auto index = [list, name] {
        const QModelIndexList found = list->model()->match(list->model()->index(0, 0, list->rootIndex()),
                                                           Qt::DisplayRole, name, 1, Qt::MatchExactly);
        return found.value(0);
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return index().isValid(); }, 2000)) << name.toStdString();
    list->setCurrentIndex(index());
}

// The preview's name line once the current file is loaded; given time to load.
QString previewedOnceLoaded(QFileDialog* dialog, const QString& expected)
{
    // A label that already reads `expected` ends the wait at once. To see a picture load again, a
    // test has to move to another file first.
    auto* name = part<QLabel>(dialog, "pictureName");
    static_cast<void>(QTest::qWaitFor([&] { return name->text() == expected; }, 5000)); // the caller compares
    return name->text();
}

// Valid pictures that take a good part of a second to load or to draw, from little files: a
// JPEG of many pixels, and a metafile of many small squares.
const QColor slowColour = Qt::darkMagenta;
// The form the name line takes once a picture is loaded: file name, then width and height in
// pixels.
const QString slowShown = QStringLiteral("lento.jpg (7000x7000)");

// Needs C:\fotos, which the fixture makes. 49 million pixels of one colour compress well but still
// have to be decoded one and all.
void writeSlowPicture()
{
    const QString path = orvikHome() + "/drives/c/fotos/lento.jpg";
    QImage image(7000, 7000, QImage::Format_RGB32);
    image.fill(slowColour);
    QImageWriter writer(path);
    // A progressive JPEG is decoded in several scans over the whole picture, which makes loading
    // slower without needing more pixels.
    writer.setProgressiveScanWrite(true);
    ASSERT_TRUE(writer.write(image)) << path.toStdString();
}

// Its frame is 100 mm square on a device of a pixel a millimetre: 377 pixels at 96 to the inch.
void writeHeavyMetafile()
{
    QByteArray records;
    QDataStream out(&records, QIODevice::WriteOnly);
    // QDataStream writes big-endian unless told otherwise, while a metafile is little-endian. Both
    // streams below need this setting.
    out.setByteOrder(QDataStream::LittleEndian);
    int count = 0;
    // Writes one record: type, size in bytes, then the fields. The size counts the type and the
    // size field themselves, so a rectangle with four fields takes 8 + 16 = 24 bytes. `count` goes
    // into the header later, so records must be written through here to be counted.
    const auto record = [&](quint32 type, std::initializer_list<quint32> fields) {
        out << type << quint32(8 + 4 * fields.size());
        for (const quint32 field : fields)
            out << field;
        ++count;
    };
    enum : quint32 {
        kEnd = 14,
        kSelectObject = 37,
        kCreateBrush = 39,
        kRectangle = 43,
        kNullPen = 0x80000008
    };
    // Red sits in the lowest byte and blue in the third: dark magenta (128, 0, 128) becomes
    // 0x800080.
    const quint32 colour = slowColour.red() | slowColour.green() << 8 | slowColour.blue() << 16;
    // The brush is created as object 1 before it can be selected by that number. The null pen
    // leaves the squares without an outline, so that the frame is filled with the brush colour
    // alone.
    record(kCreateBrush, {1, 0, colour, 0});
    record(kSelectObject, {1});
    record(kSelectObject, {kNullPen});
    // Columns and rows step by 2 while squares are 3 wide, so neighbours overlap and leave no gap
    // for the background. For i = 51 the column and the row are both 1, giving the square from (2,
    // 2) to (5, 5); the last column starts at 98 and reaches past the edge at 100. 800,000 squares
    // make 320 passes over the same area, which is what makes drawing slow.
    for (int i = 0; i < 800'000; ++i) // squares of 3 mm, a pass of them over the frame every 2500
        record(kRectangle, {quint32(i % 50 * 2), quint32(i / 50 % 50 * 2), quint32(i % 50 * 2 + 3),
                            quint32(i / 50 % 50 * 2 + 3)});
    // The last field repeats the record's own size: 8 bytes and three fields of 4 make 20. Adding
    // a field means changing it.
    record(kEnd, {0, 16, 20});

    QByteArray file;
    QDataStream header(&file, QIODevice::WriteOnly);
    header.setByteOrder(QDataStream::LittleEndian);
    // The header is 88 bytes long: 8 here, 32 for the next eight fields, 16 and 4 for the line
    // after them, and 28 for the last seven. A change to any of these has to be carried into both
    // places that say 88.
    header << quint32(1) << quint32(88);
    // The second four numbers are the frame in hundredths of a millimetre: 10000 is 100 mm, and
    // 100 / 25.4 * 96 = 377.95, which the preview is expected to show as 377.
    for (const quint32 field : {0, 0, 100, 100, 0, 0, 10000, 10000})
        header << field;
    // The header is written last because it holds the totals: the bytes of the whole file, and the
    // number of records with one added for the header itself, which did not pass through `record`.
    header << quint32(0x464D4520) << quint32(0x10000) << quint32(88 + records.size()) << quint32(count + 1)
           << quint16(2) << quint16(0);
    for (const quint32 field : {0, 0, 0, 100, 100, 100, 100})
        header << field;
    writeFile(orvikHome() + "/drives/c/fotos/pesado.emf", file + records);
}

// Grabbing makes the widget paint itself into a pixmap, so the result does not depend on other
// windows covering it. The preview centres its picture, so the middle pixel lies inside even a
// small one.
QColor middleColour(QWidget* view)
{
    return view->grab().toImage().pixelColor(view->rect().center());
}

// Gives each test a desktop form and a folder C:\fotos holding a small bitmap, a JPEG with an
// upper-case name, a file that is no picture and a subfolder with one more bitmap. The shell's
// current directory is set to that folder, where a dialog with no earlier choice opens.
class PictureDialogTest : public ApplicationTest {
protected:
    void SetUp() override
    {
        ApplicationTest::SetUp();
        Application->CreateForm(desk);
        desk->Show();
        const QString fotos = folderOnC("fotos");
        writePicture(fotos + "/playa.bmp", {40, 30});
        writePicture(fotos + "/PHOTO.JPG", {300, 200});
        // Listed as a bitmap because of its suffix, but its content cannot be loaded: the case of
        // a failed preview.
        writeFile(fotos + "/roto.bmp", "BM not a bitmap at all");
        QDir(fotos).mkpath("viejas");
        writePicture(fotos + "/viejas/vieja.bmp", {8, 8});
        // Set after the folder has been made and filled. Tests that need another starting folder
        // change it again before they open the dialog.
        DriveMap::instance().setCurrentDirectory("C:\\fotos");
        settle();
    }

    // Null until CreateForm fills it in SetUp. It stands for the shell's window, which is disabled
    // while a dialog is open and enabled again afterwards.
    NamedProbe<'D'>* desk = nullptr;
};

TEST_F(PictureDialogTest, OffersThePictureTypesInOrderWithAllFirst)
{
    // The action has to be registered before Execute, which does not return until the dialog is
    // closed. For the same reason the action itself must close the dialog, and locals captured by
    // reference stay alive while it runs.
    onNextModal([&](QWidget* top) {
        QFileDialog* dialog = fileDialog(top);
        auto* types = part<QComboBox>(dialog, "fileTypeCombo");
        // The order counts beyond its looks: the next test reaches each type by its position in
        // this list.
        EXPECT_EQ(itemTexts(types->model()), QStringList({
                                                 "All (*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf)",
                                                 "JPEG Image File (*.jpg)",
                                                 "JPEG Image File (*.jpeg)",
                                                 "Bitmaps (*.bmp)",
                                                 "Icons (*.ico)",
                                                 "Enhanced Metafiles (*.emf)",
                                                 "Metafiles (*.wmf)",
                                             }));
        EXPECT_EQ(types->currentIndex(), 0);
        EXPECT_EQ(dialog->windowTitle(), QFileDialog::tr("Open")) << "no title of its own";
        EXPECT_TRUE(part<QLineEdit>(dialog, "fileNameEdit")->text().isEmpty()) << "no initial file name";
        EXPECT_TRUE(dialog->defaultSuffix().isEmpty());
        EXPECT_TRUE(dialog->isSizeGripEnabled());
        EXPECT_GT(dialog->maximumWidth(), dialog->minimumWidth()) << "resizable";
        dialog->reject();
    });
    PictureDialog pictures;
    EXPECT_FALSE(pictures.Execute());
}

// The files hold a single "x" because listing goes by name alone; "notas.txt" is there to be left
// out by every type, the combined one included.
TEST_F(PictureDialogTest, EachTypeListsItsFilesWhateverTheirCase)
{
    const QString tipos = folderOnC("tipos");
    for (const char* name :
         {"PHOTO.JPG", "vista.Jpeg", "playa.bmp", "icono.ICO", "dibujo.emf", "plano.WMF", "notas.txt"})
        writeFile(tipos + "/" + name, "x");
    DriveMap::instance().setCurrentDirectory("C:\\tipos");

    const struct {
        int type;
        QStringList listed;
    } cases[] = {
        {0, {"PHOTO.JPG", "vista.Jpeg", "playa.bmp", "icono.ICO", "dibujo.emf", "plano.WMF"}},
        {1, {"PHOTO.JPG"}},
        {2, {"vista.Jpeg"}},
        {3, {"playa.bmp"}},
        {4, {"icono.ICO"}},
        {5, {"dibujo.emf"}},
        {6, {"plano.WMF"}},
    };
    onNextModal([&](QWidget* top) {
        QFileDialog* dialog = fileDialog(top);
        auto* types = part<QComboBox>(dialog, "fileTypeCombo");
        for (const auto& c : cases) {
            // One press moves one entry down, so the cases must stay in the combo box's order,
            // without gaps. Type 0 needs no press, being the one selected at the start.
            if (c.type > 0) QTest::keyClick(types, Qt::Key_Down);
            ASSERT_EQ(types->currentIndex(), c.type);
            QStringList expected = c.listed;
            expected.sort(Qt::CaseInsensitive);
            // The helper sorts its own copy of the names, so the expected list has to be sorted
            // here in the same way.
            EXPECT_EQ(listedOnceLoaded(dialog, c.listed), expected) << types->currentText().toStdString();
        }
        dialog->reject();
    });
    PictureDialog pictures;
    pictures.Execute();
}

TEST_F(PictureDialogTest, PresentsDrivesAndStartsInTheCurrentDirectory)
{
    const DriveMap& drives = DriveMap::instance();
    // The sidebar is expected to hold the ready drives in the drive map's order, written as "C:".
    // A drive that is not ready must not appear.
    QStringList letters;
    for (QChar letter : drives.letters())
        if (drives.isReady(letter)) letters << letter.toUpper() + QString(":");
    // Both drives are used by position or name below; without "Z:" its index would be -1 and the
    // URL taken from the sidebar empty.
    ASSERT_TRUE(letters.contains("C:") && letters.contains("Z:"));

    onNextModal([&](QWidget* top) {
        QFileDialog* dialog = fileDialog(top);
        // Both sides are made canonical, so that a symbolic link on the way to the test's home
        // does not make equal folders look different.
        EXPECT_EQ(QDir(dialog->directory()).canonicalPath(),
                  QDir(orvikHome() + "/drives/c/fotos").canonicalPath());
        auto* sidebar = part<QListView>(dialog, "sidebar");
        settle(100); // the folders' own names come back as their icons load
        EXPECT_EQ(itemTexts(sidebar->model()), letters);
        EXPECT_EQ(dialog->sidebarUrls().value(0), QUrl::fromLocalFile(orvikHome() + "/drives/c"));
        EXPECT_EQ(part<QComboBox>(dialog, "lookInCombo")->currentText(), "C:\\fotos");

        // The sidebar's URLs run parallel to `letters`, as the text comparison above has just
        // checked, so the index of "Z:" finds its folder.
        dialog->setDirectoryUrl(dialog->sidebarUrls().value(letters.indexOf("Z:")));
        settle(100);
        EXPECT_EQ(part<QComboBox>(dialog, "lookInCombo")->currentText(), "Z:\\");
        dialog->reject();
    });
    PictureDialog pictures;
    pictures.Execute();
}

TEST_F(PictureDialogTest, PreviewShowsTheCurrentPictureOrNone)
{
    onNextModal([&](QWidget* top) {
        QFileDialog* dialog = fileDialog(top);
        auto* name = part<QLabel>(dialog, "pictureName");
        auto* button = part<QPushButton>(dialog, "previewButton");
        auto* view = part<PictureView>(dialog, "pictureView");
        EXPECT_EQ(part<QLabel>(dialog, "pictureCaption")->text(), "Picture:");
        EXPECT_EQ(name->text(), "(None)");
        EXPECT_FALSE(button->isEnabled());

        // Files with and without a picture take turns, so each step must undo what the one before
        // left: "roto.bmp" has to clear the name, the button and the drawing of "playa.bmp", and
        // "PHOTO.JPG" has to bring them back. The last case is a folder.
        const struct {
            QString file;
            QString shown;
            bool picture;
        } cases[] = {
            {"playa.bmp", "playa.bmp (40x30)", true},
            {"roto.bmp", "(None)", false},
            {"PHOTO.JPG", "PHOTO.JPG (300x200)", true},
            {"viejas", "(None)", false},
        };
        for (const auto& c : cases) {
            makeCurrent(dialog, c.file);
            EXPECT_EQ(previewedOnceLoaded(dialog, c.shown), c.shown);
            EXPECT_EQ(button->isEnabled(), c.picture) << c.file.toStdString();
            settle();
            EXPECT_EQ(isPictureColour(middleColour(view)), c.picture)
                << c.file.toStdString() << ": the picture is drawn in the middle of the frame";
            EXPECT_EQ(Application->ModalWindow(), dialog) << "a failed preview shows no error box";
        }
        dialog->reject();
    });
    PictureDialog pictures;
    pictures.Execute();
}

TEST_F(PictureDialogTest, PreviewButtonShowsThePictureAtFullSizeInAModalWindow)
{
    // Both ways out are tried because Esc and the close box also close a file dialog: either must
    // end the inner window and leave the dialog open.
    const struct {
        const char* how;
        std::function<void(QWidget*)> close;
    } closings[] = {
        {"Esc", [](QWidget* window) { QTest::keyClick(window, Qt::Key_Escape); }},
        {"close box", [](QWidget* window) { window->close(); }},
    };
    for (const auto& closing : closings) {
        onNextModal([&](QWidget* top) {
            QFileDialog* dialog = fileDialog(top);
            makeCurrent(dialog, "PHOTO.JPG");
            EXPECT_EQ(previewedOnceLoaded(dialog, "PHOTO.JPG (300x200)"), "PHOTO.JPG (300x200)");
            bool shown = false;
            // Registered before the click, since the click does not return until the full-size
            // window has closed. `shown` therefore has its final value on the line after it, and
            // would stay false if no window came.
            onNextModal([&](QWidget* window) {
                shown = true;
                EXPECT_NE(window, dialog);
                EXPECT_EQ(Application->ModalDepth(), 2);
                EXPECT_FALSE(desk->isEnabled());
                auto* view = window->findChild<PictureView*>();
                ASSERT_NE(view, nullptr);
                // The view has the picture's own size, a pixel for a pixel, unlike the pane in the
                // dialog, which scales pictures down to fit.
                EXPECT_EQ(view->size(), QSize(300, 200));
                closing.close(window);
            });
            QTest::mouseClick(part<QPushButton>(dialog, "previewButton"), Qt::LeftButton);
            EXPECT_TRUE(shown) << closing.how;
            EXPECT_EQ(Application->ModalWindow(), dialog)
                << closing.how << " closes only the full-size window";
            dialog->reject();
        });
        PictureDialog pictures;
        pictures.Execute();
    }
}

TEST_F(PictureDialogTest, ASlowPictureLoadsWhileTheShellGoesOn)
{
    writeSlowPicture();
    writeHeavyMetafile();
    const struct {
        QString file;
        QString shown;
    } cases[] = {
        {"lento.jpg", slowShown},
        {"pesado.emf", "pesado.emf (377x377)"},
    };
    onNextModal([&](QWidget* top) {
        QFileDialog* dialog = fileDialog(top);
        auto* name = part<QLabel>(dialog, "pictureName");
        auto* button = part<QPushButton>(dialog, "previewButton");
        auto* view = part<PictureView>(dialog, "pictureView");
        for (const auto& c : cases) {
            SCOPED_TRACE(c.file.toStdString());
            // Starts each case from a loaded picture with the button enabled. Without it, the
            // checks that the old picture is gone could pass on a pane that was empty anyway.
            makeCurrent(dialog, "playa.bmp");
            ASSERT_EQ(previewedOnceLoaded(dialog, "playa.bmp (40x30)"), "playa.bmp (40x30)");
            QElapsedTimer clock;
            qint64 lastTick = 0;
            qint64 longestGap = 0;
            QTimer ticker;
            // The timer can fire only while the event loop runs, so a long gap between two ticks
            // means something held the loop. Ticks at 40 and 95 ms give a gap of 55.
            QObject::connect(&ticker, &QTimer::timeout, [&] {
                longestGap = std::max(longestGap, clock.elapsed() - lastTick);
                lastTick = clock.elapsed();
            });
            clock.start();
            ticker.start(10);

            makeCurrent(dialog, c.file);
            // No events run between the change of current file and these checks, so they see what
            // the dialog did at once: the bare name, a disabled button and neither the old colour
            // nor the new one.
            EXPECT_EQ(name->text(), c.file) << "the name, and no picture yet";
            EXPECT_FALSE(button->isEnabled());
            EXPECT_FALSE(isPictureColour(middleColour(view)) ||
                         isPictureColour(middleColour(view), slowColour));
            EXPECT_EQ(previewedOnceLoaded(dialog, c.shown), c.shown);
            settle();
            EXPECT_TRUE(isPictureColour(middleColour(view), slowColour));
            view->repaint(); // as an expose does
            const qint64 took = clock.elapsed();
            ticker.stop();
            // Counts the stretch from the last tick to the end as well; otherwise a block just
            // before the picture appeared, or during the repaint, would go unnoticed.
            longestGap = std::max(longestGap, took - lastTick);
            std::cout << c.file.toStdString() << " shown in " << took << " ms, the event loop at most "
                      << longestGap << " ms away\n";
            // The metafile's drawing stops at its work budget, near 200 ms here: a load that held the
            // event loop would keep it away for most of that.
            EXPECT_GT(took, 150) << "the picture is too quick to show whether loading blocks";
            // The limit is a share of the measured time and not a fixed number, so it holds on
            // slow and fast machines alike: a picture that took 600 ms may keep the loop away for
            // less than 300.
            EXPECT_LT(longestGap, took / 2) << "a timer kept ticking while the picture loaded";
            EXPECT_TRUE(button->isEnabled());
        }
        dialog->reject();
    });
    PictureDialog pictures;
    pictures.Execute();
}

TEST_F(PictureDialogTest, MovingOnBeforeASlowPictureLoadsShowsOnlyTheNewFile)
{
    writeSlowPicture();
    // Measured on the machine running the test and used for the waits below. Declared outside the
    // action because the last wait comes after the dialog has closed.
    qint64 slowLoad = 0;
    onNextModal([&](QWidget* top) {
        QFileDialog* dialog = fileDialog(top);
        auto* name = part<QLabel>(dialog, "pictureName");
        auto* view = part<PictureView>(dialog, "pictureView");
        QElapsedTimer clock;
        clock.start();
        makeCurrent(dialog, "lento.jpg");
        ASSERT_EQ(previewedOnceLoaded(dialog, slowShown), slowShown);
        slowLoad = clock.elapsed();
        makeCurrent(dialog, "playa.bmp");
        ASSERT_EQ(previewedOnceLoaded(dialog, "playa.bmp (40x30)"), "playa.bmp (40x30)");

        QStringList seen;
        // Keeps the successive texts of the name line, without repeats. On an empty list value(-1)
        // gives an empty string, so the first text is kept too. The timer calls it every 5 ms, and
        // the direct calls catch texts that are replaced before the timer can run.
        const auto note = [&] {
            if (seen.value(seen.size() - 1) != name->text()) seen << name->text();
        };
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, note);
        watch.start(5);
        // The second change follows before the event loop runs again, so the slow file is left
        // while its picture is still to come. Its result must then be dropped instead of replacing
        // that of "playa.bmp".
        makeCurrent(dialog, "lento.jpg");
        note();
        makeCurrent(dialog, "playa.bmp");
        note();
        EXPECT_EQ(previewedOnceLoaded(dialog, "playa.bmp (40x30)"), "playa.bmp (40x30)");
        QTest::qWait(slowLoad + 500); // the first file's load is over by now, however it went
        watch.stop();
        EXPECT_FALSE(seen.contains(slowShown)) << seen.join(", ").toStdString();
        EXPECT_EQ(name->text(), "playa.bmp (40x30)");
        EXPECT_TRUE(isPictureColour(middleColour(view)));

        // Closes the dialog with a load just begun, to see that it outlives the pane without harm.
        makeCurrent(dialog, "lento.jpg");
        dialog->reject();
    });
    PictureDialog pictures;
    pictures.Execute();
    QTest::qWait(slowLoad + 500); // the load left running ends with no pane to go to
}

// Types a name into the name field and presses Enter, as the user does. A message box that comes
// up meanwhile is closed; its text is given back, empty when there was none.
QString typeName(QFileDialog* dialog, const QString& typed)
{
    QString said;
    // A message box runs its own event loop inside the key press below, so code after the press
    // could not close it. The timer goes on firing in that loop, finds the box and rejects it,
    // which lets the press return.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // The file dialog is itself modal, so the active modal widget is often that dialog; the
        // cast gives null for it and the tick does nothing.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        said = box->text();
        EXPECT_EQ(Application->ModalWindow(), box) << "modal over the shell";
        box->reject();
    });
    watch.start(10);
    auto* field = part<QLineEdit>(dialog, "fileNameEdit");
    field->setText(typed);
    QTest::keyClick(field, Qt::Key_Return);
    return said;
}

// The folder as the user reads it, in drive form such as "C:\fotos", and not the host path behind
// it.
QString shownFolder(QFileDialog* dialog)
{
    return part<QComboBox>(dialog, "lookInCombo")->currentText();
}

TEST_F(PictureDialogTest, OpensOnTheFileLastConfirmedAndKeepsItWhenCancelled)
{
    // Two dialog objects show that the remembered file belongs to each object: a choice made in
    // the first must leave the second empty.
    PictureDialog desktops;
    PictureDialog viewers;
    onNextModal([&](QWidget* top) {
        QFileDialog* dialog = fileDialog(top);
        EXPECT_EQ(shownFolder(dialog), "C:\\fotos") << "before any choice: the shell's current directory";
        EXPECT_TRUE(part<QLineEdit>(dialog, "fileNameEdit")->text().isEmpty());
        part<QLineEdit>(dialog, "fileNameEdit")->setText("playa.bmp");
        QTest::mouseClick(part<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Open),
                          Qt::LeftButton);
    });
    EXPECT_TRUE(desktops.Execute());
    EXPECT_EQ(desktops.FileName(), "C:\\fotos\\playa.bmp");
    EXPECT_TRUE(desk->isEnabled());
    EXPECT_TRUE(viewers.FileName().isEmpty()) << "each owner keeps its own file name";

    // Moves the current directory away from the last file's folder, so that the next openings tell
    // which of the two the dialog starts from.
    DriveMap::instance().setCurrentDirectory("C:\\");
    for (const char* leaving : {"cancelled", "confirmed as it stands"}) {
        SCOPED_TRACE(leaving);
        onNextModal([&](QWidget* top) {
            QFileDialog* dialog = fileDialog(top);
            EXPECT_EQ(shownFolder(dialog), "C:\\fotos")
                << "the last file's folder, not the current directory";
            EXPECT_EQ(part<QLineEdit>(dialog, "fileNameEdit")->text(), "playa.bmp");
            const auto selected = [dialog] {
                QStringList names;
                for (const QModelIndex& row :
                     part<QListView>(dialog, "listView")->selectionModel()->selectedRows())
                    names << row.data().toString();
                return names;
            };
            EXPECT_EQ(selected(), QStringList("playa.bmp"));
            EXPECT_EQ(previewedOnceLoaded(dialog, "playa.bmp (40x30)"), "playa.bmp (40x30)")
                << "and previewed";
            if (std::string(leaving) == "cancelled") {
                // Another name is typed before cancelling, so the check after Execute proves that
                // the field's text is not taken over.
                part<QLineEdit>(dialog, "fileNameEdit")->setText("PHOTO.JPG");
                return dialog->reject();
            }
            QTest::keyClick(part<QLineEdit>(dialog, "fileNameEdit"), Qt::Key_Return);
            // Lets Execute return even if Enter did not confirm; the test then fails on a
            // comparison and does not hang.
            if (dialog->isVisible()) dialog->reject();
        });
        desktops.Execute();
        EXPECT_EQ(desktops.FileName(), "C:\\fotos\\playa.bmp");
    }

    onNextModal([&](QWidget* top) {
        EXPECT_TRUE(typeName(fileDialog(top), "C:\\fotos\\viejas\\vieja.bmp").isEmpty());
        if (top->isVisible()) fileDialog(top)->reject();
    });
    EXPECT_TRUE(desktops.Execute());
    onNextModal([&](QWidget* top) {
        QFileDialog* dialog = fileDialog(top);
        EXPECT_EQ(shownFolder(dialog), "C:\\fotos\\viejas");
        EXPECT_EQ(part<QLineEdit>(dialog, "fileNameEdit")->text(), "vieja.bmp");
        dialog->reject();
    });
    EXPECT_FALSE(desktops.Execute());

    // Removes the folder of the last confirmed file. The dialog has to climb to C:\fotos, and the
    // field shows the full path, since the bare name would mean a file in the folder now shown.
    ASSERT_TRUE(QDir(orvikHome() + "/drives/c/fotos/viejas").removeRecursively());
    onNextModal([&](QWidget* top) {
        QFileDialog* dialog = fileDialog(top);
        EXPECT_EQ(shownFolder(dialog), "C:\\fotos") << "the nearest folder left";
        EXPECT_EQ(part<QLineEdit>(dialog, "fileNameEdit")->text(), "C:\\fotos\\viejas\\vieja.bmp");
        dialog->reject();
    });
    EXPECT_FALSE(desktops.Execute());
    EXPECT_EQ(desktops.FileName(), "C:\\fotos\\viejas\\vieja.bmp");
}

TEST_F(PictureDialogTest, TakesTypedWindowsPathsAndNamesInTheFolderShown)
{
    // The GIF is of no type the dialog offers, which shows that a typed name is accepted whatever
    // the type list holds.
    const QString pics = folderOnC("pics");
    writeFile(pics + "/sample.gif", "GIF89a");
    writePicture(folderOnC("Archivos de fotos") + "/cielo.bmp", {8, 8});

    const struct {
        QString folder;  // typed first, if any: the dialog enters it
        QString entered; // the folder then shown
        QString file;    // typed then
        QString given;   // the file name the dialog gives back
    } cases[] = {
        {{}, {}, "C:\\pics\\sample.gif", "C:\\pics\\sample.gif"},
        {{}, {}, "c:\\PICS\\Sample.GIF", "C:\\pics\\sample.gif"},
        {{}, {}, "c:/pics/sample.gif", "C:\\pics\\sample.gif"},
        {{}, {}, "C:\\ARCHIV~1\\CIELO.BMP", "C:\\Archivos de fotos\\cielo.bmp"},
        {{}, {}, "\\pics\\sample.gif", "C:\\pics\\sample.gif"},
        {{}, {}, "PLAYA.BMP", "C:\\fotos\\playa.bmp"},
        {{}, {}, "viejas\\Vieja.bmp", "C:\\fotos\\viejas\\vieja.bmp"},
        {{}, {}, "..\\pics\\sample.gif", "C:\\pics\\sample.gif"},
        {"C:\\PICS", "C:\\pics", "SAMPLE.GIF", "C:\\pics\\sample.gif"},
        {"viejas", "C:\\fotos\\viejas", "vieja.bmp", "C:\\fotos\\viejas\\vieja.bmp"},
        {"c:/archiv~1/", "C:\\Archivos de fotos", "cielo.bmp", "C:\\Archivos de fotos\\cielo.bmp"},
        // A missing file is not refused: loading it fails with the name given back.
        {{}, {}, "nada.jpg", "C:\\fotos\\nada.jpg"},
        {{}, {}, "c:\\PICS\\Nada.gif", "C:\\pics\\Nada.gif"},
        {{}, {}, "sample.gif", "C:\\fotos\\sample.gif"}, // in C:\pics, not in the folder shown
        {{}, {}, "Q:\\playa.bmp", "Q:\\playa.bmp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.folder + " " + c.file).toStdString());
        // A new object for each case, because one that remembered a file would open in that file's
        // folder and not in the current directory.
        PictureDialog pictures;
        onNextModal([&](QWidget* top) {
            QFileDialog* dialog = fileDialog(top);
            if (!c.folder.isEmpty()) {
                EXPECT_TRUE(typeName(dialog, c.folder).isEmpty());
                EXPECT_TRUE(dialog->isVisible()) << "a typed folder is entered, not confirmed";
                EXPECT_EQ(shownFolder(dialog), c.entered);
                // Entering a folder empties the field, so the file name typed next stands alone
                // and is resolved in the new folder.
                EXPECT_TRUE(part<QLineEdit>(dialog, "fileNameEdit")->text().isEmpty());
            }
            EXPECT_TRUE(typeName(dialog, c.file).isEmpty()) << "no box";
            EXPECT_FALSE(dialog->isVisible()) << "confirmed";
            if (dialog->isVisible()) dialog->reject();
        });
        EXPECT_TRUE(pictures.Execute());
        EXPECT_EQ(pictures.FileName(), c.given);
    }
}

TEST(FittedRect, ScalesDownToFitKeepingProportionsAndCentres)
{
    // A picture too large is scaled by the tighter side and the spare room is split evenly:
    // 200x100 in 100x100 becomes 100x50, placed (100 - 50) / 2 = 25 from the top. Halves are
    // dropped: 50x200 becomes 25x100 and 37.5 from the left becomes 37. The area's origin is
    // added, so the fifth case starts at 20 + 10 = 30 down. An empty picture gives a null
    // rectangle.
    const struct {
        QSize picture;
        QRect area;
        QRect placed;
    } cases[] = {
        {{40, 30}, {0, 0, 100, 100}, {30, 35, 40, 30}},   // smaller: never scaled up
        {{100, 100}, {0, 0, 100, 100}, {0, 0, 100, 100}}, // exactly fits
        {{200, 100}, {0, 0, 100, 100}, {0, 25, 100, 50}}, // wide
        {{50, 200}, {0, 0, 100, 100}, {37, 0, 25, 100}},  // tall
        {{300, 200}, {10, 20, 60, 60}, {10, 30, 60, 40}}, // area away from the origin
        {{0, 0}, {0, 0, 100, 100}, {}},                   // no picture
    };
    for (const auto& c : cases)
        EXPECT_EQ(fittedRect(c.picture, c.area), c.placed)
            << c.picture.width() << "x" << c.picture.height() << " in " << c.area.width() << "x"
            << c.area.height();
}

} // namespace
