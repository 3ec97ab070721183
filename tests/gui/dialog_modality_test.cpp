// Every platform dialog is modal over the whole shell: the shell's visible windows are disabled
// and the desktop gives up always-on-top while it is up, and all is given back after.
#include "platform/dialogs/colour_dialog.h"
#include "platform/dialogs/font_dialog.h"
#include "platform/dialogs/picture_dialog.h"
#include "tests/gui/application_test.h"
#include "tests/gui/modal_helper.h"
#include "tests/gui/probe_form.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Each entry builds its dialog inside the lambda, so no widget or font is made during static
// initialisation, before a QApplication exists. Execute blocks until the dialog closes, and the
// temporary is then destroyed.
const struct {
    const char* name;
    std::function<bool()> execute;
} dialogs[] = {
    {"picture", [] { return PictureDialog().Execute(); }},
    {"font", [] { return FontDialog(QFont("MS Sans Serif"), Qt::black).Execute(); }},
    {"colour", [] { return ColourDialog(Qt::black).Execute(); }},
};

class DialogModality : public ApplicationTest {
protected:
    void SetUp() override
    {
        ApplicationTest::SetUp();
        Application->CreateForm(desk);
        Application->CreateForm(other);
        desk->Show();
        other->Show();
        // The user is on the desktop, which the activation goes back to.
        desk->activateWindow();
        settle();
    }
    // Reads the flag the form asks for, not where the window system has actually stacked it.
    bool onTop(TForm* form) const { return form->windowFlags() & Qt::WindowStaysOnTopHint; }

    NamedProbe<'D'>* desk = nullptr;
    NamedProbe<'A'>* other = nullptr;
};

TEST_F(DialogModality, TheShellIsDisabledWhileADialogIsUp)
{
    for (const auto& d : dialogs) {
        // Registered before the call to execute, which blocks: these checks run while the dialog
        // is up, and the reject at their end is what lets execute return false.
        onNextModal([&](QWidget* top) {
            EXPECT_NE(qobject_cast<QDialog*>(top), nullptr) << d.name;
            EXPECT_TRUE(top->isEnabled()) << d.name;
            EXPECT_FALSE(desk->isEnabled()) << d.name;
            EXPECT_FALSE(other->isEnabled()) << d.name;
            EXPECT_FALSE(onTop(desk)) << d.name << ": the dialog must come up above the desktop";
            qobject_cast<QDialog*>(top)->reject();
        });
        EXPECT_FALSE(d.execute()) << d.name;
        EXPECT_TRUE(desk->isEnabled()) << d.name;
        EXPECT_TRUE(other->isEnabled()) << d.name;
        EXPECT_TRUE(onTop(desk)) << d.name;
        // Checked on each pass, so that one dialog's leftover modal state is not carried into the
        // next.
        EXPECT_EQ(Application->ModalDepth(), 0) << d.name;
    }
}

TEST_F(DialogModality, EndingTheShellEndsADialogThatIsUpAndLetsNoneComeUp)
{
    // Nothing here rejects the dialog, so execute returns only if Terminate itself ends it.
    onNextModal([](QWidget*) { Application->Terminate(); });
    EXPECT_FALSE(dialogs[0].execute());

    const char* running = nullptr;
    QStringList cameUp;
    QTimer watch;
    // Fires only where events are processed, as in the loop of a dialog that wrongly came up.
    // Rejecting it there makes the test fail instead of hang.
    watch.callOnTimeout([&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            cameUp << running;
            dialog->reject();
        }
    });
    watch.start(10);
    for (const auto& d : dialogs) {
        running = d.name;
        EXPECT_FALSE(d.execute()) << d.name;
    }
    // A rejected dialog returns false too, so only this list tells one that came up from one that
    // never did.
    EXPECT_TRUE(cameUp.isEmpty()) << cameUp.join(", ").toStdString();
}

} // namespace
