/*
 * Checks how text is split into lines, given an encoding and turned back into bytes, and then how
 * whole files are read and saved by Windows path. The first tests call the decoder and the encoder
 * on byte strings alone. The later ones use a fixture that prepares files by their host path, acts
 * on them as "C:\work\...", and then looks at the host side again: bytes, mode, links and the
 * folder's entries. The drive map's home is set once, before the map is first used, and the work
 * folder is emptied before each test and each table case that needs it. Failed saves are provoked
 * with a size limit, a full disk and odd targets, and each must leave the old text and no extra
 * entry.
 */
#include "platform/app/failure.h"
#include "platform/system/disk_names.h"
#include "platform/system/drives.h"
#include "platform/text/text_lines.h"
#include "tests/file_size_limit.h"
#include "tests/qt_print.h"
#include "tests/small_disk.h"
#include "tests/write_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using enum TextEncoding;
using namespace Qt::StringLiterals;

namespace {

// A byte string that may hold NUL bytes.
template <std::size_t N> QByteArray raw(const char (&bytes)[N])
{
    // The length is given so that inner NULs count; N - 1 drops only the literal's own terminator.
    // "a\0b\r\nc" has N = 7 and yields six bytes.
    return QByteArray(bytes, N - 1);
}

// The message of the Failure that `action` throws, or an empty string when it throws none. An
// exception of another type passes through and fails the test.
QString failureOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Failure& failure) {
        return failure.message();
    }
    return {};
}

// A file that cannot be opened gives the same empty array as an empty one, so only a comparison
// with non-empty bytes proves that the file is there.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Follows symbolic links. When stat fails the result stays all zeros, so a missing file shows up
// as mode 0 and not as an error.
struct stat statusOf(const QString& path)
{
    struct stat status {};
    stat(path.toLocal8Bit().constData(), &status);
    return status;
}

// Holds the file type as well as the permissions: callers mask with 07777 to compare permissions,
// or test the type with S_ISFIFO.
mode_t modeOf(const QString& path)
{
    return statusOf(path).st_mode;
}

// The shell's drive map in a home of this test program: C: is a folder of it and P: is /proc. Each
// test works in a folder of its own on C:, "C:\work".
class TextFileTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Static, so that the folder outlives the suite's set-up and is removed only as the
        // program ends.
        static QTemporaryDir home;
        // Must come before the first use of the drive map below, so that the map is made for this
        // home and not for the user's own.
        qputenv("ORVIK_HOME", home.path().toUtf8());
        drives_ = home.path() + "/drives";
        DriveMap::instance();
        // The link needs the drives folder to exist, and nothing here creates it, so the drive map
        // is started first.
        QFile::link("/proc", drives_ + "/p");
    }

    void SetUp() override { startAfresh(); }

    // An empty "C:\work", also for each case of a table.
    void startAfresh()
    {
        // The host side of "C:\work". What an earlier test or table case left is removed first,
        // since the tests compare the folder's whole listing.
        folder_ = drives_ + "/c/work";
        QDir(folder_).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder_));
    }

    QString path(const QString& name) const { return folder_ + "/" + name; }
    QStringList entries(const QString& folder = ".") const
    {
        // Hidden and system entries count too, so a temporary file left behind by a save, or a
        // pipe, appears in the list.
        return QDir(path(folder))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    // Static because the suite's set-up fills it before any fixture object exists.
    static inline QString drives_;
    QString folder_;
};

} // namespace

