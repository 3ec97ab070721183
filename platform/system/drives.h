#pragma once

#include <QChar>
#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

// The user's home folder: $HOME, else the one the password database gives; empty when neither
// knows one.
QString userHome();

// The folder that holds the shell's world: $ORVIK_HOME, else $XDG_DATA_HOME/orvik, else
// ~/.local/share/orvik; empty when there is no home to put it in.
QString orvikHome();

// Drive letters over the Linux file system. The map folder holds one entry per letter (a folder,
// or a symbolic link to one); mounted removable media under the media roots get the next free
// letters. Windows paths ("C:\ORVIK\kelmo.com") are resolved component by component without
// regard to case, short names ("ARCHIV~1") included. The shell's current directory is kept here
// and mirrored as the process's working directory, so started programs inherit it.
class DriveMap {
public:
    // The shell's drive map, rooted at orvikHome()/drives; started (see startUp()) on first use.
    static DriveMap& instance();

    explicit DriveMap(QString mapFolder, QStringList mediaRoots = {"/media", "/run/media"},
                      QString mountInfoPath = "/proc/self/mountinfo");

    // First start: the map folder with "c" (its own folder, holding the orvik skeleton) and
    // "z" -> "/". Entries already there are left alone, and a drive that cannot be made does not
    // keep the other from being made. Fails with the first thing that could not be created.
    void ensureCreated() const;
    // Readies the map for the shell: creates what is missing and enters C:\. Nothing fails: what
    // went wrong first is kept in startUpFailure(), and the drives that could be had work. Without
    // C the current directory stays C:\, where every use fails as on a drive not ready, and the
    // process's working directory is the user's home.
    void startUp();
    // Empty when the last start-up went well.
    const QString& startUpFailure() const { return startUpFailure_; }

    // Every letter, lower case, in alphabetical order; removable media included.
    QList<QChar> letters() const;
    // The folder a letter stands for, whether or not it exists; nothing for an unknown letter.
    std::optional<QString> target(QChar letter) const;
    // A drive is ready when its folder exists.
    bool isReady(QChar letter) const;

    // The Linux path a Windows path names, when every component exists (the last one may be a
    // file or a folder). Relative paths and "C:name" are taken from the current folders.
    std::optional<QString> resolve(const QString& windowsPath) const;
    // The Windows path a name typed in a folder (a Windows path, "C:\fotos") stands for, whether or
    // not it exists: a path with a drive letter as resolve() takes it, "\name" from the folder's
    // drive root, any other name below the folder; forward slashes count as backslashes, "." and
    // ".." are taken out. Spelled as on disk as far as it exists ("c:\FOTOS\nueva.jpg" in a drive
    // holding "fotos" is "C:\fotos\nueva.jpg").
    QString windowsPathIn(const QString& folder, const QString& typed) const;

    // The current directory in Windows form, for example "C:\orvik".
    QString currentDirectory() const;
    // The current folder remembered for a drive, "X:\" until one was entered.
    QString currentFolderOn(QChar letter) const;
    // Enters a folder: it becomes the current folder of its drive and the current directory,
    // and the process's working directory. Fails with "I/O error 21" when the drive is not
    // ready, "I/O error 3" when the folder does not exist and "I/O error 5" when the user may not
    // read it, or not look into a folder on the way to it (its drive's included).
    void setCurrentDirectory(const QString& windowsPath);

    // The Windows form of a Linux path inside a drive, for example "/tmp/x" -> "Z:\tmp\x". The
    // drive with the longest matching folder wins, so "z" ("/") comes last.
    std::optional<QString> windowsPath(const QString& linuxPath) const;

private:
    struct Request {
        QChar drive;
        QStringList components; // from the drive's root, "." and ".." still in
    };
    struct Location {
        QChar drive;
        QStringList names; // on-disk names from the drive's root
        QString linuxPath;
    };

    // The letters and their folders, read again only once the map folder or the mount table
    // may have changed, since every path look-up asks.
    QMap<QChar, QString> targets() const;
    QMap<QChar, QString> readTargets() const;
    Request parse(const QString& windowsPath) const;
    // Nothing when the drive is unknown or not ready, or a component does not exist; `denied`
    // (if given) then says whether the user's rights kept a folder on the way from being looked into.
    std::optional<Location> locate(const QString& windowsPath, bool* denied = nullptr) const;

    QString mapFolder_;
    QStringList mediaRoots_;
    QString mountInfoPath_;
    QChar currentDrive_ = u'c';
    QMap<QChar, QString> currentFolders_; // letter -> Windows path of its current folder
    QString startUpFailure_;
    struct TargetsCache;
    std::shared_ptr<TargetsCache> targetsCache_;
};
