/*
 * Maps drive letters and Windows paths onto Linux folders and back. Letters come from one-letter
 * entries in the map folder, and mounted media take free letters after them. A Windows path is
 * split by parse, given its root by target and matched to the names on disk by walk; locate joins
 * these steps for resolve, windowsPathIn and setCurrentDirectory. The map remembers a current
 * drive and a current folder for each drive, which relative paths start from, and
 * setCurrentDirectory keeps the process's working directory in step with them.
 */
#include "platform/system/drives.h"

#include "platform/app/failure.h"
#include "platform/system/change_watch.h"
#include "platform/system/disk_names.h"
#include "platform/system/folder_listing.h"
#include "platform/system/media_mounts.h"
#include "platform/system/short_names.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

bool entryExists(const QString& path)
{
    // lstat does not follow links, so a dangling link counts as existing and ensureCreated leaves
    // it alone.
    struct stat status {};
    return lstat(nameOnDisk(path).constData(), &status) == 0;
}

// Where the shell keeps its world when nothing says otherwise, below the user's home.
const QString kDefaultPlace = u"/.local/share/orvik"_s;

QString cannotCreateFolder(const QString& path)
{
    return u"Cannot create folder "_s + path;
}

// Lower case only: the keys of the target map are lower case, and lookups lower the letter first.
bool isDriveLetter(QChar c)
{
    return c >= u'a' && c <= u'z';
}

QString readMountInfo(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

QString pathOn(const QString& root, const QStringList& names)
{
    return names.isEmpty() ? root : root + u'/' + names.join(u'/');
}

// No names give the root with its backslash, "C:\"; the names a and b give "C:\a\b". parse relies
// on the first three characters being the drive part.
QString windowsForm(QChar drive, const QStringList& names)
{
    return drive.toUpper() + u":\\"_s + names.join(u'\\');
}

// The on-disk name a typed component stands for: the same name, the same name in another case
// (exact spelling preferred, then the first in code order), or a short name.
std::optional<QString> entryNamed(const QString& folder, const QString& component)
{
    // The name as spelled needs no listing, which a large folder makes slow.
    if (entryExists(folder + u'/' + component)) return component;
    const QStringList entries = entryNames(folder);
    std::optional<QString> found;
    // The order of the listing does not matter: with Readme and README on disk, readme finds
    // README, as E sorts before e.
    for (const QString& entry : entries)
        if (entry.compare(component, Qt::CaseInsensitive) == 0 && (!found || entry < *found)) found = entry;
    // Short names hang on the whole folder, so they are made only for a name that can be one.
    if (found || !component.contains(u'~')) return found;
    const QMap<QString, QString> shorts = shortNames(entries);
    const auto named = shorts.constFind(component.toUpper());
    if (named == shorts.constEnd()) return std::nullopt;
    return *named;
}

// Whether the user's rights keep them from looking into a folder: from finding a name in it, or
// from listing it (a folder behind one they may not search included).
bool refused(const QString& folder)
{
    const QByteArray path = nameOnDisk(folder);
    struct stat status {};
    // EACCES from stat means that a folder further up may not be searched.
    if (stat(path.constData(), &status) != 0) return errno == EACCES;
    return S_ISDIR(status.st_mode) && access(path.constData(), R_OK | X_OK) != 0 && errno == EACCES;
}

// The on-disk names along the components; ".." at the root stays there. Every component but the
// last must be a folder. When there are none, `denied` (if given) says whether the user's rights
// stopped the walk.
std::optional<QStringList> walk(const QString& root, const QStringList& components, bool* denied)
{
    // Only a failed walk writes `denied`, so the caller sets it beforehand.
    const auto stopIn = [denied](const QString& folder) -> std::optional<QStringList> {
        if (denied) *denied = refused(folder);
        return std::nullopt;
    };
    if (!isFolderOnDisk(root)) return stopIn(root);
    QStringList names;
    for (const QString& component : components) {
        const QString folder = pathOn(root, names);
        // Checked before "." and ".." are handled, so a path that steps through a file and back
        // out with ".." fails.
        if (!isFolderOnDisk(folder)) return stopIn(folder);
        if (component == u"."_s) continue;
        if (component == u".."_s) {
            // Goes back by name, not by the disk's own "..": after a linked folder this returns to
            // the folder holding the link, not to the parent of its target.
            if (!names.isEmpty()) names.removeLast();
            continue;
        }
        const std::optional<QString> name = entryNamed(folder, component);
        if (!name) return stopIn(folder);
        names += *name;
    }
    return names;
}

// The part of an absolute path below root, or nothing when it lies elsewhere.
std::optional<QString> below(const QString& path, const QString& root)
{
    // canonicalFilePath gives an empty root for a link that leads nowhere; it must match no path.
    if (root.isEmpty()) return std::nullopt;
    // The root itself is a match with nothing left over, unlike the missing value for a path
    // elsewhere.
    if (path == root) return QString();
    // The closing slash keeps /media/usb2 from counting as below /media/usb.
    const QString prefix = root.endsWith(u'/') ? root : root + u'/';
    if (!path.startsWith(prefix)) return std::nullopt;
    return path.mid(prefix.size());
}

} // namespace

