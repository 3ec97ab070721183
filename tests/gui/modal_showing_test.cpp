// Showing windows modally and modelessly, closing them, the error box and the terminate flag,
// on probe windows that log their handlers.
#include "platform/app/failure.h"
#include "platform/dialogs/colour_dialog.h"
#include "tests/gui/application_test.h"
#include "tests/gui/modal_helper.h"
#include "tests/gui/probe_form.h"
#include "tests/qt_print.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Three probe windows, with desk as the desktop, shown before each test. The tests compare the
// order of the logged handlers with the order in which the calls return.
class ModalShowing : public ApplicationTest {
protected:
    void SetUp() override
    {
        ApplicationTest::SetUp();
        Application->CreateForm(desk);
        Application->CreateForm(a);
        Application->CreateForm(b);
        desk->Show();
        settle();
        // The log is static and outlives a test, and showing the desktop has just added to it.
        // Clearing it here lets each test state its whole log.
        log.clear();
    }
    bool onTop(TForm* form) const { return form->windowFlags() & Qt::WindowStaysOnTopHint; }

    NamedProbe<'D'>* desk = nullptr;
    NamedProbe<'A'>* a = nullptr;
    NamedProbe<'B'>* b = nullptr;
    // One list shared by all the probes, so entries of different windows stand in the order in
    // which they happened.
    QStringList& log = ProbeForm::log;
};

TEST_F(ModalShowing, DisablesTheShellWhileUpAndGivesEverythingBackAfter)
{
    onNextModal([&](QWidget* top) {
        EXPECT_EQ(top, a);
        EXPECT_FALSE(desk->isEnabled());
        EXPECT_TRUE(a->isEnabled());
        EXPECT_FALSE(onTop(desk)) << "the desktop gives up always-on-top while a window is modal";
        EXPECT_EQ(Application->FocusedForm(), a);
        // For a modal window this only asks for the end: the handler runs on to its last line, and
        // the close handler follows. Hence "rest of the handler" comes before "close:A" in the
        // log.
        a->Close();
        log << "rest of the handler";
    });
    EXPECT_EQ(a->ShowModal(), 2);
    EXPECT_EQ(log, QStringList({"activate:A", "rest of the handler", "close:A"}));
    EXPECT_FALSE(a->isVisible());
    EXPECT_TRUE(desk->isEnabled());
    EXPECT_TRUE(onTop(desk));
    EXPECT_EQ(Application->FocusedForm(), desk);
    // A late activation event would reach the desktop only now, so the log is measured again after
    // a turn of the event loop.
    settle();
    EXPECT_EQ(log.size(), 3) << "the desktop's activation handler must not run again: "
                             << log.join(", ").toStdString();
}

TEST_F(ModalShowing, NestedShowingsReturnInnermostFirst)
{
    onNextModal([&](QWidget*) {
        // Set up inside A's handler, while A is on top, so it waits for B.
        onNextModal([&](QWidget*) {
            EXPECT_FALSE(a->isEnabled());
            EXPECT_FALSE(desk->isEnabled());
            b->Close();
        });
        // Blocks inside A's handler until B has closed. Only then can A be closed, which gives "B
        // returned 2" before "close:A".
        log << QString("B returned %1").arg(b->ShowModal());
        EXPECT_TRUE(a->isEnabled());
        EXPECT_FALSE(desk->isEnabled()) << "the desktop stays disabled while A is up";
        EXPECT_FALSE(onTop(desk));
        EXPECT_EQ(Application->FocusedForm(), a);
        a->Close();
    });
    a->ShowModal();
    EXPECT_EQ(log, QStringList({"activate:A", "activate:B", "close:B", "B returned 2", "close:A"}));
    EXPECT_TRUE(onTop(desk));
}

