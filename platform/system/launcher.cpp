/*
 * Takes the command line whole as one Windows path, resolves it through the shared DriveMap and
 * starts the file it names.
 */
#include "platform/system/launcher.h"

#include "platform/system/drives.h"
#include "platform/system/program_start.h"

int LaunchProgram(const QString& commandLine, int /*showState*/)
{
    constexpr qsizetype maxCommandLine = 512;
    const QString windowsPath = commandLine.left(maxCommandLine);
    if (windowsPath.isEmpty()) return -1;
    const std::optional<QString> linuxPath = DriveMap::instance().resolve(windowsPath);
    return linuxPath ? startProgramFile(*linuxPath) : -1;
}
