// The home note with the real window set: the note read once at start-up and written back by
// "&Save" with its confirmation line, the box for a missing note, saves that fail, and "&Exit".
#include "control/home_note.h"
#include "platform/controls/button.h"
#include "platform/controls/memo.h"
#include "shell/window_references.h"
#include "shell/window_set.h"
#include "tests/file_size_limit.h"
#include "tests/gui/application_test.h"
#include "tests/gui/modal_helper.h"
#include "tests/qt_print.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <optional>
#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {

// c:\orvik and its md.kk in the test's own home.
QString noteFolder()
{
    // Read on each call, so the path follows the folder that the program's main puts in
    // ORVIK_HOME.
    return qEnvironmentVariable("ORVIK_HOME") + "/drives/c/orvik";
}
QString notePath()
{
    return noteFolder() + "/md.kk";
}

// A file that cannot be opened gives the marker "(missing)" rather than an empty array, so a
// comparison can tell a lost note from one of 0 bytes.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Opens the note as the desktop does and runs `inside` while it is up, then presses "&Exit".
void whileOpen(const std::function<void()>& inside)
{
    // Queued before ShowModal, which does not return until the window closes; the click on Button1
    // that ends the action is what lets it return.
    onNextModal([&](QWidget* top) {
        EXPECT_EQ(top, Form4);
        inside();
        QTest::mouseClick(Form4->Button1, Qt::LeftButton);
    });
    Form4->ShowModal();
    EXPECT_FALSE(Form4->isVisible());
}

void pressSave()
{
    QTest::mouseClick(Form4->Button2, Qt::LeftButton);
}

// The note the test harness leaves on drive C comes back after each test.
class NoteFile {
public:
    // The bytes are taken here, so the object has to exist before a test removes or rewrites the
    // note.
    NoteFile() : saved_(bytesOf(notePath())) {}
    ~NoteFile() { writeBytes(notePath(), saved_); }

private:
    QByteArray saved_;
};

class HomeNote : public ApplicationTest {
protected:
    // As a fixture member it is built before the test body and destroyed after it, so the note is
    // put back even when a failed ASSERT ends the test early.
    NoteFile note_;
};

