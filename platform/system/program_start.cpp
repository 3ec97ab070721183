#include "platform/system/program_start.h"

#include "platform/system/detached_spawn.h"
#include "platform/system/disk_names.h"
#include "platform/system/program_kind.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString terminalOnPath()
{
    for (const char* name : {"x-terminal-emulator", "xterm"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty()) return found;
    }
    return {};
}

// What the terminal runs. The program's path never reaches the terminal's command line, so no
// terminal can split it at blanks, read it as an option, or hand it to a shell as a command (xterm
// does when it cannot exec a single word). The shell here only expands it as one quoted word, and
// the variable is gone before the program starts.
const char* const programVariable = "ORVIK_TERMINAL_PROGRAM";
const char* const runProgram =
    "set -- \"$ORVIK_TERMINAL_PROGRAM\"; unset ORVIK_TERMINAL_PROGRAM; exec \"$1\"";

} // namespace

std::optional<StartCommand> startCommand(const QString& linuxPath)
{
    // Absolute, so that it has a slash and no leading '-': exec takes it as a file, never as an
    // option or a name to look up on PATH.
    const QString program = QFileInfo(linuxPath).absoluteFilePath();
    switch (programKind(program)) {
    case ProgramKind::NotAProgram:
        return std::nullopt;
    case ProgramKind::Graphical:
        return StartCommand{{program}, {}};
    case ProgramKind::TextMode:
        break;
    }
    const QString terminal = terminalOnPath();
    if (terminal.isEmpty()) return StartCommand{{program}, {}};
    return StartCommand{{terminal, "-e", "/bin/sh", "-c", QString::fromLatin1(runProgram)},
                        {QByteArray(programVariable) + '=' + nameOnDisk(program)}};
}

int startProgramFile(const QString& linuxPath)
{
    const std::optional<StartCommand> command = startCommand(linuxPath);
    return command ? spawnDetached(command->argv, command->variables) : -1;
}
