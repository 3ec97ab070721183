#include "platform/system/program_start.h"

#include "platform/system/detached_spawn.h"
#include "platform/system/program_kind.h"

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

} // namespace

std::optional<QStringList> startCommand(const QString& linuxPath)
{
    switch (programKind(linuxPath)) {
    case ProgramKind::NotAProgram:
        return std::nullopt;
    case ProgramKind::Graphical:
        return QStringList{linuxPath};
    case ProgramKind::TextMode:
        break;
    }
    // The terminal takes the program as one argument of its own and runs it without a shell.
    const QString terminal = terminalOnPath();
    if (terminal.isEmpty()) return QStringList{linuxPath};
    return QStringList{terminal, QStringLiteral("-e"), linuxPath};
}

int startProgramFile(const QString& linuxPath)
{
    const std::optional<QStringList> command = startCommand(linuxPath);
    return command ? spawnDetached(*command) : -1;
}
