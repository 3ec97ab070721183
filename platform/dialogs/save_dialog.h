#pragma once

#include <QString>

// The dialog that names a file to save to, listing every file. An existing file is chosen without
// a question, and a typed name is taken as it is, with no extension added. Each owner keeps its
// own, with its own file name.
class SaveDialog {
public:
    // Runs the dialog modally, opening on the file last confirmed in it; true when the user
    // confirmed a file, whose Windows path FileName() then gives. A cancelled run keeps the
    // previous name. Never throws: a failure is shown in the error box and counts as cancelled.
    bool Execute() noexcept;
    // The file last confirmed; empty until then.
    QString FileName() const { return fileName_; }

private:
    QString fileName_;
};
