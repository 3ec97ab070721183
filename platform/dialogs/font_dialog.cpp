#include "platform/dialogs/font_dialog.h"

#include "platform/app/guard.h"
#include "platform/dialogs/colour_dialog.h"
#include "platform/dialogs/modal_run.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

void showColour(QPushButton* button, QLineEdit* sample, const QColor& colour)
{
    QPixmap swatch(button->iconSize() * 2);
    swatch.fill(colour);
    button->setIcon(swatch);
    if (!sample) return;
    QPalette palette = sample->palette();
    palette.setColor(QPalette::Text, colour);
    sample->setPalette(palette);
}

// Qt's font dialog has no colour: a "Color:" button joins its effects box (the group holding
// the check boxes) and picks one with the colour dialog; the sample shows it.
void addColourChoice(QFontDialog& dialog, QColor& colour)
{
    QBoxLayout* effects = nullptr;
    for (QGroupBox* box : dialog.findChildren<QGroupBox*>()) {
        if (box->findChild<QCheckBox*>()) {
            effects = qobject_cast<QBoxLayout*>(box->layout());
            break;
        }
    }
    if (!effects) return;

    auto* label = new QLabel(QStringLiteral("Color:"));
    auto* button = new QPushButton;
    button->setObjectName(QStringLiteral("fontColourButton"));
    label->setBuddy(button);
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(button, 1);
    effects->addLayout(row);

    auto* sample = dialog.findChild<QLineEdit*>(QStringLiteral("qt_fontDialog_sampleEdit"));
    showColour(button, sample, colour);
    QObject::connect(button, &QPushButton::clicked, &dialog, [button, sample, &colour] {
        ColourDialog choice(colour);
        if (!choice.Execute()) return;
        colour = choice.Color();
        showColour(button, sample, colour);
    });
}

// The dialog starts from the face the shell really draws: a family that is not installed, or a
// style the family names otherwise, would show up there as some other face.
QFont drawnFace(const QFont& font)
{
    const QFontInfo drawn(font);
    QFont face = font;
    face.setFamily(drawn.family());
    face.setStyleName(drawn.styleName());
    return face;
}

int inPixels(qreal points, qreal dpi)
{
    return qRound(points * dpi / 72);
}

} // namespace

bool FontDialog::Execute() noexcept
{
    bool confirmed = false;
    guarded([&] {
        QColor colour = colour_;
        QFontDialog dialog;
        dialog.setOption(QFontDialog::DontUseNativeDialog);
        dialog.setCurrentFont(drawnFace(font_));
        const int shownPoints = dialog.currentFont().pointSize();
        addColourChoice(dialog, colour);
        confirmed = execModal(dialog);
        if (!confirmed) return;

        // The dialog offers whole points; a size left as it was shown keeps the designed pixel
        // height, which whole points cannot always give back.
        const qreal dpi = dialog.logicalDpiY();
        const int designedPixels =
            font_.pixelSize() > 0 ? font_.pixelSize() : inPixels(font_.pointSizeF(), dpi);
        QFont chosen = dialog.selectedFont();
        chosen.setPixelSize(chosen.pointSize() == shownPoints ? designedPixels
                                                              : inPixels(chosen.pointSizeF(), dpi));
        // Owners set bold and italic by flags, which a style name would override.
        chosen.setStyleName({});
        font_ = chosen;
        colour_ = colour;
    });
    return confirmed;
}
