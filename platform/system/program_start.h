#pragma once

#include <QByteArrayList>
#include <QString>
#include <QStringList>
#include <optional>

// How a program file is started: argv[0] is the file executed, and `variables` ("NAME=value") are
// added to the environment it inherits.
struct StartCommand {
    QStringList argv;
    QByteArrayList variables;
};

// The command that starts the file at a Linux path as a program, with no arguments. A text-mode
// program gets a terminal window of its own (x-terminal-emulator, else xterm, found on PATH; else
// it runs without one), which runs a fixed command that takes the program's path from the
// environment; a graphical program runs directly. Nothing when the file is not a program.
std::optional<StartCommand> startCommand(const QString& linuxPath);

// Starts that command detached from the shell. Returns the pid of the started process (the
// terminal's, for a text-mode program) as it was at start, or -1 when nothing was started.
int startProgramFile(const QString& linuxPath);
