// The file list, folder list and drive box over the shell's drive map, on a small fixture drive.
#include "platform/app/failure.h"
#include "platform/controls/directory_list_box.h"
#include "platform/controls/drive_combo_box.h"
#include "platform/controls/file_list_box.h"
#include "platform/controls/list_box.h"
#include "platform/system/disk_names.h"
#include "platform/system/drives.h"
#include "platform/text/text_lines.h"
#include "tests/failure_message.h"
#include "tests/gui/application_test.h"
#include "tests/gui/modal_helper.h"
#include "tests/qt_print.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The byte E9 is é in Latin-1, but before a dot it is no valid UTF-8, so this name has to be
// handled as raw bytes and never built from a QString. The hex escape ends at the dot because a
// dot is no hex digit.
const QByteArray kLatin1Name("caf\xe9.txt");

// Inside this folder each drive is an entry named by its lower-case letter, either a real folder
// such as "c" or a link such as "e" or "q".
QString drivesFolder()
{
    return qEnvironmentVariable("ORVIK_HOME") + "/drives";
}

// Works on bytes through POSIX calls, so it can create a name that does not decode as UTF-8. An
// existing file is cut to the new text, and without a text the file is left empty. A failed ASSERT
// leaves only this function; its caller carries on.
void writeFile(const QByteArray& path, const QByteArray& text = {})
{
    const int file = open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(file, 0) << path.constData();
    ASSERT_EQ(write(file, text.constData(), text.size()), text.size());
    close(file);
}

// C:\lista holds files differing only in case, a hidden one, a FIFO, a link loop, a Latin-1 name
// and folders, one of them hidden; E: is a folder of its own, Q: a drive whose target is missing.
class FileLists : public ApplicationTest {
protected:
    // Runs once, before the first test of the suite, so all tests share this tree on disk. A test
    // that adds a file, folder or drive link has to take it away again, or the exact row lists
    // expected elsewhere no longer match.
    static void SetUpTestSuite()
    {
        DriveMap::instance();
        const QByteArray lista = QFile::encodeName(drivesFolder() + "/c/lista");
        ASSERT_TRUE(QDir().mkpath(drivesFolder() + "/c/lista/Fotos/playa"));
        ASSERT_TRUE(QDir().mkpath(drivesFolder() + "/c/lista/Fotos/verano"));
        ASSERT_TRUE(QDir().mkpath(drivesFolder() + "/c/lista/Fotos/.miniaturas"));
        ASSERT_TRUE(QDir().mkpath(drivesFolder() + "/c/lista/.cache"));
        for (const char* name : {"b.txt", "A.txt", "a.txt", ".oculto", "Fotos/mar.jpg"})
            writeFile(lista + '/' + name);
        writeFile(lista + '/' + kLatin1Name, "hola");
        // A FIFO is neither a regular file nor a folder, and opening one to read can block, so
        // listing must manage without opening it.
        mkfifo(lista + "/tubo", 0644);
        mkfifo(lista + "/Fotos/tubo", 0644);
        // The link names itself as its target, so following it fails with a loop error. It can be
        // listed only from its own directory entry.
        symlink("bucle", lista + "/bucle");
        ASSERT_TRUE(QDir().mkpath(qEnvironmentVariable("ORVIK_HOME") + "/otra/datos"));
        QFile::link(qEnvironmentVariable("ORVIK_HOME") + "/otra", drivesFolder() + "/e");
        // The target is never created. The letter q therefore exists as a drive, yet entering it
        // fails, unlike x, which has no entry at all.
        QFile::link(qEnvironmentVariable("ORVIK_HOME") + "/no-esta", drivesFolder() + "/q");
    }

    // Qt cannot name the Latin-1 file to remove it with the rest.
    static void TearDownTestSuite() { unlink(QFile::encodeName(drivesFolder() + "/c/lista/") + kLatin1Name); }

    void SetUp() override
    {
        ApplicationTest::SetUp();
        // Each drive remembers its own current folder, and one test leaves E: on E:\datos. E: is
        // put back to its root first and C: is entered last, because the drive entered last is the
        // current one.
        DriveMap::instance().setCurrentDirectory("E:\\");
        DriveMap::instance().setCurrentDirectory("C:\\lista");
        window_.resize(400, 300);
        window_.show();
        // Row rectangles and mouse clicks need a window that is really on screen and laid out.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
    }

    // The point is in viewport coordinates, so clicks using it must go to the list's viewport()
    // and not to the list itself.
    static QPoint rowCentre(const QListView& list, int row)
    {
        return list.visualRect(list.model()->index(row, 0)).center();
    }