TEST(TextLines, DecodesLinesAndTheirEncoding)
{
    // One encoding holds for the whole text: a single invalid sequence makes every byte
    // Windows-1252, so C3 A9 E9 reads as "Ã©é" and not as "éé". Only bytes before the first NUL
    // are judged, which is why an FF after it leaves the text UTF-8. Line ends separate lines:
    // "\n\r" is two ends and gives three empty lines, while an empty file has no line at all.
    const struct {
        const char* name;
        QByteArray file;
        QStringList lines;
        TextEncoding encoding;
    } cases[] = {
        {"empty file", "", {}, Utf8},
        {"one line", "uno", {"uno"}, Utf8},
        {"CR LF", "uno\r\ndos", {"uno", "dos"}, Utf8},
        {"lone CR and lone LF", "a\rb\nc\r\nd", {"a", "b", "c", "d"}, Utf8},
        {"trailing line end", "uno\r\n", {"uno", ""}, Utf8},
        {"only a line end", "\r\n", {"", ""}, Utf8},
        {"LF then CR", "\n\r", {"", "", ""}, Utf8},
        {"CR then CR LF", "a\r\r\nb", {"a", "", "b"}, Utf8},
        {"NUL ends the text", raw("a\0b\r\nc"), {"a"}, Utf8},
        {"NUL first", raw("\0abc"), {}, Utf8},
        {"UTF-8", "caf\xc3\xa9 \xe2\x82\xac", {u"café €"_s}, Utf8},
        {"UTF-8 byte-order mark kept",
         "\xef\xbb\xbf"
         "BOM",
         {u"\uFEFFBOM"_s},
         Utf8},
        {"Windows-1252", "caf\xe9", {u"café"_s}, Windows1252},
        {"undefined bytes as C1 controls",
         "\x80 \x81\x8d\x8f\x90\x9d",
         {u"€ \u0081\u008D\u008F\u0090\u009D"_s},
         Windows1252},
        {"byte-order mark in Windows-1252", "\xef\xbb\xbf\xe9", {u"ï»¿é"_s}, Windows1252},
        {"UTF-8 and Windows-1252 mixed", "\xc3\xa9\xe9", {u"Ã©é"_s}, Windows1252},
        {"overlong UTF-8", "\xc0\xaf", {u"À¯"_s}, Windows1252},
        {"UTF-8 surrogate", "\xed\xa0\x80", {u"í\u00A0€"_s}, Windows1252},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", {u"ô\u0090€€"_s}, Windows1252},
        {"cut UTF-8 sequence", "\xe2\x82", {u"â‚"_s}, Windows1252},
        {"encoding judged before the NUL", raw("caf\xc3\xa9\0\xff"), {u"café"_s}, Utf8},
        {"Windows-1252 before the NUL", raw("\xe9\0\xc3\xa9"), {u"é"_s}, Windows1252},
    };
    for (const auto& c : cases) {
        const TextLines text = decodeTextLines(c.file);
        EXPECT_EQ(text.lines, c.lines) << c.name;
        EXPECT_EQ(text.encoding, c.encoding) << c.name;
    }
}

TEST(TextLines, WritingBackKeepsTheBytesButForLineEnds)
{
    // Every line end comes back as CR LF, and what follows a NUL is dropped. A final line end
    // survives because it decodes to a last empty line: "uno\r\n" becomes {"uno", ""}, which joins
    // to the same bytes.
    const struct {
        QByteArray file;
        QByteArray written;
    } cases[] = {
        {"", ""},
        {"uno\r\ndos", "uno\r\ndos"},
        {"uno\r\n", "uno\r\n"},
        {"\r\n\r\n", "\r\n\r\n"},
        {"\xef\xbb\xbf"
         "BOM\r\n",
         "\xef\xbb\xbf"
         "BOM\r\n"},
        {"caf\xe9\r\n\x81\x9d", "caf\xe9\r\n\x81\x9d"},
        {"\xef\xbb\xbf\xe9", "\xef\xbb\xbf\xe9"},
        {"a\nb\rc\r\n", "a\r\nb\r\nc\r\n"},
        {raw("uno\r\ndos\0tres"), "uno\r\ndos"},
    };
    for (const auto& c : cases) {
        const TextLines text = decodeTextLines(c.file);
        const EncodedText encoded = encodeTextLines(text.lines, text.encoding);
        // Shown in hex on failure, as the bytes may be unprintable or hold a NUL.
        EXPECT_EQ(encoded.bytes, c.written) << c.file.toHex().toStdString();
        EXPECT_EQ(encoded.encoding, text.encoding) << c.file.toHex().toStdString();
    }
}

TEST(TextLines, EveryWindows1252ByteComesBack)
{
    QByteArray file;
    // Zero is left out because it would end the text, CR and LF because they would split the line.
    // The other 253 bytes must stay on one line.
    for (int byte = 1; byte < 256; ++byte)
        if (byte != '\r' && byte != '\n') file += char(byte);
    const TextLines text = decodeTextLines(file);
    ASSERT_EQ(text.encoding, Windows1252);
    // Byte 0x80 sits at index 125: 127 bytes come before it when counting from 1, less the CR and
    // LF left out.
    EXPECT_EQ(QString(text.lines.value(0)[0x80 - 3]), u"€"_s);
    EXPECT_EQ(encodeTextLines(text.lines, Windows1252).bytes, file);
}