QString userHome()
{
    const QString home = qEnvironmentVariable("HOME");
    if (!home.isEmpty()) return home;
    const passwd* user = getpwuid(getuid());
    return user && user->pw_dir ? QFile::decodeName(user->pw_dir) : QString();
}

QString orvikHome()
{
    // ORVIK_HOME is the place itself, while XDG_DATA_HOME is a parent that gets /orvik added.
    const QString home = qEnvironmentVariable("ORVIK_HOME");
    if (!home.isEmpty()) return home;
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (!data.isEmpty()) return data + u"/orvik"_s;
    const QString user = userHome();
    return user.isEmpty() ? QString() : user + kDefaultPlace;
}

DriveMap& DriveMap::instance()
{
    // Made once, at the first call, which therefore also changes the working directory of the
    // process.
    static DriveMap map = [] {
        const QString home = orvikHome();
        DriveMap shell(home.isEmpty() ? QString() : home + u"/drives"_s);
        shell.startUp();
        return shell;
    }();
    return map;
}

// The watches cannot be copied, so the map holds this through a shared pointer; a copy of the map
// shares its looks and its cached answer.
struct DriveMap::TargetsCache {
    TargetsCache(const QString& mapFolderPath, const QString& mountInfoPath)
        : mapFolder(mapFolderPath), mountTable(mountInfoPath)
    {
    }
    FolderWatch mapFolder;
    MountTableWatch mountTable;
    std::optional<QMap<QChar, QString>> targets;
};

// The cache is built from the cleaned map folder and the mount table's path, so both members must
// be declared before it in the class.
DriveMap::DriveMap(QString mapFolder, QStringList mediaRoots, QString mountInfoPath)
    : mapFolder_(QDir::cleanPath(mapFolder)), mediaRoots_(std::move(mediaRoots)),
      mountInfoPath_(std::move(mountInfoPath)),
      targetsCache_(std::make_shared<TargetsCache>(mapFolder_, mountInfoPath_))
{
}

void DriveMap::ensureCreated() const
{
    if (mapFolder_.isEmpty()) throw Failure(cannotCreateFolder(u"$HOME"_s + kDefaultPlace + u"/drives"_s));
    if (!QDir().mkpath(mapFolder_)) throw Failure(cannotCreateFolder(mapFolder_));
    // A drive that cannot be made does not keep the other from being made.
    QString failure;
    const QString c = mapFolder_ + u"/c"_s;
    // The folders are made only along with a new c; an existing one is left as it is, even when
    // some are absent.
    if (!entryExists(c))
        for (const QString& folder : {u"system/ab/all"_s, u"system/aa/all"_s, u"control"_s, u"rmp3"_s}) {
            const QString path = c + u"/orvik/"_s + folder;
            if (QDir().mkpath(path)) continue;
            failure = cannotCreateFolder(path);
            break;
        }
    const QString z = mapFolder_ + u"/z"_s;
    // The link is tried before `failure` is looked at, so an earlier failure does not prevent it
    // and its message is the one kept.
    if (!entryExists(z) && !QFile::link(u"/"_s, z) && failure.isEmpty())
        failure = u"Cannot create link "_s + z;
    if (!failure.isEmpty()) throw Failure(failure);
}