    // Parent of the controls that the tests create on the stack. Those are destroyed when the test
    // body ends, before this member, so the window never tries to delete them as its children.
    QWidget window_;
};

const FileTypes kPlainFiles{};
// With these types the FIFO, the looping link and the bracketed folders are listed too; with
// kPlainFiles only the ordinary files are. Names starting with a dot appear in neither.
const FileTypes kWithFolders{.system = true, .folders = true};

TEST_F(FileLists, AFileListStartsOnTheCurrentFolderAndEnteringOneMakesItCurrent)
{
    TFileListBox list(&window_, {0, 0, 200, 200}, kPlainFiles, 13);
    EXPECT_EQ(list.Directory(), "C:\\lista");
    EXPECT_EQ(list.Items(), QStringList({"A.txt", "a.txt", "b.txt", "café.txt"}));

    list.setDirectory("c:\\LISTA\\fotos");
    EXPECT_EQ(list.Directory(), "C:\\lista\\Fotos") << "spelled as on disk";
    EXPECT_EQ(list.Items(), QStringList({"mar.jpg"}));
    EXPECT_EQ(DriveMap::instance().currentDirectory(), "C:\\lista\\Fotos");
    // The working directory of the process moves along with the drive map. Both sides are made
    // canonical so that links in the path cannot make equal folders look different.
    EXPECT_EQ(QDir::current().canonicalPath(), QDir(drivesFolder() + "/c/lista/Fotos").canonicalPath());

    // Showing its window again reads nothing.
    writeFile(QFile::encodeName(drivesFolder() + "/c/lista/Fotos/nueva.jpg"));
    window_.hide();
    window_.show();
    settle();
    EXPECT_EQ(list.Items(), QStringList({"mar.jpg"}));
    // Naming the folder the list is already on still reads the disk again, whereas setDrive with
    // the letter it is already on does nothing.
    list.setDirectory("C:\\lista\\Fotos");
    EXPECT_EQ(list.Items(), QStringList({"mar.jpg", "nueva.jpg"})) << "entering reads it again";
    QFile::remove(drivesFolder() + "/c/lista/Fotos/nueva.jpg");
}

TEST_F(FileLists, TheSelectionIsTheFullWindowsPathOfTheSelectedRow)
{
    TFileListBox list(&window_, {0, 0, 200, 200}, kWithFolders, 13);
    const struct {
        const char* folder;
        const char* row;
        const char* selection; // "" for no row
    } cases[] = {
        {"C:\\lista", "b.txt", "C:\\lista\\b.txt"},
        {"C:\\lista", "[Fotos]", "C:\\lista\\Fotos"},
        {"C:\\lista", "[..]", "C:\\lista\\.."},
        {"C:\\lista", "tubo", "C:\\lista\\tubo"},
        {"C:\\", "[lista]", "C:\\lista"},
        {"E:\\", "[datos]", "E:\\datos"},
        {"C:\\lista", nullptr, ""},
    };
    for (const auto& c : cases) {
        list.setDirectory(c.folder);
        // A null row becomes -1, no selection. A row missing from the list also becomes -1, and
        // then the comparison with a non-empty path fails.
        list.setItemIndex(c.row ? list.Items().indexOf(c.row) : -1);
        EXPECT_EQ(list.FileName(), c.selection) << c.folder << " " << (c.row ? c.row : "none");
    }
}

TEST_F(FileLists, FoldersInBracketsWithTheFolderItselfAndItsParentBelowTheRootOnly)
{
    TFileListBox list(&window_, {0, 0, 200, 200}, kWithFolders, 13);
    // Folders come first, then files sorted without regard to case. "bucle" stands without
    // brackets among the files because the link leads to no folder.
    EXPECT_EQ(list.Items(), QStringList({"[.]", "[..]", "[Fotos]", "A.txt", "a.txt", "b.txt", "bucle",
                                         "café.txt", "tubo"}));
    list.setDrive(u'e');
    EXPECT_EQ(list.Directory(), "E:\\");
    EXPECT_EQ(list.Items(), QStringList({"[datos]"}));
}

TEST_F(FileLists, ANameInAnotherEncodingListsAndOpensByItsSelection)
{
    TFileListBox list(&window_, {0, 0, 200, 200}, kPlainFiles, 13);
    list.setItemIndex(list.Items().indexOf("café.txt"));
    ASSERT_GE(list.ItemIndex(), 0);
    EXPECT_EQ(list.FileName(), "C:\\lista\\" + nameFromDisk(kLatin1Name));
    // Reading the content back shows that the selected path still leads to the original bytes on
    // disk, not merely to a name that looks right.
    EXPECT_EQ(readTextLines(list.FileName()).lines, QStringList{"hola"});
}

