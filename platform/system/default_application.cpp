/*
 * Finds the program the desktop would open a MIME type with and turns its desktop entry into an
 * argv. defaultApplication walks the choice files and then the caches, commandOf checks each entry
 * id it finds there, and execArguments splits the Exec line. An entry that fails a check gives
 * nothing, and the search goes on with the next id. Files are read anew at each call, and order
 * decides throughout: earlier folders, files and ids win.
 */
#include "platform/system/default_application.h"

#include "platform/system/drives.h"
#include "platform/system/regular_file.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QStandardPaths>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// Desktop files are small; anything larger is not one.
constexpr qint64 kMaxDesktopFile = 1024 * 1024;

using Group = QMap<QString, QString>;

// One group of a desktop-style file ("[Desktop Entry]", "[Default Applications]"): its keys and raw
// values; localised keys ("Name[es]") are kept under their full names and never asked for.
Group readGroup(const QString& path, const QString& groupName)
{
    QFile file;
    // A file that cannot be opened or is too large reads as an empty group, so callers see only
    // missing keys.
    if (!openRegularFile(path, file) || file.size() > kMaxDesktopFile) return {};
    Group group;
    bool inGroup = false;
    for (const QByteArray& rawLine : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        if (line.startsWith(u'[')) {
            // Each header line decides anew, so the keys of a following group are left out.
            inGroup = line == u'[' + groupName + u']';
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // A line with no equals sign, or with nothing before it, has no key.
        if (!inGroup || equals <= 0) continue;
        const QString key = line.left(equals).trimmed();
        // The first of two equal keys counts.
        if (!group.contains(key)) group.insert(key, line.mid(equals + 1).trimmed());
    }
    return group;
}

// A string value's escapes: \s \n \t \r \\.
QString unescaped(const QString& value)
{
    // One pass, so what an escape gives is not read again: the three characters \\s become \s, not
    // a space.
    QString result;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A backslash at the very end has nothing to escape and stays.
        if (value[i] != u'\\' || i + 1 == value.size()) {
            result += value[i];
            continue;
        }
        const QChar next = value[++i];
        switch (next.unicode()) {
        case u's':
            result += u' ';
            break;
        case u'n':
            result += u'\n';
            break;
        case u't':
            result += u'\t';
            break;
        case u'r':
            result += u'\r';
            break;
        case u'\\':
            result += u'\\';
            break;
        default:
            result += u'\\';
            result += next;
            break; // left for the Exec quoting rules
        }
    }
    return result;
}

QStringList listValue(const QString& value)
{
    // Lists may end in a semicolon: "a.desktop;b.desktop;" gives two ids.
    return value.split(u';', Qt::SkipEmptyParts);
}

// The full path of a program named by an Exec line or a TryExec key, when it is an executable file.
QString programPath(const QString& program)
{
    // A bare name is searched for in PATH. One with a slash must be absolute, so the result does
    // not depend on the working directory.
    if (!program.contains(u'/')) return QStandardPaths::findExecutable(program);
    const QFileInfo file(program);
    return file.isAbsolute() && file.isFile() && file.isExecutable() ? program : QString();
}

// The first copy of a desktop entry decides, even when it hides the entry.
QString entryFile(const DesktopPlaces& places, const QString& id)
{
    // An id is a plain file name directly below applications; one with a slash would lead to
    // another folder.
    if (id.contains(u'/') || !id.endsWith(u".desktop"_s)) return {};
    for (const QString& dir : places.dataDirs) {
        const QString path = dir + u"/applications/"_s + id;
        if (QFileInfo::exists(path)) return path;
    }
    return {};
}

// The argv for one entry id, or nothing when the entry cannot be used, which sends the caller on
// to the next id.
std::optional<QStringList> commandOf(const DesktopPlaces& places, const QString& id, const QString& file)
{
    const QString path = entryFile(places, id);
    if (path.isEmpty()) return std::nullopt;
    const Group entry = readGroup(path, u"Desktop Entry"_s);
    if (entry.value(u"Type"_s) != u"Application"_s || entry.value(u"Hidden"_s) == u"true"_s ||
        entry.value(u"Terminal"_s) == u"true"_s)
        return std::nullopt;
    if (entry.contains(u"TryExec"_s) && programPath(unescaped(entry.value(u"TryExec"_s))).isEmpty())
        return std::nullopt;
    // The value's escapes come out before the Exec quoting is read, because they are two layers:
    // \\$ in the file is \$ after the first, and a plain $ inside quotes after the second.
    std::optional<QStringList> argv =
        execArguments(unescaped(entry.value(u"Exec"_s)), file, unescaped(entry.value(u"Name"_s)),
                      unescaped(entry.value(u"Icon"_s)), path);
    if (!argv || argv->isEmpty()) return std::nullopt;
    // The program must be there even when TryExec is absent. Its full path then replaces the name
    // in the Exec line.
    const QString program = programPath(argv->first());
    if (program.isEmpty()) return std::nullopt;
    (*argv)[0] = program;
    return argv;
}

// The mimeapps.list files in the order they count, the legacy defaults.list after each data folder's.
QStringList choiceFiles(const DesktopPlaces& places)
{
    // Within a folder the desktop's own file comes before the common one: with the desktop "kde",
    // kde-mimeapps.list, then mimeapps.list. All configuration folders come before the data
    // folders.
    QStringList files;
    const auto add = [&](const QString& dir, bool legacy) {
        for (const QString& desktop : places.desktops)
            files += dir + u'/' + desktop + u"-mimeapps.list"_s;
        files += dir + u"/mimeapps.list"_s;
        if (legacy) files += dir + u"/defaults.list"_s;
    };
    for (const QString& dir : places.configDirs)
        add(dir, false);
    for (const QString& dir : places.dataDirs)
        add(dir + u"/applications"_s, true);
    return files;
}

