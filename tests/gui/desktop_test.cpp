// The desktop window with the real window set: what shows at start, the clock, the clicks and
// right clicks, the display modes and the appearance commands.
#include "platform/app/failure.h"
#include "platform/controls/hot_key.h"
#include "platform/controls/image.h"
#include "platform/controls/label.h"
#include "platform/controls/memo.h"
#include "platform/controls/month_calendar.h"
#include "platform/controls/popup_menu.h"
#include "platform/graphics/colour.h"
#include "platform/system/drives.h"
#include "shell/window_references.h"
#include "tests/gui/application_test.h"
#include "tests/gui/modal_helper.h"
#include "tests/gui/window_set_start.h"
#include "tests/qt_print.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <QTimer>

namespace {

// Drives the desktop, Form1, as a user would: menu entries triggered by object name, clicks on the
// pictures, and context-menu events. Commands that open a window do not return until it closes, so
// a test queues what is to happen inside it with onNextModal before giving the command. The checks
// then read the global form pointers. Steps within a test build on each other's state, while SetUp
// starts the window set again for each test.
class Desktop : public ApplicationTest {
protected:
    void SetUp() override
    {
        // The base class makes the application object, which has to exist before the window set is
        // started.
        ApplicationTest::SetUp();
        startWindowSet();
    }

    // Runs an entry of the desktop's menus as a click on it would.
    static void choose(const char* name)
    {
        QAction* entry = Form1->PopupMenu1->findChild<QAction*>(name);
        if (!entry) entry = Form1->findChild<QAction*>(name); // the picture buttons' menus
        // A failed ASSERT leaves only this function, not the test that called it: with an unknown
        // name nothing is triggered and the test goes on, already marked as failed.
        ASSERT_NE(entry, nullptr) << name;
        entry->trigger();
    }

    static QStringList shownElements()
    {
        // The names come in a fixed order, buttons before icons, so they can be compared with
        // plain lists. isHidden looks at the element's own flag and does not depend on the window
        // being on screen.
        QStringList shown;
        for (TImage* e : Form1->PictureButtons() + Form1->Icons())
            if (!e->isHidden()) shown << e->objectName();
        return shown;
    }
};

TEST_F(Desktop, StartsWithTheBackgroundTheIconsAndTheClockOnly)
{
    EXPECT_FALSE(Form1->Image1->isHidden());
    // The control and its picture are checked apart because their sizes differ: 801 by 553 for the
    // control, 800 by 600 for the picture.
    EXPECT_EQ(Form1->Image1->geometry(), QRect(0, 0, 801, 553));
    EXPECT_EQ(Form1->Image1->Picture().Width(), 800);
    EXPECT_EQ(Form1->Image1->Picture().Height(), 600);
    for (TImage* button : Form1->PictureButtons()) {
        EXPECT_TRUE(button->isHidden());
        EXPECT_EQ(button->Picture().Width(), 100);
        EXPECT_EQ(button->Picture().Height(), 50);
    }
    for (TImage* icon : Form1->Icons()) {
        EXPECT_FALSE(icon->isHidden());
        EXPECT_EQ(icon->Picture().Width(), 32);
    }
    EXPECT_FALSE(Form1->Label1->isHidden());
    EXPECT_TRUE(Form1->Label2->isHidden());
    EXPECT_EQ(Form1->Label1->Caption(), "Label1") << "until the first tick";
}

TEST_F(Desktop, ClockLineTicksEverySecondWithTheWelcome)
{
    ASSERT_TRUE(QTest::qWaitFor([&] { return Form1->Label1->Caption() != "Label1"; }, 3000));
    const QString first = Form1->Label1->Caption();
    EXPECT_TRUE(first.contains(QRegularExpression("^\\d{1,2}:\\d\\d:\\d\\d Bienvenido al Zidador Orvik$")))
        << first.toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Form1->Label1->Caption() != first; }, 3000));

    // A change of regional settings is taken up at the next tick.
    const QLocale before;
    // QLocale::setDefault tells no widget about the change, so the event is sent by hand. The
    // default belongs to the whole process and must be put back; the check in between is an
    // EXPECT, so the line that restores it is reached even after a failure.
    QLocale::setDefault(QLocale("en_US"));
    QEvent changed(QEvent::LocaleChange);
    QApplication::sendEvent(Form1, &changed);
    const QRegularExpression twelveHours("^\\d{1,2}:\\d\\d:\\d\\d [AP]M Bienvenido");
    EXPECT_TRUE(QTest::qWaitFor([&] { return Form1->Label1->Caption().contains(twelveHours); }, 3000))
        << Form1->Label1->Caption().toStdString();
    QLocale::setDefault(before);
}

