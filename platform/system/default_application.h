#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// Where the desktop keeps the user's and the system's choices of programs and the programs' desktop
// entries, each list most important first, as the XDG base directories give them.
struct DesktopPlaces {
    QStringList configDirs; // $XDG_CONFIG_HOME, then $XDG_CONFIG_DIRS
    QStringList dataDirs;   // $XDG_DATA_HOME, then $XDG_DATA_DIRS
    QStringList desktops;   // $XDG_CURRENT_DESKTOP, lower case, for NAME-mimeapps.list

    static DesktopPlaces fromEnvironment();
};

// The command (argv, the program's full path first) that starts the desktop's default program for a
// MIME type, opening `file` (a local path; empty to open nothing). The choice is the first installed,
// usable one that the mimeapps.list files name (defaults.list too), else the first that the
// mimeinfo.cache files list. A usable entry is a visible application that needs no terminal, whose
// TryExec and program are there and whose Exec line is valid. Nothing when there is none.
std::optional<QStringList> defaultApplication(const DesktopPlaces& places, const QString& mimeType,
                                              const QString& file);

// A desktop entry's Exec value (its escapes already taken out) as arguments, with the field codes
// filled in: %f %F the file, %u %U its URL (left out with no file), %i the icon option, %c the name,
// %k the entry's path, %% a percent sign. Nothing when it is not valid: an unclosed quote, an unknown
// field code, or a field code inside a quoted argument, where it would be read by whatever that
// argument goes to (`sh -c "... %f"`), not taken whole as one argument.
std::optional<QStringList> execArguments(const QString& exec, const QString& file, const QString& name = {},
                                         const QString& icon = {}, const QString& entryPath = {});
