// The font dialog: it starts from the face its font is drawn in, hands fonts back in pixels, takes effects
// and a colour from its "Color:" control, and a cancelled run keeps what it had.
#include "platform/dialogs/font_dialog.h"
#include "tests/gui/application_test.h"
#include "tests/gui/modal_helper.h"
#include "tests/qt_print.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Sets the size in pixels and not in points, so the wanted height does not depend on the screen's
// resolution.
QFont designFont(const QString& family, int pixels, bool bold = false, bool italic = false)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QFontDialog* fontDialog(QWidget* top)
{
    auto* dialog = qobject_cast<QFontDialog*>(top);
    EXPECT_NE(dialog, nullptr) << "the modal window is no font dialog";
    return dialog;
}

// Finds the box by its full label, mnemonic mark included.
QCheckBox* effect(QFontDialog* dialog, const QString& text)
{
    for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
        if (box->text() == text) return box;
    ADD_FAILURE() << "no effect " << text.toStdString();
    return nullptr;
}

using FontDialogTest = ApplicationTest;

TEST_F(FontDialogTest, AFontLeftAsItWasKeepsItsDesignedPixelHeight)
{
    // Sizes that are no whole number of points: at 96 dots an inch 10 pixels are 7.5 points, and
    // rounding to 7 or 8 would bring back 9 or 11 pixels.
    const QFont designs[] = {
        designFont("MS Sans Serif", 11),
        designFont("Souvenir Lt BT", 19, true, true),
        designFont("DejaVu Sans", 10),
    };
    for (const QFont& design : designs) {
        FontDialog fonts(design, Qt::black);
        // Accepts without touching a control, so any difference afterwards comes from the dialog's
        // own handling of the font.
        onNextModal([&](QWidget* top) {
            QFontDialog* dialog = fontDialog(top);
            EXPECT_EQ(dialog->currentFont().bold(), design.bold());
            EXPECT_EQ(dialog->currentFont().italic(), design.italic());
            dialog->accept();
        });
        EXPECT_TRUE(fonts.Execute());
        const QString name = design.family();
        // A design's family may not be installed, in which case Qt draws another. The confirmed
        // font names the face really drawn, not the one asked for.
        EXPECT_EQ(fonts.Font().family(), QFontInfo(design).family())
            << "the face drawn for " << name.toStdString();
        EXPECT_EQ(fonts.Font().pixelSize(), design.pixelSize()) << name.toStdString();
        EXPECT_EQ(fonts.Font().bold(), design.bold()) << name.toStdString();
        EXPECT_EQ(fonts.Font().italic(), design.italic()) << name.toStdString();
        EXPECT_EQ(fonts.FontColour(), QColor(Qt::black));
    }
}

// In the dialog: 12-point DejaVu Sans, struck out and underlined, in red through the "Color:" button.
void chooseMarkedRedDejaVu12(QFontDialog* dialog)
{
    // Comes before the two clicks because it sets the effect boxes from the font given. This one
    // has no effects, so each click turns its box on.
    dialog->setCurrentFont(QFont("DejaVu Sans", 12));
    // The label is looked up through Qt's own translation, so it matches the dialog in any
    // language.
    effect(dialog, QFontDialog::tr("Stri&keout"))->click();
    effect(dialog, QFontDialog::tr("&Underline"))->click();
    auto* colourButton = dialog->findChild<QPushButton*>("fontColourButton");
    ASSERT_NE(colourButton, nullptr);
    // Without this flag the checks in the handler would be skipped unnoticed if no colour dialog
    // opened.
    bool colourShown = false;
    // A second modal on top of the font dialog, whose own handler is still running; it has to be
    // set up before the click that opens it.
    onNextModal([&](QWidget* top) {
        colourShown = true;
        auto* colours = qobject_cast<QColorDialog*>(top);
        ASSERT_NE(colours, nullptr);
        EXPECT_EQ(colours->currentColor(), QColor(Qt::black)) << "it starts from the font's colour";
        colours->setCurrentColor(Qt::red);
        colours->accept();
    });
    QTest::mouseClick(colourButton, Qt::LeftButton);
    EXPECT_TRUE(colourShown);
    // An object name from inside Qt's font dialog, hence the check for null.
    auto* sample = dialog->findChild<QLineEdit*>("qt_fontDialog_sampleEdit");
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->palette().color(QPalette::Text), QColor(Qt::red)) << "the sample shows the colour";
}

TEST_F(FontDialogTest, ConfirmingTakesTheChoiceAndCancellingKeepsFontAndColour)
{
    const QFont design = designFont("MS Sans Serif", 11);
    // The cancelled row expects the family exactly as designed, even where another face is drawn
    // for it, because nothing is taken back from the dialog.
    const struct {
        bool confirm;
        QString family;
        int pixels;
        bool effects;
        QColor colour;
    } cases[] = {
        {false, "MS Sans Serif", 11, false, Qt::black},
        {true, "DejaVu Sans", 16, true, Qt::red}, // 12 points at 96 dots an inch
    };
    for (const auto& c : cases) {
        // A new dialog object for each case, so the first run can't lend its font or colour to the
        // second.
        FontDialog fonts(design, Qt::black);
        onNextModal([&](QWidget* top) {
            QFontDialog* dialog = fontDialog(top);
            chooseMarkedRedDejaVu12(dialog);
            // Both cases make the same choices and differ only in how they end. An ASSERT that
            // fails in the helper leaves only the helper, so the dialog is still closed here and
            // Execute returns.
            c.confirm ? dialog->accept() : dialog->reject();
        });
        EXPECT_EQ(fonts.Execute(), c.confirm);
        EXPECT_EQ(fonts.Font().family(), c.family) << "confirm " << c.confirm;
        EXPECT_EQ(fonts.Font().pixelSize(), c.pixels) << "confirm " << c.confirm;
        EXPECT_EQ(fonts.Font().underline(), c.effects) << "confirm " << c.confirm;
        EXPECT_EQ(fonts.Font().strikeOut(), c.effects) << "confirm " << c.confirm;
        EXPECT_EQ(fonts.FontColour(), c.colour) << "confirm " << c.confirm;
    }
}

} // namespace
