/*
 * Resolves a Windows path through the shared drive map, starts the file found and reports its pid
 * to the one registered watcher.
 */
#include "platform/system/launcher.h"

#include "platform/system/drives.h"
#include "platform/system/program_start.h"

namespace {

std::function<void(int)>& startWatcher()
{
    static std::function<void(int)> watcher;
    return watcher;
}

} // namespace

void watchProgramStarts(std::function<void(int pid)> watcher)
{
    startWatcher() = std::move(watcher);
}

int LaunchProgram(const QString& commandLine, int /*showState*/)
{
    constexpr qsizetype maxCommandLine = 512;
    // Cut before it is resolved: of 600 characters, the last 88 never reach the drive map.
    const QString windowsPath = commandLine.left(maxCommandLine);
    if (windowsPath.isEmpty()) return -1;
    const std::optional<QString> linuxPath = DriveMap::instance().resolve(windowsPath);
    const int pid = linuxPath ? startProgramFile(*linuxPath) : -1;
    if (pid > 0 && startWatcher()) startWatcher()(pid);
    return pid;
}
