// Four of the programs a new user finds on drive C, in one file copied under each of their names;
// it does what the name it was started by says:
//   lumbra.com    shows the system's panels again
//   pelto.exe     the desktop's own file manager, on the home folder
//   winamp.exe    the desktop's default music player
//   iexplore.exe  the desktop's default web browser
// It links the display library, so the shell starts it without a terminal window. What it starts
// is exec'd in its place, never through a shell. When there is nothing to start it ends with 1.
#include "platform/system/default_application.h"
#include "platform/system/drives.h"
#include "platform/system/taskbar.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Takes the place of this process; returns only when that failed.
int execInPlace(const QStringList& argv)
{
    std::vector<QByteArray> encoded;
    for (const QString& argument : argv)
        encoded.push_back(QFile::encodeName(argument));
    std::vector<char*> pointers;
    for (QByteArray& argument : encoded)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    execv(pointers[0], pointers.data());
    return 1;
}

// The first default program of the MIME types, else the first of the fallbacks on PATH.
int startDefault(const QStringList& mimeTypes, const QString& file, const QStringList& fallbacks = {})
{
    const DesktopPlaces places = DesktopPlaces::fromEnvironment();
    for (const QString& mimeType : mimeTypes)
        if (const auto command = defaultApplication(places, mimeType, file)) return execInPlace(*command);
    for (const QString& name : fallbacks)
        if (const QString program = QStandardPaths::findExecutable(name); !program.isEmpty())
            return execInPlace({program});
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 1) return 1;
    const QString self = QFile::decodeName(argv[0]);
    const QString name = QFileInfo(self).fileName().toLower();
    if (name == u"lumbra.com"_s) {
        showTaskbar();
        return 0;
    }
    if (name == u"pelto.exe"_s) {
        const QString home = userHome();
        return home.isEmpty() ? 1 : startDefault({u"inode/directory"_s}, home);
    }
    if (name == u"winamp.exe"_s) return startDefault({u"audio/mpeg"_s}, {});
    if (name == u"iexplore.exe"_s)
        return startDefault({u"x-scheme-handler/http"_s, u"text/html"_s}, {}, {u"x-www-browser"_s});
    return 1;
}