TEST(TextLines, WritesUtf8WhenWindows1252CannotHoldACharacter)
{
    // One character without a Windows-1252 byte turns the whole text to UTF-8, so "año" is written
    // with C3 B1 because of the line after it. U+0081 fits, as byte 81 is undefined and stands for
    // itself; U+0080 does not, as byte 80 is the euro sign. A text wanted in UTF-8 stays so even
    // where Windows-1252 could hold it.
    const struct {
        QStringList lines;
        TextEncoding wanted;
        QByteArray bytes;
        TextEncoding encoding;
    } cases[] = {
        {{u"5 €"_s}, Windows1252, "5 \x80", Windows1252},
        {{u"\u0081"_s}, Windows1252, "\x81", Windows1252},
        {{u"\u0080"_s}, Windows1252, "\xc2\x80", Utf8},
        {{u"año"_s, u"日本"_s}, Windows1252, "a\xc3\xb1o\r\n\xe6\x97\xa5\xe6\x9c\xac", Utf8},
        {{u"año"_s}, Utf8, "a\xc3\xb1o", Utf8},
        {{}, Windows1252, "", Windows1252},
    };
    for (const auto& c : cases) {
        const EncodedText encoded = encodeTextLines(c.lines, c.wanted);
        EXPECT_EQ(encoded.bytes, c.bytes) << c.lines.join('|').toStdString();
        EXPECT_EQ(encoded.encoding, c.encoding) << c.lines.join('|').toStdString();
    }
}

TEST(TextLines, RefusesTextsBeyondTheMemoCapacity)
{
    const QString capacity = "Text exceeds memo capacity";
    // A single line, so that only the size in bytes can be the cause.
    EXPECT_EQ(failureOf([] { decodeTextLines(QByteArray(kMaxTextFileBytes + 1, 'a')); }), capacity);
    // N line ends make N + 1 lines: kMaxTextLines of them are one line too many, and one fewer,
    // below, gives exactly the largest count allowed.
    EXPECT_EQ(failureOf([] { decodeTextLines(QByteArray(kMaxTextLines, '\n')); }), capacity);
    EXPECT_EQ(decodeTextLines(QByteArray(kMaxTextLines - 1, '\n')).lines.size(), kMaxTextLines);
}

TEST_F(TextFileTest, ReadsFilesByWindowsPath)
{
    // The literal is split because the "a" after \xf1 is a hex digit and would be read as part of
    // the escape.
    writeFile(path("Notas.txt"), "uno\r\nma\xf1"
                                 "ana");
    const TextLines text = readTextLines("c:\\WORK\\notas.TXT");
    EXPECT_EQ(text.lines, QStringList({"uno", u"mañana"_s}));
    EXPECT_EQ(text.encoding, Windows1252);
}

TEST_F(TextFileTest, ReadsFilesThatClaimNoSize)
{
    // Files in /proc report a size of zero, so a reader that trusted the size would return no
    // lines.
    EXPECT_TRUE(readTextLines("P:\\self\\status").lines.value(0).startsWith("Name:"));
}

TEST_F(TextFileTest, ReadingFailures)
{
    writeFile(path("grande.txt"), "");
    ASSERT_TRUE(QFile::resize(path("grande.txt"), kMaxTextFileBytes + 1)); // sparse: takes no disk
    QDir(folder_).mkdir("carpeta");
    ASSERT_EQ(mkfifo(path("tubo").toLocal8Bit().constData(), 0600), 0);
    // A path that cannot be opened is named in the message just as the caller gave it, whether the
    // file, the folder or the drive is at fault. Size and read errors carry no path.
    const struct {
        QString windowsPath;
        QString message;
    } cases[] = {
        {"C:\\work\\falta.txt", "Cannot open file C:\\work\\falta.txt"},
        {"C:\\falta\\nota.txt", "Cannot open file C:\\falta\\nota.txt"},
        {"Q:\\nota.txt", "Cannot open file Q:\\nota.txt"},
        {"C:\\work\\carpeta", "Cannot open file C:\\work\\carpeta"},
        {"C:\\work\\tubo", "Cannot open file C:\\work\\tubo"}, // a pipe would wait for a writer
        {"C:\\work\\grande.txt", "Text exceeds memo capacity"},
        {"P:\\self\\mem", "Stream read error"}, // the first page of memory is never mapped
    };
    for (const auto& c : cases)
        EXPECT_EQ(failureOf([&] { readTextLines(c.windowsPath); }), c.message) << c.windowsPath.toStdString();
}

