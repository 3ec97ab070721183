// What the file and folder lists read of a folder, and names kept byte for byte.
#include "platform/system/disk_names.h"
#include "platform/system/drives.h"
#include "platform/system/folder_listing.h"
#include "platform/system/regular_file.h"
#include "tests/other_user.h"
#include "tests/qt_print.h"
#include "tests/saved_variable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Latin-1 bytes, not UTF-8: "café.txt" as an older system wrote it.
const QByteArray kLatin1Name("caf\xe9.txt");

// Goes through the system calls so that the name's bytes reach the disk unchanged, which QFile's
// own encoding would not allow for the Latin-1 name. It returns void because the ASSERT macros
// return from the function; a failure here ends this helper, not its caller.
void writeFile(const QByteArray& path, const QByteArray& text = {})
{
    const int file = open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(file, 0) << path.constData();
    ASSERT_EQ(write(file, text.constData(), text.size()), text.size());
    close(file);
}

// Every kind of entry the lists tell apart, in one folder, listed in character-code order
// whatever locale runs the tests (each locale's order has a test of its own).
class FixtureFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("LC_ALL", "C");
        ASSERT_TRUE(temp_.isValid());
        const QByteArray root = QFile::encodeName(folder());
        ASSERT_EQ(mkdir(root, 0755), 0);
        for (const char* name : {"b.txt", "A.txt", "a.txt", "Ñandú.txt", "zeta", ".oculto"})
            writeFile(root + '/' + name);
        writeFile(root + "/solo.txt");
        chmod(root + "/solo.txt", 0444);
        writeFile(root + '/' + kLatin1Name, "hola");
        for (const char* name : {"Fotos", "datos", ".cache"})
            ASSERT_EQ(mkdir(root + '/' + name, 0755), 0);
        ASSERT_EQ(mkfifo(root + "/tubo", 0644), 0);
        ASSERT_EQ(symlink("bucle", root + "/bucle"), 0);
        ASSERT_EQ(symlink("Fotos", root + "/enlace"), 0);
        ASSERT_EQ(symlink("b.txt", root + "/otro.txt"), 0);
    }

    // Qt cannot name the Latin-1 file to remove it.
    void TearDown() override { unlink(QFile::encodeName(folder()) + '/' + kLatin1Name); }

    QString folder() const { return temp_.filePath("c"); }

private:
    const SavedVariable locale_{"LC_ALL"};
    QTemporaryDir temp_;
};

} // namespace

TEST(DiskNames, EveryByteStringComesBackAndValidUtf8IsReadAsText)
{
    // Bytes that are not valid UTF-8 are shown one by one as in Windows-1252: 0x80 as the euro
    // sign, 0x92 as a closing quote, and 0x90, which has no character there, as U+0090.
    const struct {
        QByteArray bytes;
        QString shown;
    } cases[] = {
        {"plain.txt", "plain.txt"},
        {"Ñandú.txt", "Ñandú.txt"},
        {kLatin1Name, "café.txt"},
        {"\xff\xfe", "ÿþ"},
        {"\xc3", "Ã"},                                   // a sequence cut short
        {"\xc0\xaf", "À¯"},                              // an overlong "/"
        {"\xed\xa0\x80", "í\u00a0\u20ac"},               // a surrogate written as UTF-8
        {"\xf4\x90\x80\x80", "ô\u0090\u20ac\u20ac"},     // past U+10FFFF
        {"\xe3\xf2\x92\x92\x92\x92", "ã\U00092492’"},    // a character past U+FFFF ends in what looks kept
        {"\xef\xbb\xbfx", QChar(0xFEFF) + QString("x")}, // a byte order mark is part of the name
        {"a\x80"
         "b\xe2\x82\xac",
         "a€b€"},
    };
    for (const auto& c : cases) {
        const QString name = nameFromDisk(c.bytes);
        // The last row shows why a name and its shown text are kept apart: byte 0x80 and the
        // sequence E2 82 AC both appear as a euro sign, yet each must come back as its own bytes.
        // A shown text is therefore not enough to find a file again.
        EXPECT_EQ(nameOnDisk(name), c.bytes) << c.bytes.toHex().constData();
        EXPECT_EQ(shownName(name), c.shown) << c.bytes.toHex().constData();
    }
}