void DriveMap::startUp()
{
    startUpFailure_.clear();
    try {
        ensureCreated();
    } catch (const Failure& failure) {
        startUpFailure_ = failure.message();
    }
    try {
        setCurrentDirectory(u"C:\\"_s);
    } catch (const Failure& failure) {
        if (startUpFailure_.isEmpty()) startUpFailure_ = failure.message();
        // Started programs inherit the working directory: with no C:\ behind it, the user's home.
        const QString home = userHome();
        if (!home.isEmpty()) QDir::setCurrent(home);
    }
}

QMap<QChar, QString> DriveMap::targets() const
{
    TargetsCache& cache = *targetsCache_;
    // Both looks are taken each time, so that neither keeps a change for later.
    const bool mapChanged = cache.mapFolder.changedSinceLastLook();
    const bool mountsChanged = cache.mountTable.changedSinceLastLook();
    // The looks come before the reading, so a change made while the drives are being read shows at
    // the next call.
    if (mapChanged || mountsChanged || !cache.targets) cache.targets = readTargets();
    return *cache.targets;
}

QMap<QChar, QString> DriveMap::readTargets() const
{
    QMap<QChar, QString> result;
    const QFileInfoList entries =
        mapFolder_.isEmpty()
            ? QFileInfoList()
            : QDir(mapFolder_).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        // A link whose target is gone still holds its letter, so no medium is given it; isReady
        // then says no.
        if (name.size() == 1 && isDriveLetter(name[0]) && (entry.isDir() || entry.isSymLink()))
            result.insert(name[0], mapFolder_ + u'/' + name);
    }
    // Media start at d and skip letters in use: with c, d and z in the map folder, two media get e
    // and f. Those left over once z is passed get no letter.
    char16_t next = u'd';
    for (const QString& mountPoint : mediaMountPoints(readMountInfo(mountInfoPath_), mediaRoots_)) {
        while (next <= u'z' && result.contains(next))
            ++next;
        if (next > u'z') break;
        result.insert(next, mountPoint);
    }
    return result;
}

QList<QChar> DriveMap::letters() const
{
    return targets().keys();
}

std::optional<QString> DriveMap::target(QChar letter) const
{
    // targets() returns a copy, which must be kept in a variable for as long as the iterator into
    // it is used.
    const QMap<QChar, QString> all = targets();
    const auto found = all.constFind(letter.toLower());
    if (found == all.constEnd()) return std::nullopt;
    return *found;
}

bool DriveMap::isReady(QChar letter) const
{
    const std::optional<QString> folder = target(letter);
    return folder && isFolderOnDisk(*folder);
}

DriveMap::Request DriveMap::parse(const QString& windowsPath) const
{
    QString rest = windowsPath;
    rest.replace(u'/', u'\\');
    // A path without a drive belongs to the current one.
    QChar drive = currentDrive_;
    if (rest.size() >= 2 && rest[1] == u':') {
        drive = rest[0].toLower();
        rest = rest.mid(2);
    }
    QStringList components;
    // A relative path starts from the current folder of its own drive: with D:\Music current on D,
    // "D:new\x" gives Music, new, x. mid(3) drops the "D:\".
    if (!rest.startsWith(u'\\')) components = currentFolderOn(drive).mid(3).split(u'\\', Qt::SkipEmptyParts);
    components += rest.split(u'\\', Qt::SkipEmptyParts);
    return {drive, components};
}

std::optional<DriveMap::Location> DriveMap::locate(const QString& windowsPath, bool* denied) const
{
    if (windowsPath.isEmpty()) return std::nullopt;
    const Request request = parse(windowsPath);
    const std::optional<QString> root = target(request.drive);
    // An unknown drive leaves `denied` untouched, as does an empty path.
    if (!root) return std::nullopt;
    const std::optional<QStringList> names = walk(*root, request.components, denied);
    if (!names) return std::nullopt;
    return Location{request.drive, *names, pathOn(*root, *names)};
}