TEST_F(TextFileTest, WritesNewFilesWithTheirNameAsGiven)
{
    QDir(folder_).mkdir("Cartas");
    // The existing folder is found whatever the case of its name, but the new file takes its name
    // exactly as typed. The last empty line becomes the final CR LF.
    EXPECT_EQ(writeTextLines("C:\\work\\CARTAS\\Nueva.TXT", {"uno", "dos", ""}, Utf8), Utf8);
    EXPECT_EQ(contents(path("Cartas/Nueva.TXT")), "uno\r\ndos\r\n");
}

TEST_F(TextFileTest, ReplacesAnExistingFileKeepingItsNameAndPermissions)
{
    writeFile(path("notas.txt"), "viejo");
    ASSERT_EQ(chmod(path("notas.txt").toLocal8Bit().constData(), 0640), 0);
    EXPECT_EQ(writeTextLines("C:\\work\\NOTAS.TXT", {u"año"_s}, Windows1252), Windows1252);
    // One entry under the old name: the save neither made a second file in capitals nor left a
    // temporary one.
    EXPECT_EQ(entries(), QStringList{"notas.txt"});
    EXPECT_EQ(contents(path("notas.txt")), "a\xf1o");
    EXPECT_EQ(modeOf(path("notas.txt")) & 07777, 0640u);
}

// Names in another encoding than UTF-8, as older disks hold them, keep their bytes.
TEST_F(TextFileTest, NamesNotValidInUtf8AreWrittenAndReadUnderTheirOwnBytes)
{
    const QByteArray folder = QFile::encodeName(folder_) + "/a\xf1o";
    ASSERT_EQ(mkdir(folder.constData(), 0700), 0);
    const QString windowsPath =
        u"C:\\work\\"_s + nameFromDisk("a\xf1o") + u'\\' + nameFromDisk("nota\xe9.txt");
    // Opens the file by its raw bytes, without passing the name through a QString. A QFile opened
    // on a FILE* does not close it, hence the fclose. "(missing)" keeps a file that is not there
    // apart from an empty one.
    const auto bytesOnDisk = [&] {
        QFile file;
        FILE* opened = fopen(folder.constData() + QByteArray("/nota\xe9.txt"), "rb");
        if (!opened || !file.open(opened, QIODevice::ReadOnly)) return QByteArray("(missing)");
        const QByteArray bytes = file.readAll();
        fclose(opened);
        return bytes;
    };
    writeTextLines(windowsPath, {"uno"}, Windows1252);
    EXPECT_EQ(bytesOnDisk(), "uno");
    // The first write created the file; this one has to find it again by the same bytes and
    // replace it.
    writeTextLines(windowsPath, {"dos"}, Windows1252);
    EXPECT_EQ(bytesOnDisk(), "dos");
    EXPECT_EQ(readTextLines(windowsPath).lines, QStringList{"dos"});
    // Nothing else was left beside it, and the temporary folder can go.
    EXPECT_EQ(unlink(folder + "/nota\xe9.txt"), 0);
    EXPECT_EQ(rmdir(folder.constData()), 0);
}

TEST_F(TextFileTest, ReadAndWrittenBackUneditedKeepsItsBytes)
{
    // The lone E9 makes the file Windows-1252, so the byte-order mark is read as three ordinary
    // characters and must return as the same three bytes.
    const QByteArray file = "\xef\xbb\xbf"
                            "caf\xe9\r\n\x81\r\n";
    writeFile(path("viejo.txt"), file);
    const TextLines text = readTextLines("C:\\work\\viejo.txt");
    writeTextLines("C:\\work\\viejo.txt", text.lines, text.encoding);
    EXPECT_EQ(contents(path("viejo.txt")), file);
}

