#pragma once

#include <QByteArray>
#include <QString>

enum class ProgramKind {
    // Missing, not a regular file, not executable by us, or neither ELF nor "#!".
    NotAProgram,
    // An ELF program linking no display library (a damaged ELF too), or a script not named ".exe".
    TextMode,
    // It opens its own windows: an ELF program linking a display library, or a script named ".exe".
    Graphical,
};

ProgramKind programKind(const QString& linuxPath);

// Whether a library named in DT_NEEDED is one a program links to show windows.
bool isDisplayLibrary(const QByteArray& soname);
