// The shutdown dialog in the real window set, with the stand-in login manager on a private bus:
// the rows of "&Aceptar", the colour rules, what lasts between openings, the keys and the shortcuts.
#include "platform/controls/button.h"
#include "platform/controls/image.h"
#include "platform/controls/list_box.h"
#include "platform/controls/popup_menu.h"
#include "platform/graphics/colour.h"
#include "shell/window_references.h"
#include "tests/gui/application_test.h"
#include "tests/gui/modal_helper.h"
#include "tests/gui/window_set_start.h"
#include "tests/private_bus.h"
#include "tests/qt_print.h"

#include <QAction>
#include <QApplication>
#include <QTest>

namespace {

class ShutdownDialog : public ApplicationTest {
protected:
    // The bus address goes into the environment before the window set starts, so that a system bus
    // connection made from then on leads to the private bus.
    void SetUp() override
    {
        ApplicationTest::SetUp();
        noBus_ = qgetenv("DBUS_SYSTEM_BUS_ADDRESS");
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", bus.address().toUtf8());
        startWindowSet();
    }
    // The earlier address returns only after the base class has torn down, so teardown still sees
    // the private bus, which lives until the fixture is destroyed.
    void TearDown() override
    {
        ApplicationTest::TearDown();
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", noBus_);
    }

    // Opens the dialog as the desktop's "&Salir" entry does, runs `inside` in it, and closes it
    // afterwards if it is still open.
    static void withDialog(const std::function<void()>& inside, const char* opener = "Salir1")
    {
        // Registered before the opener is triggered, because opening blocks until the dialog has
        // closed and nothing after it could act inside.
        onNextModal([inside](QWidget* top) {
            ASSERT_EQ(top, Form6);
            inside();
            // Closes just what the test left open: a button may already have set a modal result
            // while the dialog is still visible.
            if (!closing()) Form6->Close();
        });
        // Image5 is a picture on the desktop and takes a mouse click; other openers are looked up
        // by object name among the desktop menu's actions.
        if (QString(opener) == "Image5") {
            QTest::mouseClick(Form1->Image5, Qt::LeftButton, {}, QPoint(60, 10));
        } else {
            QAction* entry = Form1->PopupMenu1->findChild<QAction*>(opener);
            ASSERT_NE(entry, nullptr) << opener;
            entry->trigger();
        }
    }
    // Whether the dialog's modal showing is ending.
    static bool closing() { return Form6->ModalResult() != 0 || !Form6->isVisible(); }

    // Declared before the login manager, whose initializer needs the address; destruction runs in
    // reverse, so the bus outlives it.
    PrivateBus bus;
    StandInLogin login{bus.address()};

private:
    QByteArray noBus_;
};

TEST_F(ShutdownDialog, AceptarActsOnTheSelectedRow)
{
    struct Row {
        int index;
        QString request; // empty: none is made
        bool closes;
    };
    // Row 4 is absent because it terminates the application, which the next test covers. Index -1
    // stands for no selection.
    const Row rows[] = {
        {-1, {}, false},
        {1, {}, false},
        {3, {}, false},
        {5, {}, false},
        {0, "PowerOff(false)", false},
        {2, "Reboot(false)", false},
        {6, {}, true},
    };
    // Grows over the whole loop, as the login manager also keeps its record: after row 0 it holds
    // PowerOff, after row 2 PowerOff and Reboot, and row 6 must still find just those two. A
    // repeated or late request from an earlier row therefore fails a later one.
    QStringList requests;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.index);
        withDialog([&] {
            Form6->x1->setItemIndex(r.index);
            QTest::mouseClick(Form6->Button1, Qt::LeftButton);
            if (!r.request.isEmpty()) requests << r.request;
            if (r.request.isEmpty())
                settle(150); // time enough for a request that should not have been made
            else
                EXPECT_TRUE(login.waitForRequests(int(requests.size())));
            EXPECT_EQ(login.requests(), requests);
            EXPECT_EQ(closing(), r.closes);
            EXPECT_FALSE(Application->Terminated());
        });
    }
}

