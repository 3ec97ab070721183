/*
 * Takes the mount point field from each mountinfo line, undoes its escapes and keeps the paths
 * near a media root, working on the text alone without asking the file system.
 */
#include "platform/system/media_mounts.h"

#include <QDir>
#include <algorithm>

namespace {

// The kernel writes blanks, tabs, newlines and backslashes in paths as "\ooo".
QString unescaped(const QString& field)
{
    QString result;
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QString digits = field.mid(i + 1, 3);
        const bool octal = digits.size() == 3 && std::all_of(digits.begin(), digits.end(),
                                                             [](QChar c) { return c >= u'0' && c <= u'7'; });
        // "\040" becomes a blank and the three digits are skipped; a backslash without three octal
        // digits after it stays as it is.
        if (field[i] == u'\\' && octal) {
            result += QChar(digits.toInt(nullptr, 8));
            i += 3;
        } else {
            result += field[i];
        }
    }
    return result;
}

QStringList mountPoints(const QString& mountInfoText)
{
    QStringList result;
    for (const QString& line : mountInfoText.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(u' ', Qt::SkipEmptyParts);
        // Unescaped only after the split, as a blank decoded earlier would cut the path in two.
        // Shorter lines are skipped.
        if (fields.size() > 4) result += unescaped(fields[4]);
    }
    return result;
}

bool liesUnder(const QString& path, const QString& root)
{
    // The added slash keeps "/media2/PEN" from passing as under "/media".
    const QString prefix = QDir::cleanPath(root) + u'/';
    if (!path.startsWith(prefix)) return false;
    // Under "/media", "ana/PEN" has depth 2 and passes; "ana/PEN/sub" has 3 and does not.
    const qsizetype depth = path.mid(prefix.size()).split(u'/').size();
    return depth == 1 || depth == 2;
}

} // namespace

QStringList mediaMountPoints(const QString& mountInfoText, const QStringList& mediaRoots)
{
    QStringList result;
    for (const QString& mountPoint : mountPoints(mountInfoText)) {
        const QString path = QDir::cleanPath(mountPoint);
        const bool onMedia = std::any_of(mediaRoots.begin(), mediaRoots.end(),
                                         [&](const QString& root) { return liesUnder(path, root); });
        // Mounts stacked on one path repeat it in the text.
        if (onMedia && !result.contains(path)) result += path;
    }
    result.sort();
    return result;
}
