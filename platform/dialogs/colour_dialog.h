#pragma once

#include <QColor>

// The colour dialog: holds a colour, which each run starts from and a confirmed run replaces.
class ColourDialog {
public:
    explicit ColourDialog(QColor colour) : colour_(colour) {}

    // Runs the dialog modally; true when the user confirmed a colour. Never throws: a failure is
    // shown in the error box and counts as cancelled.
    bool Execute() noexcept;
    QColor Color() const { return colour_; }

private:
    QColor colour_;
};
