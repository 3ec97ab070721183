// Controls whose rules no window test reaches on its own.
#include "platform/controls/hot_key.h"
#include "tests/gui/application_test.h"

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
