// The real window set: creation order, designs, and what is on screen once the loop runs.
#include "platform/graphics/colour.h"
#include "shell/window_references.h"
#include "shell/window_set.h"
#include "tests/gui/application_test.h"
#include "tests/gui/modal_helper.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Builds the window set anew before each test and reads it through the global form pointers and
// Application->Forms(). One test compares the untouched set with a table; another enters the event
// loop, which a polling timer ends once the desktop has focus or the wait runs out. The other two
// drive windows directly, either by showing the desktop and letting events settle, or by queuing a
// handler that acts while a dialog is modal.
class WindowSet : public ApplicationTest {
protected:
    void SetUp() override
    {
        ApplicationTest::SetUp();
        CreateWindowSet();
    }
};

TEST_F(WindowSet, SixteenWindowsInOrderWithTheirDesigns)
{
    struct Design {
        TForm* reference;
        const char* caption;
        BorderStyle border;
        // Compared with size(), which leaves out the window frame.
        QSize client;
        // An invalid colour means the form must not fill its own background; the palette check is
        // then skipped.
        QColor colour;
    };
    // Row order is the expected creation order, as row i is compared with Forms()[i]. The table is
    // local because it copies the form pointers, which must already be set by SetUp.
    const Design designs[] = {
        // clang-format off
        {Form1, "Orvik System", BorderStyle::None, {510, 477}, clBlack},
        {Form2, "CdRom", BorderStyle::None, {401, 292}, clBlack},
        {Form3, "Form3", BorderStyle::None, {296, 251}, clBlack},
        {Form4, "Orvik - Home", BorderStyle::None, {368, 346}, clBlack},
        {Form5, "Consola de la terminal Grafica", BorderStyle::Dialog, {308, 124}, clBlack},
        {Form6, "Orvik [Apagando Zidador]", BorderStyle::Dialog, {305, 120}, clBlack},
        {Form7, "OrvWrite", BorderStyle::None, {497, 426}, clBlack},
        {Form8, "multimedia", BorderStyle::None, {254, 129}, clBlack},
        {Form9, "Fecha del Zidador", BorderStyle::Dialog, {197, 152}, clBtnFace},
        {Form10, "Explorador de Disco", BorderStyle::Dialog, {666, 289}, clBlack},
        {Form11, "Orvik Pelto", BorderStyle::Dialog, {180, 37}, clNone},
        {Form12, "Visor de Imagenes - Orvik", BorderStyle::Dialog, {634, 500}, clBlack},
        {Form13, "Visor de Texto - Orvik", BorderStyle::Dialog, {508, 331}, clBtnFace},
        {Form14, "Program Center", BorderStyle::Dialog, {380, 313}, clBtnFace},
        {Form15, "Orvik - Abrir Con...", BorderStyle::Sizeable, {263, 223}, clBtnFace},
        {Form16, "Welcome to Orvik", BorderStyle::ToolWindow, {338, 33}, clBtnFace},
    }; // clang-format on
    // Fatal on a mismatch, since the loop below indexes Forms() up to 15.
    ASSERT_EQ(Application->Forms().size(), 16);
    EXPECT_EQ(Application->MainForm(), Form1);
    for (int i = 0; i < 16; ++i) {
        const TForm* form = Application->Forms()[i];
        const Design& d = designs[i];
        SCOPED_TRACE(d.caption);
        EXPECT_EQ(form, d.reference) << "created in order, each global reference set";
        EXPECT_EQ(form->Caption(), d.caption);
        EXPECT_EQ(form->borderStyle(), d.border);
        EXPECT_EQ(form->size(), d.client);
        EXPECT_EQ(form->autoFillBackground(), d.colour.isValid());
        if (d.colour.isValid()) {
            EXPECT_EQ(form->palette().color(QPalette::Window), d.colour);
        }
        EXPECT_EQ(form->font().pixelSize(), 11);
        EXPECT_FALSE(form->isVisible()) << "nothing is visible before the loop starts";
    }
    EXPECT_EQ(Form9->pos(), QPoint(488, 151));
}

TEST_F(WindowSet, OnlyTheDesktopIsUpOnceTheLoopRunsAndTerminatingEndsIt)
{
    // Queued now but run inside Run(), so it sees the desktop shown without this test calling
    // Show().
    QTimer::singleShot(0, [] {
        for (TForm* form : Application->Forms())
            EXPECT_EQ(form->isVisible(), form == Form1) << form->Caption().toStdString();
        EXPECT_EQ(Form1->geometry(), Form1->screen()->geometry());
        EXPECT_TRUE(Form1->windowFlags() & Qt::FramelessWindowHint);
    });
    // The desktop is activated once it has been drawn, and on top from then on.
    auto* activation = new QTimer(qApp);
    QElapsedTimer waited;
    waited.start();
    QObject::connect(activation, &QTimer::timeout, [&] {
        // Polls every 5 ms until the desktop has focus. From 2000 ms on it falls through
        // regardless, so a missing activation fails the expectations below and still terminates
        // the loop.
        if (Application->FocusedForm() != Form1 && waited.elapsed() < 2000) return;
        EXPECT_EQ(Application->FocusedForm(), Form1);
        EXPECT_TRUE(Form1->windowFlags() & Qt::WindowStaysOnTopHint);
        // Deferred because the timer is still emitting the signal that runs this handler.
        activation->deleteLater();
        Application->Terminate();
    });
    activation->start(5);
    EXPECT_EQ(Application->Run(), 0);
}

TEST_F(WindowSet, TheDesktopMinimisedLeavesTheTopAndMaximisedTakesItBack)
{
    Form1->Show();
    settle();
    // Without the flag set beforehand, finding it gone after Minimize() would prove nothing.
    ASSERT_TRUE(Form1->windowFlags() & Qt::WindowStaysOnTopHint);
    // The second round starts from the state Maximize() left, so a switch that works only once is
    // caught.
    for (int round = 0; round < 2; ++round) {
        Form1->Minimize();
        EXPECT_TRUE(Form1->isMinimized());
        EXPECT_FALSE(Form1->windowFlags() & Qt::WindowStaysOnTopHint);
        Form1->Maximize();
        EXPECT_FALSE(Form1->isMinimized());
        EXPECT_TRUE(Form1->isFullScreen());
        EXPECT_TRUE(Form1->windowFlags() & Qt::WindowStaysOnTopHint);
    }
}

TEST_F(WindowSet, DialogsCentredOverTheDesktopAtTheirFirstShowingOnly)
{
    Form1->Show();
    const QRect screen = Form1->screen()->geometry();
    // Queued before ShowModal(), which does not return until the handler closes the dialog.
    onNextModal([&](QWidget* top) {
        // The frame is not known before the first showing, so the centring is good to its width.
        const QPoint off = top->frameGeometry().center() - screen.center();
        // The two axes are summed: an offset of (3, -3) gives 6 and passes, (4, 3) gives 7 and
        // fails.
        EXPECT_LE(off.manhattanLength(), 6) << off.x() << "," << off.y();
        // Moved well off centre so that the second showing can tell a kept position from a new
        // centring.
        top->move(10, 20);
        static_cast<TForm*>(top)->Close();
    });
    Form10->ShowModal();
    onNextModal([&](QWidget* top) {
        EXPECT_EQ(top->pos(), QPoint(10, 20));
        static_cast<TForm*>(top)->Close();
    });
    Form10->ShowModal();
}

} // namespace
