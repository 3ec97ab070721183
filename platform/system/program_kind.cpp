#include "platform/system/program_kind.h"

#include "platform/system/elf_needed.h"
#include "platform/system/regular_file.h"

#include <QFile>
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

ProgramKind programKind(const QString& linuxPath)
{
    const QByteArray path = QFile::encodeName(linuxPath);
    QFile file;
    if (path.isEmpty() || access(path.constData(), X_OK) != 0 || !openRegularFile(linuxPath, file))
        return ProgramKind::NotAProgram;

    const QByteArray head = file.read(SELFMAG);
    if (head.startsWith("#!")) return ProgramKind::TextMode;
    if (head != ELFMAG) return ProgramKind::NotAProgram;
    const std::optional<QByteArrayList> needed = elfNeededLibraries(file);
    if (needed && std::any_of(needed->cbegin(), needed->cend(), isDisplayLibrary))
        return ProgramKind::Graphical;
    return ProgramKind::TextMode;
}
