// The open and save dialogs on real files of drive C: every file listed, what a typed name gives
// back, an existing file chosen without a question, and each dialog's own file name.
#include "platform/dialogs/open_dialog.h"
#include "platform/dialogs/save_dialog.h"
#include "platform/system/drives.h"
#include "tests/gui/application_test.h"
#include "tests/gui/modal_helper.h"
#include "tests/qt_print.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Puts four small files in C:\cartas, chosen to differ in extension and case, and makes that
// folder current so both dialogs open on it.
class FileDialogs : public ApplicationTest {
protected:
    void SetUp() override
    {
        ApplicationTest::SetUp();
        const QString folder = orvikHome() + "/drives/c/cartas";
        ASSERT_TRUE(QDir().mkpath(folder));
        for (const char* name : {"vieja.txt", "sin_extension", "FOTO.JPG", "musica.wav"}) {
            QFile file(folder + "/" + name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("viejo");
        }
        DriveMap::instance().setCurrentDirectory("C:\\cartas");
    }
};

QFileDialog* fileDialog(QWidget* top)
{
    auto* dialog = qobject_cast<QFileDialog*>(top);
    EXPECT_NE(dialog, nullptr) << "the modal window is no file dialog";
    return dialog;
}

QLineEdit* nameField(QFileDialog* dialog)
{
    return dialog->findChild<QLineEdit*>("fileNameEdit");
}

// Reads the names from the dialog's view, sorted without regard to case so that the view's own
// order does not matter.
QStringList listed(QFileDialog* dialog)
{
    auto* list = dialog->findChild<QListView*>("listView");
    QStringList names;
    // Starts from an empty list at each try, since the wait calls it again and again while the
    // folder is still being read.
    const auto read = [&] {
        names.clear();
        for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row)
            names << list->model()->index(row, 0, list->rootIndex()).data().toString();
        names.sort(Qt::CaseInsensitive);
        // Four is the number of files SetUp writes. With more or fewer the wait runs out after two
        // seconds and the caller's comparison reports the names it found.
        return names.size() == 4;
    };
    static_cast<void>(QTest::qWaitFor(read, 2000)); // the caller compares
    return names;
}

// Runs one dialog: checks what it opens with, then types a name and presses Enter, or cancels
// when `typed` is empty. A name the dialog does not take leaves it open, and it is cancelled then.
// Whatever question the dialog asked would be left on top unanswered.
template <class Dialog>
bool run(Dialog& dialog, const QString& presetWanted, const QString& typed, bool taken)
{
    onNextModal([&](QWidget* top) {
        QFileDialog* shown = fileDialog(top);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(listed(shown), QStringList({"FOTO.JPG", "musica.wav", "sin_extension", "vieja.txt"}))
            << "every file is listed";
        EXPECT_EQ(nameField(shown)->text(), presetWanted);
        if (typed.isEmpty()) return shown->reject();
        // Typed as a user types it: into the name field, which has the focus.
        QApplication::setActiveWindow(shown);
        nameField(shown)->setFocus();
        nameField(shown)->setText(typed);
        QTest::keyClick(nameField(shown), Qt::Key_Return);
        EXPECT_EQ(shown->isVisible(), !taken)
            << (taken ? "the name was taken at once" : "the name was refused");
        if (shown->isVisible()) shown->reject();
    });
    const bool confirmed = dialog.Execute();
    EXPECT_EQ(Application->ModalWindow(), nullptr) << "nothing was asked";
    return confirmed;
}

TEST_F(FileDialogs, EachKeepsItsOwnConfirmedNameAndGivesBackWhatWasTyped)
{
    OpenDialog opening;
    SaveDialog saving;
    const struct {
        const char* why;
        bool save;
        QString typed; // empty: cancelled
        QString presetWanted;
        bool confirmed;
        QString nameAfter;
        bool taken = true; // the dialog closes on Enter
    } steps[] = {
        {"a cancel before any confirmation", false, "", "", false, ""},
        {"a missing file is taken by the open dialog", false, "nada.txt", "", true, "C:\\cartas\\nada.txt"},
        {"the save dialog has a name of its own", true, "", "", false, ""},
        {"no extension is added", true, "carta", "", true, "C:\\cartas\\carta"},
        {"an existing file is chosen without a question", true, "vieja.txt", "carta", true,
         "C:\\cartas\\vieja.txt"},
        {"a cancel keeps the name last confirmed", true, "", "vieja.txt", false, "C:\\cartas\\vieja.txt"},
        {"the open dialog kept its own", false, "", "nada.txt", false, "C:\\cartas\\nada.txt"},
        {"an existing file is opened", false, "sin_extension", "nada.txt", true, "C:\\cartas\\sin_extension"},
        {"one pair of quotes and the blanks around go", false, R"(  "C:\cartas\vieja.txt" )", "sin_extension",
         true, "C:\\cartas\\vieja.txt"},
        {"a quoted name in the folder shown", false, R"("FOTO.JPG")", "vieja.txt", true,
         "C:\\cartas\\FOTO.JPG"},
        {"blanks within the quotes stay", true, R"("carta de  abril")", "vieja.txt", true,
         "C:\\cartas\\carta de  abril"},
        {"several names are not one file", false, R"("vieja.txt" "FOTO.JPG")", "FOTO.JPG", false,
         "C:\\cartas\\FOTO.JPG", false},
        {"quotes around nothing name nothing", true, R"("")", "carta de  abril", false,
         "C:\\cartas\\carta de  abril", false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.why);
        if (step.save) {
            EXPECT_EQ(run(saving, step.presetWanted, step.typed, step.taken), step.confirmed);
            EXPECT_EQ(saving.FileName(), step.nameAfter);
        } else {
            EXPECT_EQ(run(opening, step.presetWanted, step.typed, step.taken), step.confirmed);
            EXPECT_EQ(opening.FileName(), step.nameAfter);
        }
    }
    QFile old(orvikHome() + "/drives/c/cartas/vieja.txt");
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "viejo") << "choosing a file writes nothing";
}

} // namespace