TEST_F(ModalShowing, TerminateUnwindsEveryShowingWithoutCloseHandlers)
{
    onNextModal([&](QWidget*) {
        // Both showings return 2, the same as after a close, but the log holds no "close:" entry:
        // terminating skips the handlers that could refuse or fail.
        onNextModal([&](QWidget*) { Application->Terminate(); });
        log << QString("B returned %1").arg(b->ShowModal());
    });
    log << QString("A returned %1").arg(a->ShowModal());
    EXPECT_EQ(log, QStringList({"activate:A", "activate:B", "B returned 2", "A returned 2"}));
    EXPECT_FALSE(a->isVisible());
    EXPECT_FALSE(b->isVisible());
    EXPECT_EQ(b->ShowModal(), 2) << "once terminating, a new showing ends at once";
}

TEST_F(ModalShowing, ClosingTheDesktopFromAModalWindowEndsTheShellAfterTheHandler)
{
    onNextModal([&](QWidget*) {
        // The desktop is not modal, so its close handler runs at once, ahead of the next line. A
        // is ended by the termination and logs no close.
        desk->Close();
        log << "rest of the handler";
    });
    EXPECT_EQ(a->ShowModal(), 2);
    EXPECT_EQ(log, QStringList({"activate:A", "close:D", "rest of the handler"}));
    EXPECT_TRUE(Application->Terminated());
}

TEST_F(ModalShowing, AVisibleWindowCannotBeShownModally)
{
    a->Show();
    onNextModal([&](QWidget*) {
        const ErrorBoxSeen box = errorBoxOnTop();
        EXPECT_EQ(box.text, "Cannot make a visible window modal.");
        acceptErrorBox();
    });
    // guarded gives false when the code inside it was cut short by a failure, so the line after
    // ShowModal must not have been logged.
    const bool completed = guarded([&] {
        a->ShowModal();
        log << "rest of the handler";
    });
    EXPECT_FALSE(completed);
    EXPECT_FALSE(log.contains("rest of the handler"));
    // The refused showing leaves the window as Show put it: visible, enabled and not marked as
    // modal.
    EXPECT_TRUE(a->isVisible());
    EXPECT_TRUE(a->isEnabled());
    EXPECT_FALSE(a->isModalShowing());
}

TEST_F(ModalShowing, AFailingCloseHandlerKeepsTheWindowOpen)
{
    // The handler removes itself before it fails, so the first close is refused and the second
    // succeeds. That makes two "close:A" entries for a single showing.
    a->onClose = [&] {
        a->onClose = nullptr;
        throw Failure("Disk full");
    };
    onNextModal([&](QWidget*) {
        onNextModal([&](QWidget*) {
            // The box ends the message with a full stop that the failure did not carry.
            EXPECT_EQ(errorBoxOnTop().text, "Disk full.");
            acceptErrorBox();
            // Checked from a timer, after the box and the failed close have been left. A result of
            // 0 shows that the request to close was withdrawn and A's loop goes on, so A must be
            // closed again for ShowModal to return.
            QTimer::singleShot(0, [&] {
                EXPECT_TRUE(a->isVisible());
                EXPECT_EQ(a->ModalResult(), 0);
                a->Close();
            });
        });
        a->Close();
    });
    EXPECT_EQ(a->ShowModal(), 2);
    EXPECT_EQ(log, QStringList({"activate:A", "close:A", "close:A"}));
}

TEST_F(ModalShowing, ErrorBoxDisablesEveryWindowWhileUp)
{
    a->Show();
    onNextModal([&](QWidget*) {
        const ErrorBoxSeen box = errorBoxOnTop();
        EXPECT_EQ(box.caption, "Orvik - Brisal");
        EXPECT_EQ(box.text, "Unknown picture file extension (.gif)");
        EXPECT_TRUE(box.errorIcon);
        EXPECT_EQ(box.buttons.size(), 1);
        // Both windows were enabled and modeless before, so it is the box alone that disables them
        // and takes the desktop off the top; all of that is undone once it is accepted.
        EXPECT_FALSE(desk->isEnabled());
        EXPECT_FALSE(a->isEnabled());
        EXPECT_FALSE(onTop(desk));
        acceptErrorBox();
    });
    guarded([] { throw Failure("Unknown picture file extension (.gif)"); });
    EXPECT_TRUE(desk->isEnabled());
    EXPECT_TRUE(a->isEnabled());
    EXPECT_TRUE(onTop(desk));
}