TEST_F(ShutdownDialog, ClosingTheShellRowEndsItFromWithinTheQuickBarToo)
{
    // Two modal showings are nested here: the quick bar's handler registers the dialog's handler
    // and then opens the dialog over the bar. Termination has to unwind both before the menu
    // trigger below returns.
    onNextModal([](QWidget* top) {
        ASSERT_EQ(top, Form16);
        onNextModal([](QWidget* dialog) {
            ASSERT_EQ(dialog, Form6);
            Form6->x1->setItemIndex(4);
            QTest::mouseClick(Form6->Button1, Qt::LeftButton);
            EXPECT_TRUE(Application->Terminated());
        });
        guarded([] { Form6->ShowModal(); });
        EXPECT_FALSE(Form6->isVisible()) << "its modal showing ended with the shell";
        // Reached with the shell still running only if the row failed; closing the bar then lets
        // the test end with a failure instead of waiting in the modal loop.
        if (!Application->Terminated()) Form16->Close();
    });
    Form1->PopupMenu1->findChild<QAction*>("CambiaraModoVelmar1")->trigger();
    EXPECT_TRUE(Application->Terminated());
    EXPECT_FALSE(Form16->isVisible());
    // Leaves time for a wrong request to arrive before the record is checked for being empty.
    settle(150);
    EXPECT_TRUE(login.requests().isEmpty());
}

TEST_F(ShutdownDialog, DesktopTurnsBlackOnCancelarAndAfterThePictureButtonOnly)
{
    Form1->PopupMenu1->findChild<QAction*>("OcultaroMostrarElemntos1")
        ->trigger(); // the picture buttons shown
    enum class Way { RowSix, Cancelar, CloseBox };
    struct Case {
        const char* opener;
        Way way;
        bool black;
    };
    // Both openers are crossed with the three ways out. Black is expected when either the opener
    // is the picture button or the way is Cancelar, so the menu entry with row six or the close
    // box stays red.
    const Case cases[] = {
        {"Salir1", Way::RowSix, false},  {"Image5", Way::RowSix, true},    {"Salir1", Way::Cancelar, true},
        {"Image5", Way::Cancelar, true}, {"Salir1", Way::CloseBox, false}, {"Image5", Way::CloseBox, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.opener << " " << int(c.way));
        // Reset for each case, so black can only come from this opening and not from the one
        // before.
        Form1->setColour(Qt::red);
        withDialog(
            [&] {
                if (c.way == Way::RowSix) {
                    Form6->x1->setItemIndex(6);
                    QTest::mouseClick(Form6->Button1, Qt::LeftButton);
                } else if (c.way == Way::Cancelar) {
                    QTest::mouseClick(Form6->Button2, Qt::LeftButton);
                    EXPECT_EQ(Form1->Color(), clBlack) << "before the dialog has gone";
                } else {
                    Form6->close();
                }
                // Each way out has to end the showing by itself; otherwise withDialog would close
                // the dialog and hide the failure.
                EXPECT_TRUE(closing());
            },
            c.opener);
        EXPECT_EQ(Form1->Color(), c.black ? clBlack : QColor(Qt::red));
    }
}

TEST_F(ShutdownDialog, OpensCentredWithNoRowAndKeepsTheChosenRowAndItsPlace)
{
    withDialog([] {
        EXPECT_EQ(Form6->x1->ItemIndex(), -1);
        EXPECT_EQ(QApplication::focusWidget(), Form6->Button1);
        EXPECT_EQ(Form6->Button1->cursor().shape(), Qt::WhatsThisCursor);
        // The tab order is the order of creation.
        const QList<QWidget*> order = {Form6->Button2, Form6->x1,      Form6->Button3,
                                       Form6->Button4, Form6->Button5, Form6->Button1};
        // Focus starts on Button1, so six tabs go once round the dialog and come back to it.
        for (int i = 0; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), order[i]) << "tab " << i + 1;
        }
        EXPECT_EQ(Form6->x1->ItemIndex(), -1) << "focus alone selects no row";
        // The tolerance is the sum of both offsets: 3 across and 3 down passes at 6, 4 and 3 fails
        // at 7.
        const QPoint off = Form6->frameGeometry().center() - Form1->frameGeometry().center();
        EXPECT_LE(off.manhattanLength(), 6) << off.x() << "," << off.y();
        QListWidget* list = Form6->x1;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
        EXPECT_EQ(Form6->x1->ItemIndex(), 2);
        // Moved away from the centre, so that the second opening shows whether the place is kept
        // or centred anew.
        Form6->move(10, 20);
        Form6->close();
    });
    // Selects nothing itself: row 2 must still be chosen from the first opening, and the click on
    // Aceptar then acts on it.
    withDialog([this] {
        EXPECT_EQ(Form6->x1->ItemIndex(), 2);
        EXPECT_EQ(Form6->pos(), QPoint(10, 20));
        QTest::mouseClick(Form6->Button1, Qt::LeftButton);
        EXPECT_TRUE(login.waitForRequests(1)) << "Aceptar at once repeats the choice";
    });
    // A single entry also shows that selecting the row in the first opening requested nothing.
    EXPECT_EQ(login.requests(), QStringList({"Reboot(false)"}));
}