TEST_F(FixtureFolder, FileRowsFollowTheTypesAndSortWithoutRegardToCase)
{
    const QString latin1 = nameFromDisk(kLatin1Name);
    // The types switch on extra kinds of entry. readOnly is left at its default in these rows, and
    // solo.txt is still listed, so that one is on from the start. The order goes by character code
    // once case is ignored, which puts "Ñandú.txt" after "zeta" and the brackets before the
    // letters.
    const struct {
        const char* what;
        FileTypes types;
        bool atDriveRoot;
        QStringList shown;
    } cases[] = {
        {"plain files",
         {},
         false,
         {"A.txt", "a.txt", "b.txt", "café.txt", "otro.txt", "solo.txt", "zeta", "Ñandú.txt"}},
        {"system files too",
         {.system = true},
         false,
         {"A.txt", "a.txt", "b.txt", "bucle", "café.txt", "otro.txt", "solo.txt", "tubo", "zeta",
          "Ñandú.txt"}},
        {"folders in brackets, with the folder itself and its parent",
         {.system = true, .folders = true},
         false,
         {"[.]", "[..]", "[datos]", "[enlace]", "[fotos]", "A.txt", "a.txt", "b.txt", "bucle", "café.txt",
          "otro.txt", "solo.txt", "tubo", "zeta", "Ñandú.txt"}},
        {"a drive's root has neither",
         {.folders = true},
         true,
         {"[datos]", "[enlace]", "[fotos]", "A.txt", "a.txt", "b.txt", "café.txt", "otro.txt", "solo.txt",
          "zeta", "Ñandú.txt"}},
        {"hidden ones",
         {.hidden = true},
         false,
         {".oculto", "A.txt", "a.txt", "b.txt", "café.txt", "otro.txt", "solo.txt", "zeta", "Ñandú.txt"}},
    };
    for (const auto& c : cases) {
        const ListRows rows = fileRows(folder(), c.types, c.atDriveRoot);
        QStringList shown = c.shown;
        // Folders are shown as the disk spells them.
        shown.replaceInStrings("[fotos]", "[Fotos]");
        EXPECT_EQ(rows.shown, shown) << c.what;
        // The two lists run in parallel, one name for each shown row; the index below relies on
        // that.
        ASSERT_EQ(rows.names.size(), rows.shown.size()) << c.what;
        EXPECT_EQ(rows.names[rows.shown.indexOf("café.txt")], latin1) << c.what;
    }
}

// The lists sort as the user's locale does, LC_ALL before LC_COLLATE before LANG, with case
// ignored but between names otherwise the same; C and POSIX, or no locale, sort by character code.
TEST(FolderListing, NamesSortAsTheUsersLocaleDoes)
{
    const QTemporaryDir temp;
    const QStringList names = {"oso", "Zeta",  "éxito", "nadia", "Ábaco",    "10 fotos", "nube",  "Éxito",
                               "ñu",  "NADIA", "árbol", "Nadia", "elefante", "2 fotos",  "ñandú", "nuez"};
    for (const QString& name : names)
        writeFile(QFile::encodeName(temp.filePath(name)));
    ASSERT_TRUE(QDir().mkdir(temp.filePath("Fotos")));
    const QStringList spanish = {"[Fotos]", "10 fotos", "2 fotos", "Ábaco", "árbol", "elefante",
                                 "éxito",   "Éxito",    "nadia",   "Nadia", "NADIA", "nube",
                                 "nuez",    "ñandú",    "ñu",      "oso",   "Zeta"};
    const QStringList english = {"[Fotos]", "10 fotos", "2 fotos", "Ábaco", "árbol", "elefante",
                                 "éxito",   "Éxito",    "nadia",   "Nadia", "NADIA", "ñandú",
                                 "ñu",      "nube",     "nuez",    "oso",   "Zeta"};
    const QStringList codes = {"10 fotos", "2 fotos", "[Fotos]", "elefante", "NADIA", "Nadia",
                               "nadia",    "nube",    "nuez",    "oso",      "Zeta",  "Ábaco",
                               "árbol",    "Éxito",   "éxito",   "ñandú",    "ñu"};
    const struct {
        const char* all;
        const char* collate;
        const char* lang;
        const QStringList& order;
    } cases[] = {
        {nullptr, nullptr, "es_ES.UTF-8", spanish},
        {nullptr, "es_ES.UTF-8", "C", spanish},
        {"", "", "es_ES.UTF-8@euro", spanish}, // empty is unset
        {"es_ES", "C", "C", spanish},
        {"es_ES.ISO-8859-1", nullptr, nullptr, spanish},
        {"en_US.UTF-8", "es_ES.UTF-8", nullptr, english},
        {"C", "es_ES.UTF-8", "es_ES.UTF-8", codes},
        {nullptr, "POSIX", "es_ES.UTF-8", codes},
        {nullptr, nullptr, "C.UTF-8", codes},
        {nullptr, nullptr, nullptr, codes},
    };
    const SavedVariable saved[] = {SavedVariable("LC_ALL"), SavedVariable("LC_COLLATE"),
                                   SavedVariable("LANG")};
    for (const auto& c : cases) {
        setVariable("LC_ALL", c.all);
        setVariable("LC_COLLATE", c.collate);
        setVariable("LANG", c.lang);
        EXPECT_EQ(fileRows(temp.path(), {.folders = true}, true).shown, c.order)
            << "LC_ALL=" << (c.all ? c.all : "(unset)")
            << " LC_COLLATE=" << (c.collate ? c.collate : "(unset)")
            << " LANG=" << (c.lang ? c.lang : "(unset)");
    }
    // Folders follow the same order.
    for (const QString& name : names)
        ASSERT_TRUE(QDir().mkpath(temp.filePath("d/" + name)));
    setVariable("LC_ALL", "es_ES.UTF-8");
    QStringList folders = spanish;
    folders.removeFirst();
    EXPECT_EQ(folderRows(temp.filePath("d")).shown, folders);
}

