#include "platform/app/failure.h"
#include "platform/system/drives.h"
#include "platform/text/text_lines.h"
#include "tests/qt_print.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using enum TextEncoding;
using namespace Qt::StringLiterals;

namespace {

// A byte string that may hold NUL bytes.
template <std::size_t N> QByteArray raw(const char (&bytes)[N])
{
    return QByteArray(bytes, N - 1);
}

QString failureOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Failure& failure) {
        return failure.message();
    }
    return {};
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

mode_t modeOf(const QString& path)
{
    struct stat status {};
    return stat(path.toLocal8Bit().constData(), &status) == 0 ? status.st_mode : 0;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The shell's drive map in a home of this test program: C: is a folder of it and P: is /proc. Each
// test works in a folder of its own on C:, "C:\work".
class TextFileTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static QTemporaryDir home;
        qputenv("ORVIK_HOME", home.path().toUtf8());
        drives_ = home.path() + "/drives";
        DriveMap::instance();
        QFile::link("/proc", drives_ + "/p");
    }

    void SetUp() override
    {
        folder_ = drives_ + "/c/work";
        QDir(folder_).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder_));
    }

    QString path(const QString& name) const { return folder_ + "/" + name; }
    QStringList entries() const { return QDir(folder_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }

    static inline QString drives_;
    QString folder_;
};

} // namespace

TEST(TextLines, DecodesLinesAndTheirEncoding)
{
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
        EXPECT_EQ(encoded.bytes, c.written) << c.file.toHex().toStdString();
        EXPECT_EQ(encoded.encoding, text.encoding) << c.file.toHex().toStdString();
    }
}

TEST(TextLines, EveryWindows1252ByteComesBack)
{
    QByteArray file;
    for (int byte = 1; byte < 256; ++byte)
        if (byte != '\r' && byte != '\n') file += char(byte);
    const TextLines text = decodeTextLines(file);
    ASSERT_EQ(text.encoding, Windows1252);
    EXPECT_EQ(QString(text.lines.value(0)[0x80 - 3]), u"€"_s);
    EXPECT_EQ(encodeTextLines(text.lines, Windows1252).bytes, file);
}

TEST(TextLines, WritesUtf8WhenWindows1252CannotHoldACharacter)
{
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
    EXPECT_EQ(failureOf([] { decodeTextLines(QByteArray(kMaxTextFileBytes + 1, 'a')); }), capacity);
    EXPECT_EQ(failureOf([] { decodeTextLines(QByteArray(kMaxTextLines, '\n')); }), capacity);
    EXPECT_EQ(decodeTextLines(QByteArray(kMaxTextLines - 1, '\n')).lines.size(), kMaxTextLines);
}

TEST_F(TextFileTest, ReadsFilesByWindowsPath)
{
    writeFile(path("Notas.txt"), "uno\r\nma\xf1" "ana");
    const TextLines text = readTextLines("c:\\WORK\\notas.TXT");
    EXPECT_EQ(text.lines, QStringList({"uno", u"mañana"_s}));
    EXPECT_EQ(text.encoding, Windows1252);
}

TEST_F(TextFileTest, ReadsFilesThatClaimNoSize)
{
    EXPECT_TRUE(readTextLines("P:\\self\\status").lines.value(0).startsWith("Name:"));
}

TEST_F(TextFileTest, ReadingFailures)
{
    writeFile(path("grande.txt"), "");
    ASSERT_TRUE(QFile::resize(path("grande.txt"), kMaxTextFileBytes + 1)); // sparse: takes no disk
    QDir(folder_).mkdir("carpeta");
    ASSERT_EQ(mkfifo(path("tubo").toLocal8Bit().constData(), 0600), 0);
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
    EXPECT_EQ(writeTextLines("C:\\work\\CARTAS\\Nueva.TXT", {"uno", "dos", ""}, Utf8), Utf8);
    EXPECT_EQ(contents(path("Cartas/Nueva.TXT")), "uno\r\ndos\r\n");
}

TEST_F(TextFileTest, ReplacesAnExistingFileKeepingItsNameAndPermissions)
{
    writeFile(path("notas.txt"), "viejo");
    ASSERT_EQ(chmod(path("notas.txt").toLocal8Bit().constData(), 0640), 0);
    EXPECT_EQ(writeTextLines("C:\\work\\NOTAS.TXT", {u"año"_s}, Windows1252), Windows1252);
    EXPECT_EQ(entries(), QStringList{"notas.txt"});
    EXPECT_EQ(contents(path("notas.txt")), "a\xf1o");
    EXPECT_EQ(modeOf(path("notas.txt")) & 07777, 0640u);
}

TEST_F(TextFileTest, ReadAndWrittenBackUneditedKeepsItsBytes)
{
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
    const QStringList before = entries();
    for (const Case& c : cases)
        EXPECT_EQ(failureOf([&] { writeTextLines(c.windowsPath, {"x"}, Utf8); }),
                  "Cannot create file " + c.windowsPath)
            << c.why.toStdString();
    EXPECT_EQ(entries(), before);
    EXPECT_TRUE(QFileInfo(path("carpeta")).isDir());
    EXPECT_TRUE(S_ISFIFO(modeOf(path("tubo"))));
}

// The file-size limit fails writes as a full disk does, without one: the write past it is refused.
TEST_F(TextFileTest, AFailedWriteLeavesTheOldFileWholeAndNoNewOne)
{
    writeFile(path("notas.txt"), "viejo\r\ncontenido");
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const QString message =
        failureOf([] { writeTextLines("C:\\work\\notas.txt", {QString(100000, u'x')}, Utf8); });
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_EQ(message, "Stream write error");
    EXPECT_EQ(contents(path("notas.txt")), "viejo\r\ncontenido");
    EXPECT_EQ(entries(), QStringList{"notas.txt"});
}