TEST(HomeNoteFile, BytesOnDiskAfterLoadingAndSaving)
{
    const NoteFile note;
    const struct {
        const char* why;
        QByteArray file;
        int saves;
        // A save writes the text first and adds the confirmation line afterwards, so that line
        // reaches the disk only with the next save. From "uno", the first save writes "uno" and
        // the second "uno\r\n file ok! ", which leaves two confirmations on show.
        QByteArray saved;
        // Where the text was empty or ended in a line break, a break also follows the added line,
        // hence the empty last entry: "uno\ndos\n" ends as uno, dos, the confirmation and "".
        QStringList shown; // the note's lines after the saves
    } cases[] = {
        {"CR LF line ends", "uno\r\ndos", 1, "uno\r\ndos", {"uno", "dos", " file ok! "}},
        {"LF only", "uno\ndos\n", 1, "uno\r\ndos\r\n", {"uno", "dos", " file ok! ", ""}},
        {"a lone CR", "uno\rdos", 1, "uno\r\ndos", {"uno", "dos", " file ok! "}},
        {"LF then CR are two line ends", "uno\n\rdos", 1, "uno\r\n\r\ndos", {"uno", "", "dos", " file ok! "}},
        {"the text ends at a NUL", QByteArray("antes\0despues", 13), 1, "antes", {"antes", " file ok! "}},
        {"Windows-1252 bytes kept",
         "a\xf1o \x80\r\nfin",
         1,
         "a\xf1o \x80\r\nfin",
         {u"año €"_s, "fin", " file ok! "}},
        {"an empty note gives 0 bytes", "", 1, "", {" file ok! ", ""}},
        {"two saves in a row", "uno", 2, "uno\r\n file ok! ", {"uno", " file ok! ", " file ok! "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The file must be in place before CreateWindowSet, which reads it; a new application and
        // window set for each case make that reading happen again.
        writeBytes(notePath(), c.file);
        TApplication app;
        Application->Title = "Orvik - Brisal";
        CreateWindowSet();
        whileOpen([&] {
            for (int i = 0; i < c.saves; ++i)
                pressSave();
        });
        EXPECT_EQ(bytesOf(notePath()), c.saved);
        EXPECT_EQ(Form4->Memo1->Lines(), c.shown);
        EXPECT_EQ(pendingModalActions(), 0);
    }
}

TEST_F(HomeNote, AMissingNoteIsToldAtStartAndTheFirstSaveCreatesIt)
{
    ASSERT_TRUE(QFile::remove(notePath()));
    // The box comes up inside CreateWindowSet, so its answer has to be queued beforehand.
    onNextModal([](QWidget*) {
        const ErrorBoxSeen box = errorBoxOnTop();
        EXPECT_EQ(box.caption, "Orvik - Brisal");
        EXPECT_EQ(box.text, "Cannot open file c:\\orvik\\md.kk.");
        acceptErrorBox();
    });
    CreateWindowSet();
    // An answer still queued would be spent on the note window opened below, so the test stops
    // here.
    ASSERT_EQ(pendingModalActions(), 0) << "no box at start";
    EXPECT_EQ(Form4->Memo1->Lines(), QStringList());

    whileOpen([] { pressSave(); });
    EXPECT_TRUE(QFileInfo(notePath()).isFile());
    EXPECT_EQ(bytesOf(notePath()), "");
    EXPECT_EQ(Form4->Memo1->Lines(), QStringList({" file ok! ", ""}));
}

TEST_F(HomeNote, AFailedSaveKeepsTheOldFileAndAddsNoConfirmation)
{
    const QByteArray old = "viejo\r\ncontenido";
    const QString away = noteFolder() + ".fuera";
    const struct {
        const char* why;
        std::function<void()> breakIt;
        std::function<void()> mendIt;
        // The old note has 16 bytes, so a limit of 4 makes its rewriting fail after the file could
        // be created.
        rlim_t sizeLimit; // 0: none
        const char* message;
    } cases[] = {
        {"the folder is gone", [&] { ASSERT_TRUE(QDir().rename(noteFolder(), away)); },
         [&] { ASSERT_TRUE(QDir().rename(away, noteFolder())); }, 0, "Cannot create file c:\\orvik\\md.kk."},
        {"the file cannot grow", [] {}, [] {}, 4, "Stream write error."},
    };
    // Hidden entries are listed too, so that a leftover of a failed save shows whatever its name.
    auto entries = [] {
        return QDir(noteFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    writeBytes(notePath(), old);
    CreateWindowSet();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Taken anew for each case, because both cases share one window set and its text.
        const QStringList before = Form4->Memo1->Lines();
        const QStringList entriesBefore = entries();
        whileOpen([&] {
            c.breakIt();
            QString seen;
            // Queued from within the note's own modal showing, for the error box that pressSave
            // raises on top of it.
            onNextModal([&](QWidget*) {
                seen = errorBoxOnTop().text;
                acceptErrorBox();
            });
            {
                // The limit lives only in this block, so it is gone before the folder is mended
                // and the results are read.
                std::optional<FileSizeLimit> limit;
                if (c.sizeLimit) limit.emplace(c.sizeLimit);
                pressSave();
            }
            c.mendIt();
            EXPECT_EQ(seen, c.message);
            EXPECT_TRUE(Form4->isVisible()) << "the note stays open";
            EXPECT_EQ(Form4->Memo1->Lines(), before);
        });
        EXPECT_EQ(bytesOf(notePath()), old);
        EXPECT_EQ(entries(), entriesBefore) << "nothing left beside the note";
    }
}

TEST_F(HomeNote, OpensOnTheNoteAndExitKeepsWhatWasTypedUnsaved)
{
    writeBytes(notePath(), "Nota\r\n");
    CreateWindowSet();
    QStringList typed;
    whileOpen([&] {
        // Qt reports no focus widget until one of the program's windows is active, and the typed
        // keys are meant for the focused note.
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form4));
        EXPECT_EQ(QApplication::focusWidget(), Form4->Memo1->editor()) << "the note has the focus";
        QTest::keyClicks(Form4->Memo1->editor(), "hola ");
        typed = Form4->Memo1->Lines();
    });
    EXPECT_EQ(typed, QStringList({"hola Nota", ""}));
    EXPECT_EQ(bytesOf(notePath()), "Nota\r\n") << "nothing is saved";
    // The second opening shows the typed text, not the file's "Nota": closing keeps the memo and
    // opening does not read the disk again.
    whileOpen([&] { EXPECT_EQ(Form4->Memo1->Lines(), typed); });
}

} // namespace