TEST_F(FileLists, ADriveIsEnteredOnItsCurrentFolderUnlessItIsTheSameLetter)
{
    TFileListBox list(&window_, {0, 0, 200, 200}, kPlainFiles, 13);
    list.setDirectory("C:\\lista\\Fotos");
    // These two calls move the drive map without telling the list. E: now remembers E:\datos and
    // the current folder is C:\lista, while the list itself stays on C:\lista\Fotos.
    DriveMap::instance().setCurrentDirectory("E:\\datos");
    DriveMap::instance().setCurrentDirectory("C:\\lista");

    list.setDrive(u'C');
    EXPECT_EQ(list.Directory(), "C:\\lista\\Fotos") << "the same letter does nothing";
    EXPECT_EQ(DriveMap::instance().currentDirectory(), "C:\\lista");

    list.setDrive(u'e');
    EXPECT_EQ(list.Directory(), "E:\\datos");
    EXPECT_EQ(DriveMap::instance().currentDirectory(), "E:\\datos");

    list.setDirectory("C:\\lista");
    const QStringList rows = list.Items();
    // The letter q has a drive with a missing target and x has no drive; both fail with error 21,
    // while a missing folder on a good drive gives error 3. After each failure the list keeps its
    // folder, and after a failed drive its rows too.
    for (const QChar letter : {u'q', u'x'}) {
        EXPECT_EQ(failureOf([&] { list.setDrive(letter); }), "I/O error 21") << QString(letter).toStdString();
        EXPECT_EQ(list.Directory(), "C:\\lista");
        EXPECT_EQ(list.Items(), rows);
    }
    EXPECT_EQ(failureOf([&] { list.setDirectory("C:\\nada"); }), "I/O error 3");
    EXPECT_EQ(list.Directory(), "C:\\lista");
}

TEST_F(FileLists, TheUserSelectingARowRaisesClickAndADoubleClickDoesNothingMore)
{
    TFileListBox list(&window_, {0, 0, 200, 200}, kPlainFiles, 14);
    // The constructor's last argument is the row height in pixels.
    EXPECT_EQ(list.visualRect(list.model()->index(1, 0)).height(), 14);
    int clicks = 0, seenRow = -1;
    list.OnClick = [&] {
        ++clicks;
        // Read inside the handler, so the test also shows that the new row is already selected
        // when the click is raised.
        seenRow = list.ItemIndex();
    };
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rowCentre(list, 1));
    EXPECT_EQ(list.ItemIndex(), 1);
    EXPECT_EQ(clicks, 1);
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(seenRow, 2);
    EXPECT_EQ(clicks, 2);
    list.setItemIndex(0);
    EXPECT_EQ(clicks, 2) << "only the user's selection raises it";
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, rowCentre(list, 0));
    EXPECT_EQ(list.Directory(), "C:\\lista");
    EXPECT_EQ(list.Items(), QStringList({"A.txt", "a.txt", "b.txt", "café.txt"})) << "no editor, no entering";
}

