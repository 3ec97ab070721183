#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The command that starts the file at an absolute Linux path as a program, with no arguments. A
// text-mode program gets a terminal window of its own ("x-terminal-emulator -e PATH", else
// "xterm -e PATH", found on PATH; else it runs without one); a graphical program runs directly.
// Nothing when the file is not a program.
std::optional<QStringList> startCommand(const QString& linuxPath);

// Starts that command detached from the shell. Returns the pid of the started process (the
// terminal's, for a text-mode program) as it was at start, or -1 when nothing was started.
int startProgramFile(const QString& linuxPath);