TEST_F(Desktop, EachElementOpensItsWindowModally)
{
    struct Click {
        TImage* element;
        TForm* shown;
    };
    choose("OcultaroMostrarElemntos1"); // all fourteen shown
    // Some windows are reached both from a button and from an icon: Form4 from Image4 and Image11,
    // Form7 from Image6 and Image12, Form5 from Image7 and Image15. Image5 has a test of its own
    // below.
    const Click clicks[] = {
        {Form1->Image2, Form2},  {Form1->Image3, Form3},   {Form1->Image4, Form4},   {Form1->Image6, Form7},
        {Form1->Image7, Form5},  {Form1->Image9, Form8},   {Form1->Image10, Form10}, {Form1->Image11, Form4},
        {Form1->Image12, Form7}, {Form1->Image14, Form12}, {Form1->Image15, Form5},
    };
    for (const Click& c : clicks) {
        SCOPED_TRACE(c.shown->Caption().toStdString());
        bool seen = false;
        onNextModal([&](QWidget* top) {
            // The expected window is compared with the one that came up. The click returns only
            // after the window has closed, so the locals captured by reference are still alive
            // here.
            seen = top == c.shown;
            c.shown->Close();
        });
        QTest::mouseClick(c.element, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_TRUE(seen);
    }
}

TEST_F(Desktop, ShutdownButtonSetsTheDesktopBlackWhenTheDialogCloses)
{
    choose("OcultaroMostrarElemntos1");
    Form1->setColour(Qt::red);
    // The red set beforehand must still be there while the dialog is open; black comes only after
    // it closes.
    onNextModal([](QWidget*) {
        EXPECT_EQ(Form1->Color(), QColor(Qt::red));
        Form6->Close();
    });
    QTest::mouseClick(Form1->Image5, Qt::LeftButton, {}, QPoint(60, 10));
    EXPECT_EQ(Form1->Color(), clBlack);

    // Where icons lie over it, the icons take the click.
    const QPoint overlap(40, 525); // Image5's lowest rows, under the second icon
    // QTest::mouseClick hands the event to the widget it is given, whatever lies over it. childAt
    // is therefore asked first which element a real click at this point would reach.
    QWidget* top = Form1->childAt(overlap);
    ASSERT_EQ(top, Form1->Image11);
    onNextModal([](QWidget* shown) {
        EXPECT_EQ(shown, Form4);
        Form4->Close();
    });
    QTest::mouseClick(top, Qt::LeftButton, {}, top->mapFrom(Form1, overlap));
}

TEST_F(Desktop, DisplayModesSetTheTwoGroups)
{
    const QStringList buttons = {"Image2", "Image3", "Image4", "Image5",
                                 "Image6", "Image7", "Image8", "Image9"};
    const QStringList icons = {"Image10", "Image11", "Image12", "Image13", "Image14", "Image15"};
    struct Step {
        const char* command;
        QStringList shown;
    };
    // The rows run in sequence from the starting state, icons only. Go by them and not by the
    // command names: OcultarIconos1 brings up the buttons and leaves the icons as they were.
    // OcultaroMostrarElemntos1 shows everything when only icons are up, in the first row, but
    // hides everything when only buttons are, in the last, so it follows the buttons.
    const Step steps[] = {
        {"OcultaroMostrarElemntos1", buttons + icons},
        {"OcultaroMostrarElemntos1", {}},
        {"OcultarIconos1", buttons},
        {"MostrarBotones1", icons},
        {"OcultarIconos1", buttons + icons},
        {"UsarioExperto1", {}},
        {"MostrarIconos1", buttons},
        {"OcultaroMostrarElemntos1", {}},
    };
    for (const Step& s : steps) {
        choose(s.command);
        EXPECT_EQ(shownElements(), s.shown) << s.command;
    }
    EXPECT_FALSE(Form1->Label1->isHidden()) << "display modes leave the clock alone";
}

TEST_F(Desktop, QuickBarModeHidesEverythingAndLeavesItHidden)
{
    // Checked twice: the elements are already gone while Form16 is open, and closing it does not
    // bring them back.
    onNextModal([](QWidget* top) {
        EXPECT_EQ(top, Form16);
        EXPECT_TRUE(shownElements().isEmpty());
        Form16->Close();
    });
    choose("CambiaraModoVelmar1");
    EXPECT_TRUE(shownElements().isEmpty());
}

TEST_F(Desktop, BackgroundFittingSwitches)
{
    EXPECT_FALSE(Form1->Image1->Stretch());
    EXPECT_FALSE(Form1->Image1->Center());
    // Centring is switched on first, so that the last check can show it outliving both changes of
    // the stretching.
    choose("CentrarFondo1");
    choose("PantallaCentrada1");
    EXPECT_TRUE(Form1->Image1->Stretch());
    choose("PantallaOrvikClasica1");
    EXPECT_FALSE(Form1->Image1->Stretch());
    EXPECT_TRUE(Form1->Image1->Center()) << "nothing switches centring off again";
}

TEST_F(Desktop, CancellingTheColourAndFontDialogsTakesTheirOwnValues)
{
    // Red differs from the dialog's own black, so the check can tell a colour taken from the
    // dialog after a cancel from one left untouched.
    Form1->setColour(Qt::red);
    onNextModal([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    choose("CambiarColordeFondo1");
    EXPECT_EQ(Form1->Color(), clBlack) << "the colour dialog starts black";

    onNextModal([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    choose("FormatodeTextodelReloj1");
    EXPECT_EQ(Form1->Label1->font().family(), "MS Sans Serif");
    EXPECT_EQ(Form1->Label1->font().pixelSize(), 11);
    EXPECT_FALSE(Form1->Label1->font().bold());
    EXPECT_EQ(Form1->Label1->FontColour(), clWindowText);
}

TEST_F(Desktop, ClockOnAndOff)
{
    choose("DesactivarReloj1");
    EXPECT_TRUE(Form1->Label1->isHidden());
    choose("ActivarReloj1");
    EXPECT_FALSE(Form1->Label1->isHidden());
}

TEST_F(Desktop, TextViewerFromTheMenuAlwaysOpensEmpty)
{
    // Both kinds of leftover are covered: text set from code before the first opening, and text
    // typed into the editor before the second.
    Form13->Memo1->setLines({"escrito antes"});
    onNextModal([](QWidget* top) {
        EXPECT_EQ(top, Form13);
        EXPECT_EQ(Form13->Memo1->toPlainText(), "");
        QTest::keyClicks(Form13->Memo1->editor(), "tecleado");
        Form13->Close();
    });
    choose("VisordeTexto1");
    onNextModal([](QWidget*) {
        EXPECT_EQ(Form13->Memo1->toPlainText(), "");
        Form13->Close();
    });
    choose("VisordeTexto1");
}

TEST_F(Desktop, DateWindowOpensOnTheTenthOfMay2002AndKeepsTheSelection)
{
    onNextModal([](QWidget* top) {
        EXPECT_EQ(top, Form9);
        QCalendarWidget* calendar = Form9->MonthCalendar1->calendar();
        EXPECT_EQ(calendar->selectedDate(), QDate(2002, 5, 10));
        EXPECT_EQ(calendar->monthShown(), 5);
        EXPECT_EQ(calendar->yearShown(), 2002);
        EXPECT_TRUE(Form9->MonthCalendar1->TodayLine().contains(
            QLocale().toString(QDate::currentDate(), QLocale::ShortFormat)));
        // There is nothing to confirm in this window: the selection moved from 10 to 17 May must
        // survive the closing, and the next opening must not set it back.
        calendar->setSelectedDate(QDate(2002, 5, 17));
        Form9->Close();
    });
    choose("FechaActual1");
    onNextModal([](QWidget*) {
        EXPECT_EQ(Form9->MonthCalendar1->Date(), QDate(2002, 5, 17));
        Form9->Close();
    });
    choose("FechaActual1");
}

TEST_F(Desktop, MenuLevelsShowTheirSettledAccelerators)
{
    // The texts are read while the menu is open and after settle() has run, as it is the
    // accelerators of the shown menu that are being checked. The expected entries each carry a
    // different letter: R, a, o and m.
    Form1->PopupMenu1->popup(QPoint(100, 100));
    settle();
    QStringList top;
    for (QAction* a : Form1->PopupMenu1->actions())
        top << a->text();
    Form1->PopupMenu1->close();
    EXPECT_EQ(top.mid(11, 3), QStringList({"&Reproducir un Video o Musica", "Fech&a Actual", "Rel&oj"}));
    EXPECT_EQ(top.last(), "Ca&mbiar Interface Grafica");
}

TEST_F(Desktop, RightClicksOpenTheRightMenu)
{
    choose("OcultarIconos1"); // buttons and icons shown
    struct RightClick {
        QPoint where;
        QString menu; // empty: none opens
    };
    const RightClick clicks[] = {
        {{400, 300}, "PopupMenu1"}, // uncovered background
        {{60, 100}, "PopupMenu2"},  // first picture button
        {{15, 530}, ""},            // an icon
        {{40, 570}, ""},            // the clock line
        {{400, 580}, ""},           // below the background
    };
    for (const RightClick& c : clicks) {
        SCOPED_TRACE(c.menu.toStdString());
        // childAt gives null where only the form itself lies, so the form is then the target. The
        // event carries the point twice, in the target's own coordinates and in those of the
        // screen.
        QWidget* target = Form1->childAt(c.where) ? Form1->childAt(c.where) : Form1;
        QContextMenuEvent event(QContextMenuEvent::Mouse, target->mapFrom(Form1, c.where),
                                Form1->mapToGlobal(c.where));
        QApplication::sendEvent(target, &event);
        // When no menu opens this stays a null string, which Qt compares as equal to the empty one
        // in the table.
        QString opened;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QMenu*>(w) && w->isVisible()) opened = w->objectName();
        EXPECT_EQ(opened, c.menu);
        // An open menu has to be closed before the next row, or the search there would still find
        // it.
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) menu->close();
    }
}

// The menu key and Shift+F10 ask the focused control, the desktop's hot-key field, for its menu:
// it has none, so the background beneath it opens the desktop menu; the field keeps its key.
TEST_F(Desktop, MenuKeyAndShiftF10OpenTheMenuARightClickThereWould)
{
    Form1->activateWindow();
    Form1->HotKey1->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), Form1->HotKey1);
    const auto openedMenu = [] {
        QString opened;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QMenu*>(w) && w->isVisible()) opened = w->objectName();
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) menu->close();
        return opened;
    };
    const QPoint middle = Form1->HotKey1->rect().center();
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, middle, Form1->HotKey1->mapToGlobal(middle));
    QApplication::sendEvent(Form1->HotKey1, &menuKey);
    EXPECT_EQ(openedMenu(), "PopupMenu1");

    // Shift does not count as a real modifier for this field, so if it took Shift+F10 as a
    // combination it would be emptied. The last check shows that it still holds its A.
    QTest::keyClick(Form1->HotKey1, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(openedMenu(), "PopupMenu1");
    EXPECT_EQ(Form1->HotKey1->HotKey(), QKeyCombination(Qt::Key_A));
}

