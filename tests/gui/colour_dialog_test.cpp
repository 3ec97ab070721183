// The colour dialog starts from its own colour; confirming takes the choice, cancelling keeps it.
#include "platform/dialogs/colour_dialog.h"
#include "tests/gui/application_test.h"
#include "tests/gui/modal_helper.h"

#include <QColorDialog>
#include <gtest/gtest.h>

namespace {

using ColourDialogTest = ApplicationTest;

TEST_F(ColourDialogTest, StartsFromItsColourAndKeepsItUnlessConfirmed)
{
    const QColor maroon(128, 0, 0);
    const QColor teal(0, 128, 128);
    const struct {
        bool confirm;
        QColor after;
    } cases[] = {{false, maroon}, {true, teal}};
    for (const auto& c : cases) {
        ColourDialog colours(maroon);
        onNextModal([&](QWidget* top) {
            auto* dialog = qobject_cast<QColorDialog*>(top);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->currentColor(), maroon);
            dialog->setCurrentColor(teal);
            c.confirm ? dialog->accept() : dialog->reject();
        });
        EXPECT_EQ(colours.Execute(), c.confirm);
        EXPECT_EQ(colours.Color(), c.after) << "confirm " << c.confirm;
    }
}

} // namespace
