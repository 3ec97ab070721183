// Controls whose rules no window test reaches on its own.
#include "platform/controls/hot_key.h"
#include "platform/controls/memo.h"
#include "tests/gui/application_test.h"
#include "tests/qt_print.h"

#include <QApplication>
#include <QTest>

using Controls = ApplicationTest;

TEST_F(Controls, HotKeyFieldTakesOnlyCombinationsWithARealModifier)
{
    QWidget window;
    THotKey field(&window, {0, 0, 0, 19}, QKeyCombination(Qt::Key_A));
    EXPECT_EQ(field.HotKey(), QKeyCombination(Qt::Key_A)) << "as designed";
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QKeyCombination held;
    } presses[] = {
        {Qt::Key_B, Qt::ControlModifier, QKeyCombination(Qt::ControlModifier, Qt::Key_B)},
        {Qt::Key_Control, Qt::ControlModifier,
         QKeyCombination(Qt::ControlModifier, Qt::Key_B)}, // modifier alone
        {Qt::Key_C, Qt::NoModifier, QKeyCombination()},
        {Qt::Key_D, Qt::AltModifier | Qt::ShiftModifier,
         QKeyCombination(Qt::AltModifier | Qt::ShiftModifier, Qt::Key_D)},
        {Qt::Key_E, Qt::ShiftModifier, QKeyCombination()}, // Shift alone is no modifier here
    };
    for (const auto& p : presses) {
        QTest::keyClick(&field, p.key, p.modifiers);
        EXPECT_EQ(field.HotKey(), p.held) << p.key;
    }
}

TEST_F(Controls, MemoGivenTextLookAndFocusWhileHiddenShowsThemAllAtItsFirstShowing)
{
    QWidget window;
    window.resize(300, 200);
    TMemo memo(&window, {0, 0, 300, 200}, {"primera"});
    memo.setLines({"una", "dos"});
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(16);
    memo.setLook(Qt::black, font, Qt::green);
    memo.setFocus();
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    QPlainTextEdit* view = memo.editor();
    EXPECT_EQ(view->toPlainText(), "una\ndos");
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->geometry(), memo.rect());
    EXPECT_EQ(view->font().pixelSize(), 16);
    EXPECT_EQ(view->palette().color(QPalette::Base), QColor(Qt::black));
    EXPECT_EQ(view->palette().color(QPalette::Text), QColor(Qt::green));
    EXPECT_EQ(QApplication::focusWidget(), view);
    QTest::keyClicks(QApplication::focusWidget(), " tres");
    EXPECT_EQ(memo.toPlainText(), " tresuna\ndos") << "typed where the cursor starts";
    memo.Clear();
    EXPECT_EQ(memo.toPlainText(), "");
}
