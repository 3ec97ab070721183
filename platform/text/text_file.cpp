// Text files named by Windows paths: bounded reading, and writing that never damages the old file.
#include "platform/app/failure.h"
#include "platform/system/disk_names.h"
#include "platform/system/drives.h"
#include "platform/system/regular_file.h"
#include "platform/text/safe_save.h"
#include "platform/text/text_lines.h"

using namespace Qt::StringLiterals;

namespace {

[[noreturn]] void cannotOpen(const QString& windowsPath)
{
    throw Failure(u"Cannot open file %1"_s.arg(windowsPath));
}

[[noreturn]] void cannotCreate(const QString& windowsPath)
{
    throw Failure(u"Cannot create file %1"_s.arg(windowsPath));
}

// The Linux path to write: the named file when it exists, else a new entry, with the name as
// given, in the folder that resolves. Never a folder, device or pipe, which a rename would replace.
QString targetPath(const QString& windowsPath)
{
    const DriveMap& drives = DriveMap::instance();
    if (const std::optional<QString> existing = drives.resolve(windowsPath)) {
        if (!isFileOnDisk(*existing)) cannotCreate(windowsPath);
        return *existing;
    }
    const qsizetype cut = std::max({windowsPath.lastIndexOf(u'\\'), windowsPath.lastIndexOf(u'/'),
                                    windowsPath.size() >= 2 && windowsPath[1] == u':' ? qsizetype(1) : -1});
    const QString name = windowsPath.sliced(cut + 1);
    const std::optional<QString> folder = drives.resolve(cut < 0 ? u"."_s : windowsPath.first(cut + 1));
    if (name.isEmpty() || name == u"."_s || name == u".."_s || !folder || !isFolderOnDisk(*folder))
        cannotCreate(windowsPath);
    return *folder + u'/' + name;
}

} // namespace

TextLines readTextLines(const QString& windowsPath)
{
    const std::optional<QString> path = DriveMap::instance().resolve(windowsPath);
    if (!path) cannotOpen(windowsPath);
    const FileBytes file(*path, windowsPath, kMaxTextFileBytes, u"Text exceeds memo capacity"_s);
    TextLines text = decodeTextLines(file.bytes());
    file.checkIntact();
    return text;
}

TextEncoding writeTextLines(const QString& windowsPath, const QStringList& lines, TextEncoding wanted)
{
    return writeText(windowsPath, lines.join(u"\r\n"_s), wanted);
}

TextEncoding writeText(const QString& windowsPath, const QString& text, TextEncoding wanted)
{
    const QString target = targetPath(windowsPath);
    const EncodedText encoded = encodeText(text, wanted);
    const SaveOutcome outcome = saveFile(target, encoded.bytes);
    if (outcome == SaveOutcome::NotCreated) cannotCreate(windowsPath);
    if (outcome == SaveOutcome::NotWritten) throw Failure(u"Stream write error"_s);
    return encoded.encoding;
}
