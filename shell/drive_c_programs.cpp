#include "shell/drive_c_programs.h"

#include "platform/system/drives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

enum class Kind {
    Note,    // the home note's text, CR LF line ends as the home note writes them
    Program, // executable
};

struct Seed {
    const char* commandLine; // as the windows start it
    QStringList onDisk;      // the long names made on drive C, its root first
    const char* resource;
    Kind kind;
};

// One program, copied under each name, tells by its name what to do.
const char* const kCompanion = ":/drive_c/companion";
const char* const kStartUpCompanion = ":/drive_c/start_up_companion";

const Seed kSeeds[] = {
    {"C:\\ORVIK\\md.kk", {"orvik", "md.kk"}, ":/drive_c/md.kk", Kind::Note},
    {"C:\\ORVIK\\kelmo.com", {"orvik", "kelmo.com"}, ":/drive_c/kelmo.com", Kind::Program},
    {"C:\\ORVIK\\SYSTEM\\AB\\ALL\\vorne.com",
     {"orvik", "system", "ab", "all", "vorne.com"},
     kStartUpCompanion,
     Kind::Program},
    {"C:\\ORVIK\\SYSTEM\\AA\\ALL\\lumbra.com",
     {"orvik", "system", "aa", "all", "lumbra.com"},
     kCompanion,
     Kind::Program},
    {"c:\\orvik\\control\\pelto.exe", {"orvik", "control", "pelto.exe"}, kCompanion, Kind::Program},
    {"C:\\ORVIK\\RMP3\\winamp.exe", {"orvik", "rmp3", "winamp.exe"}, kCompanion, Kind::Program},
    {"C:\\ARCHIV~1\\INTERN~1\\iexplore.exe",
     {"Archivos de programa", "Internet Explorer", "iexplore.exe"},
     kCompanion,
     Kind::Program},
};

QByteArray contents(const Seed& seed)
{
    QFile resource(QString::fromLatin1(seed.resource));
    if (!resource.open(QIODevice::ReadOnly)) return {};
    QByteArray bytes = resource.readAll();
    if (seed.kind == Kind::Note) bytes.replace("\n", "\r\n");
    return bytes;
}

// The Linux folder for the seed's file, its folders found in any case or made; nothing when one
// on the way is not a folder or cannot be made.
std::optional<QString> folderFor(const DriveMap& drives, const Seed& seed)
{
    QString windowsPath = u"C:"_s;
    std::optional<QString> folder = drives.resolve(u"C:\\"_s);
    if (!folder) return std::nullopt;
    for (const QString& name : seed.onDisk.first(seed.onDisk.size() - 1)) {
        windowsPath += u'\\' + name;
        if (const std::optional<QString> found = drives.resolve(windowsPath)) {
            if (!QFileInfo(*found).isDir()) return std::nullopt;
            folder = found;
        } else {
            folder = *folder + u'/' + name;
            if (!QDir().mkdir(*folder)) return std::nullopt;
        }
    }
    return folder;
}

// Written beside its place first and moved there only if the place is still free, so neither a
// half-written file nor one over the user's is ever left.
void writeNew(const QString& path, const QByteArray& bytes, Kind kind)
{
    const QFileInfo place(path);
    QTemporaryFile file(place.absolutePath() + u"/."_s + place.fileName() + u".XXXXXX"_s);
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush()) return;
    QFile::Permissions permissions =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    if (kind == Kind::Program) permissions |= QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    if (!file.setPermissions(permissions)) return;
    file.close();
    const QByteArray from = QFile::encodeName(file.fileName());
    const QByteArray to = QFile::encodeName(path);
    if (renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) {
        file.setAutoRemove(false);
        return;
    }
    // A file system that cannot rename without replacing can still link without replacing; the
    // temporary name then goes with the file object.
    if (errno == EINVAL) link(from.constData(), to.constData());
}

void seed(const DriveMap& drives, const QString& root, const Seed& seed)
{
    // Most starts find every file as it was written, which a look at its path tells at once; the
    // drive map's walk lists folders and reads the mounts.
    const QFileInfo written(root + u'/' + seed.onDisk.join(u'/'));
    if (written.exists() || written.isSymLink()) return;
    const QString commandLine = QString::fromLatin1(seed.commandLine);
    if (drives.resolve(commandLine)) return;
    const std::optional<QString> folder = folderFor(drives, seed);
    if (!folder) return;
    // The long path may find the user's file where the fixed one does not.
    if (drives.resolve(u"C:\\"_s + seed.onDisk.join(u'\\'))) return;
    const QByteArray bytes = contents(seed);
    if (!bytes.isEmpty()) writeNew(*folder + u'/' + seed.onDisk.last(), bytes, seed.kind);
}

} // namespace

void seedDriveC(const DriveMap& drives)
{
    Q_INIT_RESOURCE(drive_c);
    const std::optional<QString> root = drives.target(u'c');
    if (!root || !QFileInfo(*root).isDir()) return;
    for (const Seed& s : kSeeds)
        seed(drives, *root, s);
}