// Focus puts the mark on a row without selecting it; from there each key that moves the mark
// selects the row it reaches, also when the mark stays where it was, in every single-selection
// list: the file and folder lists (raising their click) and the plain list of the shutdown dialog.
TEST_F(FileLists, TheKeysThatMoveTheMarkSelectTheRowTheyReach)
{
    // At 60 pixels high each list shows only some of its rows, so a page down from the first row
    // has a real page to move by.
    TFileListBox files(&window_, {0, 0, 200, 60}, kWithFolders, 13);
    TDirectoryListBox folders(&window_, {200, 0, 200, 60}, 16);
    folders.setDirectory("C:\\lista\\Fotos");
    TListBox choices(&window_, {0, 100, 241, 60}, {"uno", "", "tres", "cuatro", "cinco", "seis", "siete"});
    int clicks = 0;
    files.OnClick = folders.OnClick = [&] { ++clicks; };
    window_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));

    const struct {
        const char* name;
        QAbstractItemView* view;
        // The common view class has no ItemIndex, so each entry brings its own way to ask for the
        // selected row.
        std::function<int()> selected;
        bool clicks;
    } lists[] = {
        {"file list", &files, [&] { return files.ItemIndex(); }, true},
        {"folder list", &folders, [&] { return folders.ItemIndex(); }, true},
        {"list box", &choices, [&] { return choices.ItemIndex(); }, false},
    };
    // The negative values are markers, not rows. kLast is turned into the last row of the list
    // under test, so with nine rows it means row 8; kPageOn is only checked to lie beyond row 1.
    constexpr int kFirst = 0, kLast = -1, kPageOn = -2; // kPageOn: wherever a page down leads
    const struct {
        Qt::Key key;
        int from;
        int to;
    } keys[] = {
        {Qt::Key_Home, kFirst, kFirst}, {Qt::Key_PageUp, kFirst, kFirst},    {Qt::Key_Up, kFirst, kFirst},
        {Qt::Key_End, kLast, kLast},    {Qt::Key_PageDown, kLast, kLast},    {Qt::Key_Down, kLast, kLast},
        {Qt::Key_End, kFirst, kLast},   {Qt::Key_PageDown, kFirst, kPageOn}, {Qt::Key_Down, kFirst, 1},
        {Qt::Key_Home, kLast, kFirst},
    };
    for (const auto& list : lists)
        for (const auto& k : keys) {
            const int last = list.view->model()->rowCount() - 1;
            const auto row = [last](int at) { return at == kLast ? last : at; };
            // Focus comes first because it may itself put the mark on a row. The selection is then
            // cleared and the mark placed with NoUpdate, which moves it without selecting, so a
            // selection seen later can only come from the key.
            list.view->setFocus();
            list.view->clearSelection();
            list.view->selectionModel()->setCurrentIndex(list.view->model()->index(row(k.from), 0),
                                                         QItemSelectionModel::NoUpdate);
            ASSERT_EQ(list.selected(), -1) << list.name;
            // Reset after the preparation, so that only clicks caused by the key are counted. The
            // file and folder lists share this counter.
            clicks = 0;
            QTest::keyClick(list.view, k.key);
            const std::string what = QString("%1, %2 from row %3")
                                         .arg(list.name, QKeySequence(k.key).toString())
                                         .arg(row(k.from))
                                         .toStdString();
            const int reached = list.view->currentIndex().row();
            if (k.to == kPageOn)
                EXPECT_GT(reached, 1) << what;
            else
                EXPECT_EQ(reached, row(k.to)) << what;
            EXPECT_EQ(list.selected(), reached) << what;
            EXPECT_EQ(clicks, list.clicks ? 1 : 0) << what;
        }
}

TEST_F(FileLists, TheFolderListShowsTheChainAndEntersOnDoubleClickOrEnterOnly)
{
    TDirectoryListBox folders(&window_, {0, 0, 200, 200}, 16);
    folders.setDirectory("C:\\lista\\Fotos");
    // The rows are the chain from the root to the current folder, followed by its subfolders. The
    // hidden .miniaturas is left out.
    EXPECT_EQ(folders.Items(), QStringList({"C:\\", "lista", "Fotos", "playa", "verano"}));
    EXPECT_EQ(folders.ItemIndex(), 2) << "the current folder";
    int clicks = 0, changes = 0;
    folders.OnClick = [&] { ++clicks; };
    folders.OnChange = [&] {
        ++changes;
        // When the change is raised, the drive map has already moved to the new folder.
        EXPECT_EQ(DriveMap::instance().currentDirectory(), folders.Directory());
    };

    QTest::mouseClick(folders.viewport(), Qt::LeftButton, {}, rowCentre(folders, 3));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(folders.Directory(), "C:\\lista\\Fotos") << "a single click only selects";

    // Each step starts from the folder the one before it entered, so the order matters: row 3 is
    // playa, then row 1 of the new chain is lista, then row 0 is the root.
    const struct {
        std::function<void()> enter;
        const char* folder;
        QStringList rows;
    } steps[] = {
        {[&] { QTest::mouseDClick(folders.viewport(), Qt::LeftButton, {}, rowCentre(folders, 3)); },
         "C:\\lista\\Fotos\\playa",
         {"C:\\", "lista", "Fotos", "playa"}},
        {[&] {
             folders.setItemIndex(1);
             QTest::keyClick(&folders, Qt::Key_Return);
         },
         "C:\\lista",
         {"C:\\", "lista", "Fotos"}},
        {[&] { QTest::mouseDClick(folders.viewport(), Qt::LeftButton, {}, rowCentre(folders, 0)); },
         "C:\\",
         {"C:\\", "lista", "orvik"}},
    };
    int expectedChanges = 0;
    for (const auto& step : steps) {
        step.enter();
        EXPECT_EQ(folders.Directory(), step.folder);
        EXPECT_EQ(folders.Items(), step.rows) << step.folder;
        EXPECT_EQ(changes, ++expectedChanges) << step.folder;
    }
    folders.setDirectory("c:\\");
    EXPECT_EQ(changes, expectedChanges) << "the same folder is no change";
}