TEST_F(TextFileTest, CreationFailuresLeaveEverythingAsItWas)
{
    QDir(folder_).mkdir("carpeta");
    ASSERT_EQ(mkfifo(path("tubo").toLocal8Bit().constData(), 0600), 0);
    struct Case {
        QString windowsPath;
        QString why;
    };
    std::vector<Case> cases = {
        {"C:\\falta\\nota.txt", "missing folder"},
        {"Q:\\nota.txt", "unknown drive"},
        {"C:\\work\\carpeta", "a folder"},
        {"C:\\work\\tubo", "a pipe, which a rename would replace"},
        {"C:\\work\\", "no name"},
        {"P:\\nota.txt", "a folder where nothing can be created"},
    };
    if (geteuid() != 0) { // root writes into read-only folders
        QDir(folder_).mkdir("leer");
        QFile::setPermissions(path("leer"), QFile::ReadOwner | QFile::ExeOwner);
        cases.push_back({"C:\\work\\leer\\nota.txt", "a read-only folder"});
    }
    // Taken once all targets are planted, the read-only folder included, so that any difference
    // afterwards comes from the saves.
    const QStringList before = entries();
    for (const Case& c : cases)
        EXPECT_EQ(failureOf([&] { writeTextLines(c.windowsPath, {"x"}, Utf8); }),
                  "Cannot create file " + c.windowsPath)
            << c.why.toStdString();
    EXPECT_EQ(entries(), before);
    // The listing holds only names, so the kinds are checked too: a regular file put in place of
    // the folder or the pipe would have the same name.
    EXPECT_TRUE(QFileInfo(path("carpeta")).isDir());
    EXPECT_TRUE(S_ISFIFO(modeOf(path("tubo"))));
}

// A file under test with the links it may have: another name of the same file, or a symbolic link
// through which it is saved.
enum class Link { None, Hard, Symbolic };

// Both names must be in the same folder, as the symbolic link holds only the bare file name.
// Link::None makes nothing.
void makeLink(Link link, const QString& file, const QString& other)
{
    if (link == Link::Hard) {
        ASSERT_EQ(::link(file.toLocal8Bit().constData(), other.toLocal8Bit().constData()), 0);
    }
    if (link == Link::Symbolic) {
        ASSERT_TRUE(QFile::link(QFileInfo(file).fileName(), other));
    }
}

// While it lives, root may not give files away, as a saver who is not root may not.
class WithoutChown {
public:
    WithoutChown()
    {
        syscall(SYS_capget, &header_, saved_);
        // Only the effective set loses the capability. It stays in the permitted set, which is
        // what lets the destructor raise it again.
        __user_cap_data_struct less[2] = {saved_[0], saved_[1]};
        less[CAP_TO_INDEX(CAP_CHOWN)].effective &= ~CAP_TO_MASK(CAP_CHOWN);
        dropped_ = syscall(SYS_capset, &header_, less) == 0;
    }
    ~WithoutChown()
    {
        // Restores the saved sets only if they were changed.
        if (dropped_) syscall(SYS_capset, &header_, saved_);
    }
    bool dropped() const { return dropped_; }

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    // Version 3 of the interface spreads the capability bits over two elements, so the kernel
    // reads and writes both.
    __user_cap_data_struct saved_[2]{};
    bool dropped_ = false;
};

TEST_F(TextFileTest, SavingKeepsTheFileItsLinksAndItsMode)
{
    const QByteArray saved = "nuevo\r\ntexto";
    for (const mode_t mode : {0640, 02750, 04755, 01644, 06770}) {
        for (const Link link : {Link::None, Link::Hard, Link::Symbolic}) {
            const std::string what =
                "mode " + QString::number(mode, 8).toStdString() + ", link " + std::to_string(int(link));
            startAfresh();
            writeFile(path("notas.txt"), "viejo");
            // The mode is set after the write, since writing to a file can clear its set-user-ID
            // and set-group-ID bits.
            ASSERT_EQ(chmod(path("notas.txt").toLocal8Bit().constData(), mode), 0);
            makeLink(link, path("notas.txt"), path("otro.txt"));
            const ino_t inode = statusOf(path("notas.txt")).st_ino;
            const QStringList before = entries();

            writeTextLines(link == Link::Symbolic ? "C:\\work\\otro.txt" : "C:\\work\\notas.txt",
                           {"nuevo", "texto"}, Utf8);
            EXPECT_EQ(contents(path("notas.txt")), saved) << what;
            EXPECT_EQ(modeOf(path("notas.txt")) & 07777, mode) << what;
            EXPECT_EQ(entries(), before) << what;
            if (link == Link::Hard) {
                EXPECT_EQ(contents(path("otro.txt")), saved) << what;
                // The same inode means the file was rewritten in place. A new file renamed over it
                // would leave the other name with the old text.
                EXPECT_EQ(statusOf(path("notas.txt")).st_ino, inode) << what;
            }
            if (link == Link::Symbolic) {
                // The save must go through the link to its target; a rename over the link itself
                // would turn it into a regular file.
                EXPECT_EQ(QFileInfo(path("otro.txt")).symLinkTarget(), path("notas.txt")) << what;
            }
        }
    }
}