TEST_F(ModalShowing, EachWindowGetsBackTheControlThatHadItsFocus)
{
    a->Show();
    QApplication::setActiveWindow(a);
    auto* first = new QPushButton(a);
    auto* second = new QPushButton(a);
    first->show();
    second->show();
    // The second button, so that falling back to the first control would not pass for a restored
    // focus.
    second->setFocus();
    settle();
    ASSERT_EQ(a->focusWidget(), second);
    const struct {
        const char* modal;
        std::function<void()> show;
    } showings[] = {
        {"a window",
         [&] {
             onNextModal([&](QWidget*) { b->Close(); });
             b->ShowModal();
         }},
        {"the error box",
         [&] {
             onNextModal([&](QWidget*) { acceptErrorBox(); });
             guarded([] { throw Failure("I/O error 21"); });
         }},
    };
    for (const auto& showing : showings) {
        SCOPED_TRACE(showing.modal);
        showing.show();
        // Activation and focus events may still be queued when the showing returns.
        settle();
        EXPECT_EQ(a->focusWidget(), second);
    }
}

TEST_F(ModalShowing, ADisabledWindowRefusesTheCloseBox)
{
    onNextModal([&](QWidget*) {
        QCloseEvent request;
        // Sent directly, as the window system would for the close box. The disabled desktop
        // neither hides nor runs its close handler, unlike a call of its Close method, which works
        // even then.
        QApplication::sendEvent(desk, &request);
        EXPECT_TRUE(desk->isVisible());
        a->Close();
    });
    a->ShowModal();
    EXPECT_FALSE(log.contains("close:D"));
    EXPECT_FALSE(Application->Terminated());
}

TEST_F(ModalShowing, ModelessWindowsRunTheirActivationHandlerWhenTheFocusComesFromAnotherWindow)
{
    a->Show();
    b->Show();
    settle();
    a->activateWindow();
    settle();
    b->Show(); // already visible: only brought to the front
    settle();
    a->activateWindow();
    settle();
    // Five changes of focus, five entries: the two first showings, A activated, B brought to the
    // front by its second Show, and A activated again.
    EXPECT_EQ(log, QStringList({"activate:A", "activate:B", "activate:A", "activate:B", "activate:A"}));
    // Outside a modal showing the close is carried out before the call returns, so no settling is
    // needed before the checks.
    a->Close();
    EXPECT_FALSE(a->isVisible());
    EXPECT_EQ(log.last(), "close:A");
}

TEST_F(ModalShowing, AModalWindowMinimisedAllTheSameComesBackAtOnce)
{
    // `show` blocks until `close` has run from inside the window's loop. Each kind is closed in
    // its own way, as only the form has a Close method of its own here.
    const struct {
        const char* kind;
        std::function<void()> show;
        std::function<void(QWidget*)> close;
    } windows[] = {
        {"form", [&] { a->ShowModal(); }, [&](QWidget*) { a->Close(); }},
        {"error box", [] { guarded([] { throw Failure("Disk full"); }); },
         [](QWidget*) { acceptErrorBox(); }},
        {"dialog", [] { ColourDialog(Qt::black).Execute(); },
         [](QWidget* top) { static_cast<QDialog*>(top)->reject(); }},
    };
    for (const auto& w : windows) {
        onNextModal([&](QWidget* top) {
            top->showMinimized();
            // The window is brought back through events, so they need time to run before the state
            // is read.
            settle(50);
            EXPECT_FALSE(top->isMinimized()) << w.kind;
            EXPECT_TRUE(top->isVisible()) << w.kind;
            w.close(top);
        });
        w.show();
    }
}

} // namespace
