#pragma once

#include <QString>

// The dialog that picks a file to open, listing every file. Each owner keeps its own, with its
// own file name.
class OpenDialog {
public:
    // Runs the dialog modally, opening on the file last confirmed in it; true when the user
    // confirmed a file, whose Windows path FileName() then gives. The file need not exist: a typed
    // name of a missing one is confirmed too, for the load to fail on. A cancelled run keeps the
    // previous name. Never throws: a failure is shown in the error box and counts as cancelled.
    bool Execute() noexcept;
    // The file last confirmed; empty until then.
    QString FileName() const { return fileName_; }

private:
    QString fileName_;
};
