#pragma once

#include <QByteArray>
#include <QString>

enum class ProgramKind {
    NotAProgram, // missing, not a regular file, not executable by us, or neither ELF nor "#!"
    TextMode,    // a script, or an ELF program linking no display library (a damaged ELF too)
    Graphical,   // an ELF program linking a display library: it opens its own windows
};

ProgramKind programKind(const QString& linuxPath);

// Whether a library named in DT_NEEDED is one a program links to show windows.
bool isDisplayLibrary(const QByteArray& soname);
