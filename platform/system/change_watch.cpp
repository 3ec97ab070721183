/*
 * Tells a caller that keeps something read from disk whether to read it again. FolderWatch drains
 * an inotify queue at each look, and MountTableWatch either polls an open /proc table or hands the
 * question to its FolderWatch. A look uses up the changes it reports, so the caller must act on a
 * true answer.
 */
#include "platform/system/change_watch.h"

#include "platform/system/disk_names.h"

#include <QFileInfo>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

constexpr uint32_t kEntryChanges = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY |
                                   IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

} // namespace

FolderWatch::FolderWatch(QString folder)
    : folder_(std::move(folder)), inotify_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
}

FolderWatch::~FolderWatch()
{
    if (inotify_ >= 0) close(inotify_);
}

bool FolderWatch::changedSinceLastLook()
{
    if (inotify_ < 0 || folder_.isEmpty()) return true;
    if (watch_ < 0) {
        // The watch starts before the caller reads the folder, so a change made during that
        // reading shows at the next look. A failed add leaves watch_ negative and is tried again.
        watch_ = inotify_add_watch(inotify_, nameOnDisk(folder_).constData(), kEntryChanges);
        return true;
    }
    bool changed = false;
    alignas(inotify_event) char events[4096];
    for (ssize_t size; (size = read(inotify_, events, sizeof events)) > 0;) {
        changed = true;
        for (ssize_t at = 0; at < size;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            // The folder went away or was renamed: watched again, under its name, next look.
            if (event->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_Q_OVERFLOW)) {
                // Removing a watch queues an IN_IGNORED, which this same loop reads; the test
                // keeps it from being removed twice.
                if (watch_ >= 0) inotify_rm_watch(inotify_, watch_);
                watch_ = -1;
            }
            // Events vary in length: len counts the name bytes that follow the fixed part.
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    return changed;
}

MountTableWatch::MountTableWatch(const QString& path)
    : table_(path.startsWith(QLatin1String("/proc/"))
                 ? open(nameOnDisk(path).constData(), O_RDONLY | O_CLOEXEC)
                 : -1),
      folder_(table_ < 0 ? QFileInfo(path).absolutePath() : QString())
{
}

MountTableWatch::~MountTableWatch()
{
    if (table_ >= 0) close(table_);
}

bool MountTableWatch::changedSinceLastLook()
{
    if (table_ < 0) return folder_.changedSinceLastLook();
    // The zero timeout makes this a look, not a wait.
    pollfd table{.fd = table_, .events = POLLPRI, .revents = 0};
    const bool marked = poll(&table, 1, 0) > 0 && (table.revents & (POLLPRI | POLLERR));
    const bool first = !looked_;
    looked_ = true;
    return marked || first;
}
