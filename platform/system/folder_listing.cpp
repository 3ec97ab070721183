/*
 * Reads a folder in a single pass and turns its entries into plain names or sorted rows for the
 * lists. entryNames() hands on the pass in disk order, while fileRows() and folderRows() filter it
 * and feed SortedRows, which is filled through add() and then emptied by one final take(). A
 * folder that cannot be opened gives no entries, just as an empty one does.
 */
#include "platform/system/folder_listing.h"

#include "platform/system/disk_names.h"
#include "platform/system/name_order.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

enum class Kind { File, Folder, System };

struct Entry {
    QString name;
    Kind kind;
    bool readOnly;
};

// Reads a folder in one pass. The kind comes from the listing itself where it can, so a large
// folder of plain files costs no stat per entry; links are followed.
std::vector<Entry> readFolder(const QString& linuxFolder, bool wantReadOnly)
{
    std::vector<Entry> entries;
    DIR* folder = opendir(nameOnDisk(linuxFolder).constData());
    if (!folder) return entries;
    const int descriptor = dirfd(folder);
    while (const dirent* entry = readdir(folder)) {
        const char* name = entry->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
        Kind kind = Kind::System;
        if (entry->d_type == DT_REG) {
            kind = Kind::File;
        } else if (entry->d_type == DT_DIR) {
            kind = Kind::Folder;
        } else if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat status {};
            // Without AT_SYMLINK_NOFOLLOW the link's target is examined, so a link to a folder
            // counts as a folder. For a dangling link or a loop the call fails and the kind stays
            // System.
            if (fstatat(descriptor, name, &status, 0) == 0)
                kind = S_ISREG(status.st_mode)   ? Kind::File
                       : S_ISDIR(status.st_mode) ? Kind::Folder
                                                 : Kind::System;
        }
        // Asked only when the caller wants it, which spares a system call per entry; otherwise
        // readOnly is false whatever the user's rights are.
        const bool readOnly = wantReadOnly && faccessat(descriptor, name, W_OK, 0) != 0;
        entries.push_back({nameFromDisk(name), kind, readOnly});
    }
    // Closes descriptor too, which belongs to the stream.
    closedir(folder);
    return entries;
}

// Rows with their sort keys, sorted once all are in.
class SortedRows {
public:
    explicit SortedRows(qsizetype expected) : order_(NameOrder::userLocale())
    {
        rows_.reserve(expected);
        keys_.reserve(expected * 24);
    }

    void add(const QString& name, bool bracketed)
    {
        QString shown = shownName(name);
        if (bracketed) shown = u'[' + shown + u']';
        // The offset is taken before appendKey() grows keys_: after keys of 10 and 7 bytes,
        // closing zeros included, the third row starts at 17. It is no pointer because growing may
        // move the buffer.
        rows_.push_back({keys_.size(), std::move(shown), name});
        order_.appendKey(rows_.back().shown, keys_);
    }

    // All rows but the first `kept`, sorted, after those.
    ListRows take(qsizetype kept = 0)
    {
        const char* keys = keys_.constData();
        std::sort(rows_.begin() + kept, rows_.end(), [keys](const Row& a, const Row& b) {
            // Each key ends in a zero byte, so strcmp stops at its own row's key. Where keys tie,
            // as "Foo" and "foo" do under the C locale, the shown text decides, then the name.
            const int order = std::strcmp(keys + a.key, keys + b.key);
            if (order != 0) return order < 0;
            return a.shown != b.shown ? a.shown < b.shown : a.name < b.name;
        });
        ListRows result;
        result.shown.reserve(rows_.size());
        result.names.reserve(rows_.size());
        for (Row& row : rows_) {
            result.shown.append(std::move(row.shown));
            result.names.append(std::move(row.name));
        }
        return result;
    }

private:
    struct Row {
        qsizetype key; // where its key starts in keys_
        QString shown;
        QString name;
    };

    NameOrder order_;
    QByteArray keys_;
    std::vector<Row> rows_;
};

} // namespace

QStringList entryNames(const QString& linuxFolder)
{
    QStringList names;
    for (Entry& entry : readFolder(linuxFolder, false))
        names.append(std::move(entry.name));
    return names;
}

ListRows fileRows(const QString& linuxFolder, const FileTypes& types, bool atDriveRoot)
{
    const std::vector<Entry> entries = readFolder(linuxFolder, !types.readOnly);
    SortedRows rows(qsizetype(entries.size()) + 2);
    // These two rows must be added before the others, since take(2) leaves the first two unsorted.
    const bool ownRows = types.folders && !atDriveRoot;
    if (ownRows)
        for (const QString& own : {u"."_s, u".."_s})
            rows.add(own, true);
    for (const Entry& entry : entries) {
        if (!types.hidden && entry.name.startsWith(u'.')) continue;
        if (entry.kind == Kind::System && !types.system) continue;
        if (entry.kind == Kind::Folder && !types.folders) continue;
        // Set only when types.readOnly is off, so that option needs no second test here; folders
        // the user may not write to are dropped as well.
        if (entry.readOnly) continue;
        rows.add(entry.name, entry.kind == Kind::Folder);
    }
    // The folder itself and its parent come first, as "[.]" and "[..]".
    return rows.take(ownRows ? 2 : 0);
}

ListRows folderRows(const QString& linuxFolder)
{
    const std::vector<Entry> entries = readFolder(linuxFolder, false);
    SortedRows rows(qsizetype(entries.size()));
    for (const Entry& entry : entries)
        if (entry.kind == Kind::Folder && !entry.name.startsWith(u'.')) rows.add(entry.name, false);
    return rows.take();
}