TEST_F(FileLists, AFolderThatCannotBeEnteredIsReportedAndTheListStays)
{
    ASSERT_TRUE(QDir().mkpath(drivesFolder() + "/c/lista/Fotos/efimera"));
    TDirectoryListBox folders(&window_, {0, 0, 200, 200}, 16);
    folders.setDirectory("C:\\lista\\Fotos");
    const QStringList rows = folders.Items();
    // Removed after the list has read it, so its row is still there to be double-clicked but leads
    // nowhere.
    ASSERT_TRUE(QDir(drivesFolder() + "/c/lista/Fotos/efimera").removeRecursively());
    ErrorBoxSeen seen;
    // Registered before the double click, because the error box is modal and the click does not
    // return until the box is closed.
    onNextModal([&](QWidget*) {
        seen = errorBoxOnTop();
        acceptErrorBox();
    });
    QTest::mouseDClick(folders.viewport(), Qt::LeftButton, {}, rowCentre(folders, rows.indexOf("efimera")));
    EXPECT_EQ(seen.text, "I/O error 3.");
    EXPECT_EQ(folders.Directory(), "C:\\lista\\Fotos");
    EXPECT_EQ(folders.Items(), rows);

    // Called directly, the failure reaches the caller as an exception and no box appears; only a
    // failure during the user's own action ends in the error box.
    EXPECT_EQ(failureOf([&] { folders.setDrive(u'q'); }), "I/O error 21");
    EXPECT_EQ(folders.Directory(), "C:\\lista\\Fotos");
}

TEST_F(FileLists, TheDriveBoxRaisesClickBeforeItTakesTheLetterAndChangeAfter)
{
    TDriveComboBox box(&window_, {0, 0, 200, 19});
    EXPECT_EQ(box.Drive(), u'c');
    QStringList seen;
    // Each handler notes the letter the box reports at that moment, so the old letter in "click c"
    // and the new one in "change e" prove the order.
    box.OnClick = [&] { seen << QString("click ") + box.Drive(); };
    box.OnChange = [&] { seen << QString("change ") + box.Drive(); };

    box.setFocus();
    QTest::keyClick(&box, Qt::Key_Down);
    EXPECT_EQ(seen, QStringList({"click c", "change e"}));
    EXPECT_EQ(box.currentText().left(2), "e:");

    seen.clear();
    // Stands for the user choosing the entry that is already selected.
    emit box.activated(box.currentIndex());
    EXPECT_TRUE(seen.isEmpty()) << "the same letter does nothing";

    // A drive that cannot be entered: the box shows the chosen letter all the same.
    box.OnChange = [&] { throw Failure("I/O error 21"); };
    ErrorBoxSeen error;
    onNextModal([&](QWidget*) {
        error = errorBoxOnTop();
        acceptErrorBox();
    });
    // Goes from e to q. The letter is taken before OnChange throws, so the failure does not bring
    // back e.
    QTest::keyClick(&box, Qt::Key_Down);
    EXPECT_EQ(error.text, "I/O error 21.");
    EXPECT_EQ(box.Drive(), u'q');
    EXPECT_EQ(box.currentText().left(2), "q:");
}

TEST_F(FileLists, TheDriveBoxReadsTheLettersAgainWhenItsListOpens)
{
    TDriveComboBox box(&window_, {0, 0, 200, 19});
    const auto letters = [&] {
        QStringList shown;
        for (int i = 0; i < box.count(); ++i)
            shown << box.itemText(i).left(2);
        return shown;
    };
    EXPECT_EQ(letters(), QStringList({"c:", "e:", "q:", "z:"}));
    // The label gives the last folder name of the drive's target: e leads to a folder called otra,
    // and z to the root of the file system.
    EXPECT_EQ(box.itemText(1), "e:  [otra]");
    EXPECT_EQ(box.itemText(3), "z:  [/]");

    ASSERT_TRUE(QFile::link(qEnvironmentVariable("ORVIK_HOME") + "/otra", drivesFolder() + "/m"));
    EXPECT_EQ(letters(), QStringList({"c:", "e:", "q:", "z:"}));
    // Opening the list is what reads the letters again; the link made above stays unseen until
    // then. The new m goes in between e and q, and the chosen drive remains c.
    box.showPopup();
    box.hidePopup();
    EXPECT_EQ(letters(), QStringList({"c:", "e:", "m:", "q:", "z:"}));
    EXPECT_EQ(box.Drive(), u'c');
    // Removes the link only, not the folder it leads to, so other tests again find just the four
    // letters.
    QFile::remove(drivesFolder() + "/m");
}

} // namespace