TEST_F(ShutdownDialog, OnlyTheFocusedButtonTakesEnterAndEscDoesNothing)
{
    enum class Focus { List, Aceptar, Cancelar };
    struct Press {
        Focus focus;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool closes;
        bool black;
    };
    // Row 6 is selected for every press, so the outcome names the button that took the key: closed
    // and red means Aceptar, closed and black means Cancelar, still open means neither.
    const Press presses[] = {
        {Focus::List, Qt::Key_Return, Qt::NoModifier, false, false}, // "&Aceptar" is no default button
        {Focus::List, Qt::Key_Escape, Qt::NoModifier, false, false}, // nor "&Cancelar" the cancel button
        {Focus::Aceptar, Qt::Key_Escape, Qt::NoModifier, false, false},
        {Focus::Aceptar, Qt::Key_Return, Qt::NoModifier, true, false},
        {Focus::Cancelar, Qt::Key_Space, Qt::NoModifier, true, true},
        {Focus::List, Qt::Key_A, Qt::AltModifier, true, false},
        {Focus::List, Qt::Key_C, Qt::AltModifier, true, true},
    };
    for (const Press& p : presses) {
        SCOPED_TRACE(testing::Message() << int(p.focus) << " " << p.key);
        Form1->setColour(Qt::red);
        withDialog([&] {
            Form6->x1->setItemIndex(6);
            QWidget* focus = p.focus == Focus::List      ? static_cast<QWidget*>(Form6->x1)
                             : p.focus == Focus::Aceptar ? Form6->Button1
                                                         : Form6->Button2;
            focus->setFocus();
            QTest::keyClick(focus, p.key, p.modifiers);
            // Read before withDialog closes the dialog itself, which it does after the presses
            // that are expected to leave it open.
            EXPECT_EQ(closing(), p.closes);
        });
        EXPECT_EQ(Form1->Color(), p.black ? clBlack : QColor(Qt::red));
    }
}

TEST_F(ShutdownDialog, ConsolesAndExplorerOpenModallyAndTheDialogStaysOpen)
{
    // Pairs each button with the window it should open; the member pointer is applied to Form6 at
    // the click.
    const std::pair<TButton * TForm6::*, TForm*> shortcuts[] = {{&TForm6::Button4, Form5},
                                                                {&TForm6::Button5, Form10}};
    for (const auto& [button, window] : shortcuts) {
        SCOPED_TRACE(window->Caption().toStdString());
        withDialog([&] {
            bool seen = false;
            // The click below returns only after this handler has closed the window, so seen is
            // settled by the time it is checked.
            onNextModal([&](QWidget* top) {
                seen = top == window;
                EXPECT_FALSE(Form6->isEnabled()) << "the dialog waits";
                static_cast<TForm*>(top)->Close();
            });
            QTest::mouseClick(Form6->*button, Qt::LeftButton);
            EXPECT_TRUE(seen);
            EXPECT_FALSE(closing());

            // Already showing modelessly: the modal opening fails and the dialog stays.
            window->Show();
            // This time the modal widget on top is the error box, which has to be accepted for the
            // click to return.
            onNextModal([](QWidget*) {
                EXPECT_EQ(errorBoxOnTop().text, "Cannot make a visible window modal.");
                acceptErrorBox();
            });
            QTest::mouseClick(Form6->*button, Qt::LeftButton);
            EXPECT_FALSE(closing());
            // Undoes the Show above, so the window is not left open once its round is over.
            window->Hide();
        });
    }
}

} // namespace
