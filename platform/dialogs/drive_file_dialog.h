#pragma once

#include <QFileDialog>
#include <optional>

// The file dialog every dialog of the shell that picks a file is built on: the platform's
// non-native dialog presenting the drives (see presentDrives), opening on the file last confirmed
// in it, taking typed Windows paths ("C:\fotos\playa.bmp", "c:/FOTOS/PLAYA.BMP", "ARCHIV~1",
// "viejas\foto.jpg" in the folder shown) and giving back the chosen file's Windows path.
class DriveFileDialog : public QFileDialog {
public:
    // `lastConfirmed` is the Windows path last confirmed in this dialog, or empty. With
    // ExistingFile a typed name that names no file is refused; with AnyFile a new name is taken
    // in the folder shown, as Qt takes it.
    DriveFileDialog(QString lastConfirmed, FileMode mode);

    // Runs the dialog modally over the shell: the confirmed file's Windows path, or nothing when
    // the dialog was cancelled.
    std::optional<QString> choose();

protected:
    // A typed folder is entered, a typed file confirmed; what the drives do not hold is refused.
    void accept() override;

private:
    // Puts a name in the name field, selecting the file of that name in the folder shown.
    void preset(const QString& name);
    void refuse(const QString& typed);

    QString lastConfirmed_;
    FileMode mode_;
    std::optional<QString> typedFile_; // the Linux path of the file the name field named
};
