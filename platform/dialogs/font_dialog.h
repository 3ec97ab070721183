#pragma once

#include <QColor>
#include <QFont>

// The font dialog: holds a font and its text colour, which each run starts from and a confirmed
// run replaces. Fonts come back sized in pixels, as the shell designs them.
class FontDialog {
public:
    FontDialog(QFont font, QColor colour) : font_(std::move(font)), colour_(colour) {}

    // Runs the dialog modally; true when the user confirmed a font and colour. Never throws: a
    // failure is shown in the error box and counts as cancelled.
    bool Execute() noexcept;
    QFont Font() const { return font_; }
    QColor FontColour() const { return colour_; }

private:
    QFont font_;
    QColor colour_;
};
