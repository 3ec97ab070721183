/*
 * Builds the rows of the file and folder lists. A folder is read into entries in one pass, these
 * are filtered by kind and name, and what remains becomes rows that are sorted and split into two
 * lists, where the same index means the same entry. A folder that cannot be opened counts as one
 * without entries.
 */
#include "platform/system/folder_listing.h"

#include "platform/system/disk_names.h"

#include <algorithm>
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
    // Belongs to the open folder: closedir() closes it too.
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
            // Flag 0 follows the link; when that fails, as for a link to nothing, the entry stays
            // System.
            if (fstatat(descriptor, name, &status, 0) == 0)
                kind = S_ISREG(status.st_mode)   ? Kind::File
                       : S_ISDIR(status.st_mode) ? Kind::Folder
                                                 : Kind::System;
        }
        // Costs a system call per entry, so it is made only on request; otherwise readOnly stays
        // false.
        const bool readOnly = wantReadOnly && faccessat(descriptor, name, W_OK, 0) != 0;
        entries.push_back({nameFromDisk(name), kind, readOnly});
    }
    closedir(folder);
    return entries;
}

struct Row {
    QString key;
    QString shown;
    QString name;
};

// Sorts all but the first `kept` rows.
ListRows sortedRows(std::vector<Row>& rows, qsizetype kept = 0)
{
    // "Foto" and "foto" have equal keys, so the name decides and the order does not depend on the
    // disk's.
    std::sort(rows.begin() + kept, rows.end(), [](const Row& a, const Row& b) {
        const int order = a.key.compare(b.key);
        return order != 0 ? order < 0 : a.name < b.name;
    });
    ListRows result;
    result.shown.reserve(rows.size());
    result.names.reserve(rows.size());
    for (Row& row : rows) {
        result.shown.append(std::move(row.shown));
        result.names.append(std::move(row.name));
    }
    return result;
}

// The key includes the bracket, which sorts after digits and before the letters a to z, so
// bracketed folders stand together between such names.
Row rowFor(const QString& name, bool bracketed)
{
    QString shown = shownName(name);
    if (bracketed) shown = u'[' + shown + u']';
    return {shown.toCaseFolded(), shown, name};
}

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
    std::vector<Row> rows;
    rows.reserve(entries.size() + 2);
    // Added before the filters, so the leading dot does not hide them. The condition must match
    // the one that keeps two rows unsorted below.
    if (types.folders && !atDriveRoot)
        for (const QString& own : {u"."_s, u".."_s})
            rows.push_back(rowFor(own, true));
    for (const Entry& entry : entries) {
        if (!types.hidden && entry.name.startsWith(u'.')) continue;
        if (entry.kind == Kind::System && !types.system) continue;
        if (entry.kind == Kind::Folder && !types.folders) continue;
        // Set only when read-only entries are unwanted, as readFolder() was asked for it only
        // then.
        if (entry.readOnly) continue;
        rows.push_back(rowFor(entry.name, entry.kind == Kind::Folder));
    }
    // The folder itself and its parent come first, as "[.]" and "[..]".
    return sortedRows(rows, types.folders && !atDriveRoot ? 2 : 0);
}

ListRows folderRows(const QString& linuxFolder)
{
    std::vector<Row> rows;
    for (const Entry& entry : readFolder(linuxFolder, false))
        if (entry.kind == Kind::Folder && !entry.name.startsWith(u'.'))
            rows.push_back(rowFor(entry.name, false));
    return sortedRows(rows);
}
