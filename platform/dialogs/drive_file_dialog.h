#pragma once

#include <QFileDialog>
#include <functional>
#include <optional>

// The file dialog every dialog of the shell that picks a file is built on: the platform's
// non-native dialog presenting the drives (see presentDrives), opening on the file last confirmed
// in it, taking typed Windows paths ("C:\fotos\playa.bmp", "c:/FOTOS/PLAYA.BMP", "ARCHIV~1",
// "viejas\foto.jpg" in the folder shown), also in double quotes (see typedName), and giving back
// the chosen file's Windows path. It does not insist that a typed file exists: what a missing name
// stands for is given back, for the caller's load to fail on or its save to create.
class DriveFileDialog : public QFileDialog {
public:
    // `lastConfirmed` is the Windows path last confirmed in this dialog, or empty.
    explicit DriveFileDialog(QString lastConfirmed);

    // Runs the dialog modally over the shell: the confirmed file's Windows path, or nothing when
    // the dialog was cancelled.
    std::optional<QString> choose();

protected:
    // A typed folder is entered and several typed names are refused; any other typed name is
    // confirmed.
    void accept() override;
    // It opens wide enough for what it shows to read whole.
    void showEvent(QShowEvent* event) override;

private:
    // Puts a name in the name field, selecting the file of that name in the folder shown.
    void preset(const QString& name);

    QString lastConfirmed_;
    std::optional<QString> typedFile_; // the Windows path the name field named
};

// Runs a DriveFileDialog opening on `fileName`, the file last confirmed in it, after `setUp` has
// made it the dialog wanted; a confirmation makes `fileName` the chosen file's Windows path, a
// cancel keeps it. True when the user confirmed. Never throws: a failure is shown in the error
// box and counts as cancelled.
bool confirmFileName(QString& fileName, const std::function<void(DriveFileDialog&)>& setUp) noexcept;
