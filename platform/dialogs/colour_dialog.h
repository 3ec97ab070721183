#pragma once

#include <QColor>
#include <QList>

// The colour dialog: holds a colour and its own custom colours, which each run starts from and a
// confirmed run replaces.
class ColourDialog {
public:
    explicit ColourDialog(QColor colour) : colour_(colour) {}

    // Runs the dialog modally; true when the user confirmed a colour. Never throws: a failure is
    // shown in the error box and counts as cancelled.
    bool Execute() noexcept;
    QColor Color() const { return colour_; }

private:
    QColor colour_;
    QList<QColor> customColours_; // empty until a run is confirmed: the platform's unset ones
};