// A colon-separated list from the environment; an empty variable counts as unset.
QStringList fromEnvironment(const char* name, const QString& fallback)
{
    const QString value = qEnvironmentVariable(name);
    return (value.isEmpty() ? fallback : value).split(u':', Qt::SkipEmptyParts);
}

// A single folder from the environment, not split at colons. Without the variable and without a
// home it is empty, and the caller leaves it out.
QString fromEnvironment(const char* name, const QString& home, const QString& belowHome)
{
    const QString value = qEnvironmentVariable(name);
    if (!value.isEmpty()) return value;
    return home.isEmpty() ? QString() : home + belowHome;
}

} // namespace

DesktopPlaces DesktopPlaces::fromEnvironment()
{
    const QString home = userHome();
    DesktopPlaces places;
    // The leading :: reaches the helpers above; without it the name would mean this member
    // function, which takes no arguments.
    const QString configHome = ::fromEnvironment("XDG_CONFIG_HOME", home, u"/.config"_s);
    const QString dataHome = ::fromEnvironment("XDG_DATA_HOME", home, u"/.local/share"_s);
    if (!configHome.isEmpty()) places.configDirs += configHome;
    places.configDirs += ::fromEnvironment("XDG_CONFIG_DIRS", u"/etc/xdg"_s);
    if (!dataHome.isEmpty()) places.dataDirs += dataHome;
    places.dataDirs += ::fromEnvironment("XDG_DATA_DIRS", u"/usr/local/share:/usr/share"_s);
    for (const QString& desktop : ::fromEnvironment("XDG_CURRENT_DESKTOP", QString()))
        places.desktops += desktop.toLower();
    return places;
}

std::optional<QStringList> defaultApplication(const DesktopPlaces& places, const QString& mimeType,
                                              const QString& file)
{
    // The first id of the list whose entry gives a command. An uninstalled or unusable choice is
    // passed over, not reported.
    const auto firstUsable = [&](const QString& ids) -> std::optional<QStringList> {
        for (const QString& id : listValue(ids))
            if (std::optional<QStringList> command = commandOf(places, id.trimmed(), file)) return command;
        return std::nullopt;
    };
    for (const QString& choices : choiceFiles(places))
        if (auto command = firstUsable(readGroup(choices, u"Default Applications"_s).value(mimeType)))
            return command;
    // The caches only say what can open the type, so they are asked after every choice file has
    // failed to give a command.
    for (const QString& dir : places.dataDirs) {
        const QString cache = dir + u"/applications/mimeinfo.cache"_s;
        if (auto command = firstUsable(readGroup(cache, u"MIME Cache"_s).value(mimeType))) return command;
    }
    return std::nullopt;
}

// Reads the line once, character by character: current gathers the argument being built, quoted
// tells whether a quote is open, and a blank outside quotes ends the argument. Filled-in values
// are appended without being read again, so a file name with spaces or a percent sign stays within
// one argument.
std::optional<QStringList> execArguments(const QString& exec, const QString& file, const QString& name,
                                         const QString& icon, const QString& entryPath)
{
    const QString url = file.isEmpty() ? QString() : QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded);
    QStringList arguments;
    QString current;
    // Kept apart from current, so that a quoted empty string still makes an empty argument.
    bool inArgument = false;
    bool quoted = false;
    // An argument that is a field code alone stands for zero or more whole arguments.
    const auto finish = [&] {
        if (!inArgument) return;
        arguments += current;
        current.clear();
        inArgument = false;
    };
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            if (c == u'"') {
                quoted = false;
            } else if (c == u'\\' && i + 1 < exec.size() && QStringView(u"\"`$\\").contains(exec[i + 1])) {
                // Inside quotes a backslash escapes only the four characters tested above; before
                // any other it stays as text.
                current += exec[++i];
            } else if (c == u'%') {
                return std::nullopt;
            } else {
                current += c;
            }
            continue;
        }
        if (c == u' ' || c == u'\t') {
            finish();
            continue;
        }
        inArgument = true;
        if (c == u'"') {
            quoted = true;
            continue;
        }
        if (c != u'%') {
            current += c;
            continue;
        }
        if (i + 1 == exec.size()) return std::nullopt;
        const QChar code = exec[++i];
        // Here i is already on the code letter, so the next character tells whether the argument
        // ends. In "viewer %f" the code is alone; in "viewer --file=%f" it is not, and without a
        // file "--file=" remains.
        const bool alone =
            current.isEmpty() && (i + 1 == exec.size() || exec[i + 1] == u' ' || exec[i + 1] == u'\t');
        switch (code.unicode()) {
        case u'%':
            current += u'%';
            break;
        case u'f':
        case u'F':
            current += file;
            break;
        case u'u':
        case u'U':
            current += url;
            break;
        case u'c':
            current += name;
            break;
        case u'k':
            current += entryPath;
            break;
        case u'i':
            // The code gives two arguments, which cannot be joined to other text.
            if (!alone) return std::nullopt;
            if (!icon.isEmpty()) {
                arguments += u"--icon"_s;
                // The option is already in the list; the icon's name waits in current for finish()
                // to add it.
                current = icon;
            }
            break;
        case u'd':
        case u'D':
        case u'n':
        case u'N':
        case u'v':
        case u'm':
            break; // deprecated, taken out
        default:
            return std::nullopt;
        }
        // A code alone that gave nothing leaves no empty argument behind.
        if (alone && current.isEmpty() && code != u'%') inArgument = false;
    }
    if (quoted) return std::nullopt;
    // The last argument has no blank after it to end it.
    finish();
    return arguments;
}