TEST_F(TextFileTest, SavingKeepsAnotherUsersOwnership)
{
    if (geteuid() != 0) GTEST_SKIP() << "only root gives files away";
    for (const bool mayChown : {true, false}) {
        startAfresh();
        writeFile(path("ajeno.txt"), "viejo");
        ASSERT_EQ(chown(path("ajeno.txt").toLocal8Bit().constData(), 65534, 65534), 0);
        // Has to follow the chown, which clears the set-group-ID bit of an executable file.
        ASSERT_EQ(chmod(path("ajeno.txt").toLocal8Bit().constData(), 02775), 0);
        const QStringList before = entries();
        {
            // Lives only as long as the save, so that the next case can give its file away again.
            // Without the capability a newly made file could not be handed to the other user, yet
            // the owner must still be the same.
            std::optional<WithoutChown> without;
            if (!mayChown) {
                ASSERT_TRUE(without.emplace().dropped());
            }
            writeTextLines("C:\\work\\ajeno.txt", {"nuevo"}, Utf8);
        }
        const struct stat status = statusOf(path("ajeno.txt"));
        EXPECT_EQ(contents(path("ajeno.txt")), "nuevo") << mayChown;
        EXPECT_EQ(status.st_uid, 65534u) << mayChown;
        EXPECT_EQ(status.st_gid, 65534u) << mayChown;
        EXPECT_EQ(status.st_mode & 07777, 02775u) << mayChown;
        EXPECT_EQ(entries(), before) << mayChown;
    }
}

// A write refused past the file-size limit fails as one on a full disk does, without one, whether
// the text would reach the disk at once or only as the file is closed.
TEST_F(TextFileTest, AFailedWriteLeavesTheOldText)
{
    const QByteArray old = "viejo\r\ncontenido";
    // The limits are chosen against the 16 bytes of the old text. With 2, neither "tiny" nor a
    // copy of the old text fits. With 4096, the copy of a linked file fits, the 100000 characters
    // written in place do not, and the old 16 bytes can still be put back.
    const struct {
        const char* why;
        rlim_t limit;
        QString text;
        Link link;
    } cases[] = {
        {"a few bytes", 2, "tiny", Link::None},
        {"more than a buffer", 4096, QString(100000, u'x'), Link::None},
        {"a linked file, whose copy cannot be made", 2, "tiny", Link::Hard},
        {"a linked file, written in place and put back", 4096, QString(100000, u'x'), Link::Hard},
    };
    for (const auto& c : cases) {
        startAfresh();
        writeFile(path("notas.txt"), old);
        makeLink(c.link, path("notas.txt"), path("otro.txt"));
        const QStringList before = entries();
        QString message;
        {
            // The limit ends with this block, before anything is checked.
            const FileSizeLimit limit(c.limit);
            message = failureOf([&] { writeTextLines("C:\\work\\notas.txt", {c.text}, Utf8); });
        }
        EXPECT_EQ(message, "Stream write error") << c.why;
        EXPECT_EQ(contents(path("notas.txt")), old) << c.why;
        if (c.link == Link::Hard) {
            EXPECT_EQ(contents(path("otro.txt")), old) << c.why;
        }
        EXPECT_EQ(entries(), before) << c.why;
    }
}

TEST_F(TextFileTest, AFullDiskLeavesTheOldText)
{
    const QByteArray old(150 * 1024, 'v');
    for (const Link link : {Link::None, Link::Hard}) {
        startAfresh();
        const SmallDisk disk(path("lleno"));
        if (!disk.mounted()) GTEST_SKIP() << "needs root and a tmpfs to mount";
        writeFile(path("lleno/notas.txt"), old);
        makeLink(link, path("lleno/notas.txt"), path("lleno/otro.txt"));
        // Filled only once the old text and its link are in place, as there would be no room for
        // them later.
        disk.fill();
        // Listed after the filling, so that whatever it left on the disk is not taken for a
        // leftover of the save.
        const QStringList before = entries("lleno");

        // The new text is far shorter than the old and would fit over it, but the save must still
        // fail, as there is no room for a new file or for a copy of the linked one.
        EXPECT_EQ(failureOf([] { writeTextLines("C:\\work\\lleno\\notas.txt", {"tiny"}, Utf8); }),
                  "Stream write error")
            << int(link);
        EXPECT_EQ(contents(path("lleno/notas.txt")), old) << int(link);
        if (link == Link::Hard) {
            EXPECT_EQ(contents(path("lleno/otro.txt")), old);
        }
        EXPECT_EQ(entries("lleno"), before) << int(link);
    }
}