std::optional<QString> DriveMap::resolve(const QString& windowsPath) const
{
    const std::optional<Location> location = locate(windowsPath);
    if (!location) return std::nullopt;
    return location->linuxPath;
}

QString DriveMap::windowsPathIn(const QString& folder, const QString& typed) const
{
    QString path = typed;
    path.replace(u'/', u'\\');
    // `folder` must begin with its drive: in C:\A, "\b" becomes C:\b and "b" becomes C:\A\b. The
    // double backslash after a root does no harm, as parse skips empty parts.
    if (path.size() < 2 || path[1] != u':')
        path = (path.startsWith(u'\\') ? folder.left(2) : folder + u'\\') + path;
    const Request request = parse(path);
    QStringList names;
    for (const QString& component : request.components) {
        // Folded as text before the disk is looked at, so ".." also cancels a folder that does not
        // exist.
        if (component == u".."_s) {
            if (!names.isEmpty()) names.removeLast();
        } else if (component != u"."_s) {
            names += component;
        }
    }
    // Spelled as on disk as far as it exists, as typed beyond.
    for (qsizetype kept = names.size(); kept >= 0; --kept) {
        // Tries ever shorter beginnings: for C:\ORVIK\new\a with only orvik on disk, three and two
        // names fail, one is found, and the result is C:\orvik\new\a. Zero names is the root,
        // which fails only when the drive cannot be entered.
        if (const std::optional<Location> found = locate(windowsForm(request.drive, names.first(kept))))
            return windowsForm(request.drive, found->names + names.sliced(kept));
    }
    return windowsForm(request.drive, names);
}

QString DriveMap::currentDirectory() const
{
    return currentFolderOn(currentDrive_);
}

QString DriveMap::currentFolderOn(QChar letter) const
{
    return currentFolders_.value(letter.toLower(), windowsForm(letter, {}));
}

void DriveMap::setCurrentDirectory(const QString& windowsPath)
{
    bool denied = false;
    const std::optional<Location> location = locate(windowsPath, &denied);
    // The user's rights are considered first, then whether the drive is there at all; a missing
    // name on a ready drive gives error 3.
    if (!location)
        throw Failure(denied                              ? u"I/O error 5"_s
                      : isReady(parse(windowsPath).drive) ? u"I/O error 3"_s
                                                          : u"I/O error 21"_s);
    // Opened for reading, so that a folder the lists could not read is not entered either.
    const int folder = open(nameOnDisk(location->linuxPath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // locate also accepts a file as the last name; O_DIRECTORY makes the open fail for it, which
    // ends in error 3.
    const bool entered = folder >= 0 && fchdir(folder) == 0;
    // Saved at once, because close may overwrite errno.
    const int error = errno;
    if (folder >= 0) close(folder);
    if (!entered) throw Failure(error == EACCES ? u"I/O error 5"_s : u"I/O error 3"_s);
    // Changed only after fchdir has succeeded, so a failure leaves the old drive and folder in
    // force. The names are spelled as on disk, not as typed.
    currentFolders_[location->drive] = windowsForm(location->drive, location->names);
    currentDrive_ = location->drive;
}

std::optional<QString> DriveMap::windowsPath(const QString& linuxPath) const
{
    // A relative path is taken from the process's working directory.
    const QString path = QDir::cleanPath(QFileInfo(linuxPath).absoluteFilePath());
    std::optional<QString> best;
    qsizetype bestLength = 0;
    const QMap<QChar, QString> all = targets();
    for (auto drive = all.constBegin(); drive != all.constEnd(); ++drive) {
        // Each drive is tried by its path in the map folder and by the real folder behind it,
        // since a path may come in either form.
        for (const QString& root :
             {QDir::cleanPath(drive.value()), QFileInfo(drive.value()).canonicalFilePath()}) {
            const std::optional<QString> rest = below(path, root);
            // The longest root wins: /media/usb/a lies below z's / (length 1) and below a medium
            // at /media/usb (length 10), so the medium's letter is used. At equal length the
            // earlier letter stays.
            if (!rest || root.size() <= bestLength) continue;
            best = windowsForm(drive.key(), rest->split(u'/', Qt::SkipEmptyParts));
            bestLength = root.size();
        }
    }
    return best;
}
