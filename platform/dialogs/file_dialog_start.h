#pragma once

#include <QString>

class DriveMap;

// Where a file dialog over the drives opens, and what its name field shows.
struct FileDialogStart {
    QString folder; // a Linux path; empty when not even the current directory can be had
    QString name;
};

// In the folder of the file last confirmed (a Windows path), its name in the name field; before
// any confirmation, in the shell's current directory with no name. When that folder is gone, in
// the nearest folder above it that is still there, else in the current directory, the file's
// whole path in the name field, so the user still sees which file it was and Open finds none.
FileDialogStart fileDialogStart(const DriveMap& drives, const QString& lastConfirmed);