// A character that collates as many (the ligature U+FDFA counts as eighteen letters) makes a key
// far longer than its name; the names differ where character codes would order them the other way.
TEST(FolderListing, NamesWithKeysLongerThanThemselvesSortToo)
{
    const QTemporaryDir temp;
    const QString ligatures(20, QChar(0xFDFA));
    for (const QString& name : {ligatures + "o", ligatures + "ñ", QString("z")})
        writeFile(QFile::encodeName(temp.filePath(name)));
    const SavedVariable saved("LC_ALL");
    qputenv("LC_ALL", "es_ES.UTF-8");
    EXPECT_EQ(fileRows(temp.path(), {}, false).shown, QStringList({"z", ligatures + "ñ", ligatures + "o"}));
}

// Root may write every file, so another user lists the folder.
TEST_F(FixtureFolder, ReadOnlyFilesCanBeLeftOut)
{
    ASSERT_TRUE(handToOtherUser(folder()));
    const std::optional<QByteArray> listed =
        asOtherUser([&] { return fileRows(folder(), {.readOnly = false}, false).shown.join('\n').toUtf8(); });
    ASSERT_TRUE(listed);
    const QStringList rows = QString::fromUtf8(*listed).split('\n');
    EXPECT_FALSE(rows.contains("solo.txt")) << rows.join(' ').toStdString();
    EXPECT_TRUE(rows.contains("b.txt")) << rows.join(' ').toStdString();
}

TEST_F(FixtureFolder, FolderRowsAreTheVisibleSubFoldersLinksIncluded)
{
    // The hidden ".cache" is left out, and "Fotos" sorts after "enlace" because case is ignored.
    // Unlike in the file rows, there are no brackets. A folder that does not exist gives no rows.
    const ListRows rows = folderRows(folder());
    EXPECT_EQ(rows.shown, QStringList({"datos", "enlace", "Fotos"}));
    EXPECT_EQ(rows.names, rows.shown);
    EXPECT_EQ(folderRows(folder() + "/nada").shown, QStringList());
}

TEST_F(FixtureFolder, ANameInAnotherEncodingOpensByThePathBuiltFromItsRow)
{
    QTemporaryDir temp;
    const QString drives = temp.filePath("drives");
    ASSERT_TRUE(QDir().mkpath(drives));
    ASSERT_TRUE(QFile::link(folder(), drives + "/c"));
    DriveMap map(drives, {}, temp.filePath("no-mountinfo"));

    // The path is built from the name as read from disk, not from its shown text, so that the byte
    // 0xE9 survives the way back.
    const QString path = "C:\\" + nameFromDisk(kLatin1Name);
    ASSERT_TRUE(map.resolve(path));
    EXPECT_EQ(nameOnDisk(*map.resolve(path)), QFile::encodeName(drives) + "/c/" + kLatin1Name);
    QFile file;
    ASSERT_TRUE(openRegularFile(*map.resolve(path), file));
    EXPECT_EQ(file.readAll(), "hola");
    // A name the disk holds in another case is found too, and an exact spelling wins.
    EXPECT_EQ(map.resolve("C:\\a.txt"), drives + "/c/a.txt");
    // "a.Txt" fits both A.txt and a.txt but equals neither, so the lower code decides: 0x41 for
    // "A" against 0x61 for "a".
    EXPECT_EQ(map.resolve("C:\\a.Txt"), drives + "/c/A.txt") << "the first in code order";
    EXPECT_EQ(map.resolve("C:\\FOTOS\\..\\ZETA"), drives + "/c/zeta");
    EXPECT_EQ(map.resolve("C:\\tubo"), drives + "/c/tubo");
    // The link to itself resolves as an entry of its folder, but no path leads through it, as the
    // next line shows.
    EXPECT_EQ(map.resolve("C:\\BUCLE"), drives + "/c/bucle");
    EXPECT_EQ(map.resolve("C:\\bucle\\x"), std::nullopt);
}
