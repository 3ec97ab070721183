// The quick bar in the real window set: its icons and what each click opens, the desktop's own menu
// on it while the desktop lies disabled beneath, and the windows it leaves open behind the desktop.
#include "platform/controls/image.h"
#include "platform/controls/popup_menu.h"
#include "platform/system/drives.h"
#include "shell/window_references.h"
#include "tests/gui/application_test.h"
#include "tests/gui/modal_helper.h"
#include "tests/gui/window_set_start.h"
#include "tests/qt_print.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QTest>

namespace {

class QuickBar : public ApplicationTest {
protected:
    void SetUp() override
    {
        ApplicationTest::SetUp();
        startWindowSet();
    }
    void TearDown() override
    {
        for (TForm* form : Application->Forms())
            if (form != Form1) form->hide();
        ApplicationTest::TearDown();
    }

    // Opens the bar as the desktop menu's entry does, runs `inside` in it, and closes it.
    static void whileOpen(const std::function<void()>& inside)
    {
        onNextModal([inside](QWidget* top) {
            EXPECT_EQ(top, Form16);
            inside();
            Form16->Close();
        });
        Form1->PopupMenu1->findChild<QAction*>("CambiaraModoVelmar1")->trigger();
    }

    static void click(TImage* icon) { QTest::mouseClick(icon, Qt::LeftButton, {}, QPoint(16, 16)); }

    static QMenu* openMenu()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* menu = qobject_cast<QMenu*>(w); menu && menu->isVisible()) return menu;
        return nullptr;
    }
};

TEST_F(QuickBar, NineIconsInARowTheFirstAndFourthCutOffBelow)
{
    const QList<TImage*> icons = {Form16->Image1, Form16->Image2, Form16->Image3,
                                  Form16->Image4, Form16->Image5, Form16->Image6,
                                  Form16->Image7, Form16->Image8, Form16->Image9};
    const QList<QRect> places = {{0, 0, 33, 41},   {32, 0, 33, 33},  {64, 0, 33, 33},
                                 {96, 0, 33, 41},  {136, 0, 33, 33}, {176, 0, 33, 33},
                                 {216, 0, 41, 33}, {264, 0, 33, 33}, {304, 0, 33, 33}};
    for (int i = 0; i < icons.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(icons[i]->geometry(), places[i]);
        EXPECT_EQ(icons[i]->Picture().Width(), 32);
        EXPECT_EQ(icons[i]->Picture().Height(), 32);
        EXPECT_EQ(icons[i]->cursor().shape(), Qt::ArrowCursor);
    }
    EXPECT_EQ(Form16->size(), QSize(338, 33));
    EXPECT_EQ(Form16->Caption(), "Welcome to Orvik");
}

// Each click, made while the bar is up: the modeless windows show beside it, usable, and stay open
// (behind the desktop) once it has closed; the shutdown dialog is modal over the bar. (The text
// console program runs in a terminal: the end-to-end tests start it.)
TEST_F(QuickBar, EachIconOpensItsWindowAndTheModelessOnesOutliveTheBar)
{
    const struct {
        TImage* TForm16::*icon;
        TForm* shown; // nullptr: no window of the shell
    } clicks[] = {
        {&TForm16::Image1, Form10}, {&TForm16::Image3, Form7},  {&TForm16::Image6, Form5},
        {&TForm16::Image7, Form8},  {&TForm16::Image8, Form12}, {&TForm16::Image9, Form15},
    };
    whileOpen([&] {
        EXPECT_FALSE(Form1->isEnabled());
        for (const auto& c : clicks) {
            SCOPED_TRACE(c.shown->Caption().toStdString());
            click(Form16->*c.icon);
            EXPECT_TRUE(c.shown->isVisible());
            EXPECT_TRUE(c.shown->isEnabled());
            EXPECT_FALSE(c.shown->isModalShowing());
        }
        click(Form16->Image3); // shown already: only brought to the front
        EXPECT_TRUE(Form7->isVisible());

        onNextModal([](QWidget* top) {
            EXPECT_EQ(top, Form6);
            Form6->Close();
        });
        click(Form16->Image2);
        EXPECT_FALSE(Form6->isVisible());
    });
    EXPECT_TRUE(Form1->isEnabled());
    for (const auto& c : clicks)
        EXPECT_TRUE(c.shown->isVisible()) << c.shown->Caption().toStdString() << " closed with the bar";
}

TEST_F(QuickBar, BackgroundIconLoadsTheDialogsNameEvenAfterACancel)
{
    ASSERT_TRUE(QDir().mkpath(orvikHome() + "/drives/c/fotos"));
    QImage blue(20, 10, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    ASSERT_TRUE(blue.save(orvikHome() + "/drives/c/fotos/azul.bmp"));
    DriveMap::instance().setCurrentDirectory("C:\\fotos");
    whileOpen([] {
        answerPictureDialog({});
        click(Form16->Image5);
        EXPECT_EQ(Form1->Image1->Picture().Width(), 800) << "a cancel before any choice loads nothing";
        answerPictureDialog("azul.bmp");
        click(Form16->Image5);
        EXPECT_EQ(Form1->Image1->Picture().Width(), 20);
        Form1->Image1->LoadBuiltInPicture(":/art/desktop/background.bmp");
        answerPictureDialog({});
        click(Form16->Image5);
        EXPECT_EQ(Form1->Image1->Picture().Width(), 20) << "a cancel loads the last choice again";
    });
}

// A right click anywhere on the bar, an icon included, opens the desktop's own menu, whose entries
// work from there though the desktop is disabled.
TEST_F(QuickBar, RightClickOpensTheDesktopMenuWhichWorksFromThere)
{
    whileOpen([] {
        for (QWidget* target : {static_cast<QWidget*>(Form16->Image4), static_cast<QWidget*>(Form16)}) {
            const QPoint at = target == Form16 ? QPoint(130, 20) : QPoint(5, 5);
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
            QApplication::sendEvent(target, &event);
            settle();
            EXPECT_EQ(openMenu(), Form1->PopupMenu1);
            if (QMenu* menu = openMenu()) menu->close();
        }
        QAction* showAll = Form1->PopupMenu1->findChild<QAction*>("OcultarIconos1");
        Form1->PopupMenu1->popup(Form16->mapToGlobal(QPoint(10, 10)));
        settle();
        ASSERT_TRUE(Form1->PopupMenu1->isEnabled());
        ASSERT_TRUE(showAll->isEnabled());
        Form1->PopupMenu1->close();
        showAll->trigger();
        EXPECT_FALSE(Form1->Image2->isHidden());

        // The entry that opens the bar finds it showing.
        const QStringList boxes = errorBoxesDuring(
            [] { Form1->PopupMenu1->findChild<QAction*>("CambiaraModoVelmar1")->trigger(); });
        EXPECT_EQ(boxes, QStringList{"Cannot make a visible window modal."});
        EXPECT_TRUE(Form1->Image2->isHidden()) << "the entry hid the elements first";
        EXPECT_TRUE(Form16->isVisible());
    });
}

} // namespace
