#pragma once

#include <QString>
#include <functional>

// The shell's only way to start another program. The whole command line, cut to 512 characters,
// is the program's Windows path: it is never split at blanks nor handed to a shell, so the
// program gets no arguments. showState is accepted for the callers and changes nothing. Returns
// the started process's pid (the terminal's for a text-mode program), or -1 when nothing was
// started; a failure shows and prints nothing.
int LaunchProgram(const QString& commandLine, int showState);

// Told the pid of each program LaunchProgram starts, from then on; nothing when empty.
void watchProgramStarts(std::function<void(int pid)> watcher);
