#include "platform/system/program_kind.h"

#include "platform/system/disk_names.h"
#include "platform/system/elf_needed.h"
#include "platform/system/regular_file.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <elf.h>
#include <unistd.h>

bool isDisplayLibrary(const QByteArray& soname)
{
    static const char* const prefixes[] = {"libX11",  "libxcb", "libwayland-client", "libgtk-", "libgdk-",
                                           "libSDL2", "libSDL3"};
    for (const char* prefix : prefixes) {
        if (soname.startsWith(prefix)) return true;
    }
    // libQt6Gui, libQt5Widgets, libQtGui, ...: a Widgets program linked as needed lists no Gui.
    if (!soname.startsWith("libQt")) return false;
    qsizetype at = 5;
    while (at < soname.size() && soname[at] >= '0' && soname[at] <= '9')
        ++at;
    return soname.mid(at).startsWith("Gui") || soname.mid(at).startsWith("Widgets");
}

namespace {

// A script says what it is by its name, as programs did on the platform the shell comes from:
// ".exe" (in any case) opens windows of its own. Anything else (".com", ".bat", ".cmd", another or
// no extension) is text-mode, so its output and questions are seen.
ProgramKind scriptKind(const QString& linuxPath)
{
    const bool windowed = QFileInfo(linuxPath).suffix().compare(u"exe", Qt::CaseInsensitive) == 0;
    return windowed ? ProgramKind::Graphical : ProgramKind::TextMode;
}

} // namespace

ProgramKind programKind(const QString& linuxPath)
{
    const QByteArray path = nameOnDisk(linuxPath);
    QFile file;
    if (path.isEmpty() || access(path.constData(), X_OK) != 0 || !openRegularFile(linuxPath, file))
        return ProgramKind::NotAProgram;

    const QByteArray head = file.read(SELFMAG);
    if (head.startsWith("#!")) return scriptKind(linuxPath);
    if (head != ELFMAG) return ProgramKind::NotAProgram;
    const std::optional<QByteArrayList> needed = elfNeededLibraries(file);
    if (needed && std::any_of(needed->cbegin(), needed->cend(), isDisplayLibrary))
        return ProgramKind::Graphical;
    return ProgramKind::TextMode;
}