TEST_F(Desktop, PictureCommandsLoadTheDialogsFileEvenAfterACancel)
{
    ASSERT_TRUE(QDir().mkpath(orvikHome() + "/drives/c/fotos"));
    QImage blue(20, 10, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    ASSERT_TRUE(blue.save(orvikHome() + "/drives/c/fotos/azul.bmp"));
    // Opening the file for writing is enough to create it empty; it is refused for its extension,
    // so it needs no contents.
    QFile(orvikHome() + "/drives/c/fotos/nube.gif").open(QIODevice::WriteOnly);
    // C:\fotos stands for drives/c/fotos under the home directory, where the two files were just
    // made.
    DriveMap::instance().setCurrentDirectory("C:\\fotos");

    // An empty name answers the dialog with a cancel. The command loads whatever name the dialog
    // holds even then: none at first, so the button keeps its picture 100 wide, and azul.bmp, 20
    // wide, after the choice below.
    answerPictureDialog({});
    choose("CargarImagen1");
    EXPECT_EQ(Form1->Image2->Picture().Width(), 100) << "a cancel before any choice loads nothing";

    answerPictureDialog("azul.bmp");
    choose("CambiarImagendelBoton1");
    EXPECT_EQ(Form1->Image3->Picture().Width(), 20);
    answerPictureDialog({});
    choose("CambiarImagendelboton2");
    EXPECT_EQ(Form1->Image4->Picture().Width(), 20) << "a cancel loads the name last chosen";
    EXPECT_EQ(Form1->Image4->geometry(), QRect(32, 200, 105, 49)) << "the control keeps its place and size";

    // The second argument deals with the error box that follows the choice of the file.
    answerPictureDialog("nube.gif", [](QWidget*) {
        EXPECT_EQ(errorBoxOnTop().text, "Unknown picture file extension (.gif)");
        acceptErrorBox();
    });
    choose("CambiarFondo1");
    EXPECT_EQ(Form1->Image1->Picture().Width(), 800) << "a failed load keeps the picture on show";
}

TEST_F(Desktop, WindowsEntryEndsTheShell)
{
    choose("Windows1");
    // Ending is seen as a flag on the application object, so the test process itself carries on.
    EXPECT_TRUE(Application->Terminated());
}

} // namespace
