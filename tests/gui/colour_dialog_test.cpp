// The colour dialog starts from its own colour and custom colours; confirming takes the choice,
// cancelling keeps them.
#include "platform/dialogs/colour_dialog.h"
#include "platform/graphics/colour.h"
#include "tests/gui/application_test.h"
#include "tests/gui/modal_helper.h"

#include <QColorDialog>
#include <gtest/gtest.h>

namespace {

using ColourDialogTest = ApplicationTest;

// Each test queues its answer with onNextModal before calling Execute, because Execute does not
// return until the dialog has been accepted or rejected. The handler checks what the dialog came
// up with, changes it, then confirms or cancels. The first test uses a new object for each case;
// the second takes two objects through one sequence of runs.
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

TEST_F(ColourDialogTest, EachDialogOffersAgainTheCustomColoursOfItsLastConfirmedRun)
{
    const QColor olive(128, 128, 0);
    ColourDialog editors(clBlack);
    ColourDialog desktops(clBlack);
    // The order matters, as both objects carry state from run to run. Run 0 sets olive but
    // cancels, so run 1 is offered white again and confirms olive. Run 2 belongs to the other
    // object and gets white; runs 3 and 4 get olive back although run 2 left grey.
    const struct {
        ColourDialog* dialog;
        bool confirm;
        QColor offered; // the first custom colour when the dialog comes up
    } runs[] = {
        {&editors, false, Qt::white}, {&editors, true, Qt::white}, {&desktops, true, Qt::white},
        {&editors, false, olive},     {&editors, true, olive},
    };
    int run = 0;
    for (const auto& r : runs) {
        SCOPED_TRACE(run++);
        onNextModal([&](QWidget* top) {
            // Qt holds the custom colours for the whole process, so this static read shows what
            // was put there for this run.
            EXPECT_EQ(QColorDialog::customColor(0), r.offered);
            QColorDialog::setCustomColor(0, r.dialog == &editors ? olive : Qt::gray);
            r.confirm ? qobject_cast<QColorDialog*>(top)->accept()
                      : qobject_cast<QColorDialog*>(top)->reject();
        });
        r.dialog->Execute();
    }
}

} // namespace
