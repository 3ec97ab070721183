#pragma once

#include <QString>

// Whether what a folder holds may have changed since the last look: an entry made, removed,
// renamed or written, or the folder itself gone. The first look, and every look while the
// folder cannot be watched (it does not exist yet, say), says it may have.
class FolderWatch {
public:
    explicit FolderWatch(QString folder);
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    bool changedSinceLastLook();

private:
    QString folder_;
    int inotify_;
    int watch_ = -1;
};

// Whether a mount table may have changed since the last look. The kernel marks an open
// /proc table at each mount and unmount; any other file is watched through its folder.
class MountTableWatch {
public:
    explicit MountTableWatch(const QString& path);
    ~MountTableWatch();
    MountTableWatch(const MountTableWatch&) = delete;
    MountTableWatch& operator=(const MountTableWatch&) = delete;

    bool changedSinceLastLook();

private:
    int table_ = -1;
    bool looked_ = false;
    FolderWatch folder_;
};
