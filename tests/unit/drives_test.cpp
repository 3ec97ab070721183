#include "platform/app/failure.h"
#include "platform/graphics/picture.h"
#include "platform/system/drives.h"
#include "platform/system/launcher.h"
#include "platform/text/text_lines.h"
#include "tests/failure_message.h"
#include "tests/other_user.h"
#include "tests/qt_print.h"
#include "tests/saved_variable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Returns nothing because the fatal assertions of the test library need a void function; a failure
// leaves this helper but not the test. Missing parent folders are created too, and an existing
// folder is no failure.
void makeFolder(const QString& path)
{
    ASSERT_TRUE(QDir().mkpath(path)) << path.toStdString();
}

// Leaves an empty file; one already there is emptied. The parent folder must exist.
void makeFile(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

// The target need not exist: tests link a letter to "nowhere" to get a drive that is present but
// not ready. An existing entry under the link's name makes it fail.
void makeLink(const QString& target, const QString& link)
{
    ASSERT_TRUE(QFile::link(target, link)) << link.toStdString();
}

// A drive map in a temporary folder, its media under "media" there. The process's working
// directory is put back afterwards.
class DriveMapTest : public ::testing::Test {
protected:
    // Runs before the members are destroyed, so the process has left the temporary folder by the
    // time it is deleted.
    ~DriveMapTest() override { QDir::setCurrent(workingDirectory_); }

    QString path(const QString& relative) const { return temp_.filePath(relative); }
    QString mapped(const QString& relative) const { return path("drives/" + relative); }
    // Builds a new map at each call, so a test that changes the current folder keeps one in a
    // variable. The media folder and the mount table are the test's own, which keeps the machine's
    // real disks out of the results.
    DriveMap drives() const { return DriveMap(path("drives"), {path("media")}, path("mountinfo")); }

    // Replaces the whole table, so a test adding a mount writes the earlier lines again.
    void writeMountInfo(const QString& text)
    {
        QFile file(path("mountinfo"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }

private:
    // Read while the fixture is built, before the test can move the working directory.
    QString workingDirectory_ = QDir::currentPath();
    QTemporaryDir temp_;
};

// A second call must keep what is already in C: the file made in between is still there
// afterwards.
TEST_F(DriveMapTest, FirstStartCreatesCWithTheSkeletonAndZAsTheRoot)
{
    const DriveMap map = drives();
    map.ensureCreated();
    for (const char* folder :
         {"orvik", "orvik/system/ab/all", "orvik/system/aa/all", "orvik/control", "orvik/rmp3"})
        EXPECT_TRUE(QFileInfo(mapped("c/") + folder).isDir()) << folder;
    EXPECT_EQ(QFileInfo(mapped("z")).symLinkTarget(), "/");
    EXPECT_EQ(map.letters(), QList<QChar>({u'c', u'z'}));

    makeFile(mapped("c/orvik/kelmo.com"));
    map.ensureCreated();
    EXPECT_TRUE(QFileInfo::exists(mapped("c/orvik/kelmo.com")));
}

// C is a link to nothing and Z a plain folder, neither being what a first start would make. A
// check that followed links would take C for missing; the map has to keep the link, list its
// letter and call it not ready.
TEST_F(DriveMapTest, ExistingEntriesAreLeftAlone)
{
    makeFolder(mapped("z"));
    makeLink(path("nowhere"), mapped("c"));
    const DriveMap map = drives();
    map.ensureCreated();
    EXPECT_TRUE(QFileInfo(mapped("c")).isSymLink());
    EXPECT_FALSE(QFileInfo(mapped("z")).isSymLink());
    EXPECT_EQ(map.letters(), QList<QChar>({u'c', u'z'}));
    EXPECT_FALSE(map.isReady(u'c'));
    EXPECT_TRUE(map.isReady(u'z'));
}

// C, E and Q are taken by the map folder, Q even though its link leads nowhere. "cd" is no single
// letter, and "f" is a plain file, so F stays free. The first medium, PEN, then gets D, and the
// second skips the taken E and gets F.
TEST_F(DriveMapTest, LettersOfTheMapFolderThenMediaOnTheFreeOnes)
{
    makeFolder(mapped("c"));
    makeFolder(path("elsewhere"));
    makeLink(path("elsewhere"), mapped("e"));
    makeLink(path("nowhere"), mapped("q"));
    makeFolder(mapped("cd"));
    makeFile(mapped("f"));
    makeFolder(path("media/PEN"));
    // The last line is mounted outside the media folder and gets no letter. \040 is how the mount
    // table writes a space, so the second medium's folder ends in "MIS FOTOS".
    writeMountInfo(QString(R"(22 1 8:1 / / rw shared:1 - ext4 /dev/sda1 rw
40 22 8:17 / %1/PEN rw shared:5 - vfat /dev/sdb1 rw
41 22 8:33 / %1/ana/MIS\040FOTOS rw shared:6 - vfat /dev/sdc1 rw
45 22 0:31 / %2 rw shared:10 - tmpfs tmpfs rw
)")
                       .arg(path("media"), path("other")));
    const DriveMap map = drives();

    EXPECT_EQ(map.letters(), QList<QChar>({u'c', u'd', u'e', u'f', u'q'}));
    // The letter may be asked for in either case. For E the answer below is the link in the map
    // folder, not the folder it leads to.
    EXPECT_EQ(map.target(u'C'), mapped("c"));
    EXPECT_EQ(map.target(u'd'), path("media/PEN"));
    EXPECT_EQ(map.target(u'e'), mapped("e"));
    EXPECT_EQ(map.target(u'f'), path("media/ana/MIS FOTOS"));
    EXPECT_EQ(map.target(u'x'), std::nullopt);
    for (QChar ready : {u'c', u'd', u'e'})
        EXPECT_TRUE(map.isReady(ready)) << ready.toLatin1();
    // F has a letter from the mount table, but its folder was never made; Q is a broken link; X
    // has no entry at all.
    for (QChar notReady : {u'f', u'q', u'x'})
        EXPECT_FALSE(map.isReady(notReady)) << notReady.toLatin1();
}

// One map asked again and again, as the shell's is: each change shows at the next question.
TEST_F(DriveMapTest, LettersFollowTheMapFolderAndTheMountTableAsTheyChange)
{
    makeFolder(mapped("c"));
    writeMountInfo("22 1 8:1 / / rw shared:1 - ext4 /dev/sda1 rw\n");
    const DriveMap map = drives();
    ASSERT_EQ(map.letters(), QList<QChar>({u'c'}));

    makeFolder(mapped("e"));
    EXPECT_EQ(map.letters(), QList<QChar>({u'c', u'e'}));
    makeFolder(path("media/PEN"));
    writeMountInfo(QString("22 1 8:1 / / rw shared:1 - ext4 /dev/sda1 rw\n"
                           "40 22 8:17 / %1/PEN rw shared:5 - vfat /dev/sdb1 rw\n")
                       .arg(path("media")));
    // The new medium takes D, the first free letter, and E keeps its own; the list stays in
    // alphabetical order.
    EXPECT_EQ(map.letters(), QList<QChar>({u'c', u'd', u'e'}));
    ASSERT_TRUE(QDir(mapped("e")).removeRecursively());
    EXPECT_EQ(map.letters(), QList<QChar>({u'c', u'd'}));

    // The whole map folder replaced: the new one is the one read, and watched from then on.
    ASSERT_TRUE(QDir().rename(path("drives"), path("old drives")));
    // Creates the map folder again along with Q in it. C was in the renamed folder, so it must be
    // gone at the next question.
    makeFolder(mapped("q"));
    EXPECT_EQ(map.target(u'q'), mapped("q"));
    EXPECT_EQ(map.target(u'c'), std::nullopt);
    // This change reaches the map only if it follows the new folder and not the renamed one. D is
    // still listed because the medium is still in the mount table.
    makeFolder(mapped("r"));
    EXPECT_EQ(map.letters(), QList<QChar>({u'd', u'q', u'r'}));
}

// Paths without a drive or a leading backslash start from C:\orvik, set as current below. The
// answer is the Linux path as spelled on disk, or nothing.
TEST_F(DriveMapTest, ResolvesWindowsPaths)
{
    // Mixed and mixed are two folders, so the test needs a file system that tells case apart.
    for (const char* folder :
         {"c/orvik/Datos", "c/Archivos de programa", "c/Archivos comunes", "c/Mixed", "c/mixed"})
        makeFolder(mapped(folder));
    makeFile(mapped("c/orvik/kelmo.com"));
    makeFile(mapped("c/longfilename.html"));
    makeFolder(path("elsewhere/sub"));
    makeLink(path("elsewhere"), mapped("e"));
    makeLink(path("nowhere"), mapped("q"));
    DriveMap map = drives();
    map.setCurrentDirectory("C:\\orvik");

    struct Case {
        const char* windowsPath;
        const char* inMap; // nullptr: nothing
    };
    // An exact spelling wins: mixed finds mixed, while MIXED, matching neither exactly, finds
    // Mixed. Short names count in name order among those sharing the first six letters: ARCHIV~1
    // is "Archivos comunes", ~2 "Archivos de programa", and ~3 does not exist. A ".." at the root
    // stays there, so three of them from C:\orvik still reach C:\. Each element before a ".." must
    // be a real folder, so nada\.. and kelmo.com\.. find nothing.
    const Case cases[] = {
        {"C:\\orvik\\kelmo.com", "c/orvik/kelmo.com"},
        {"c:/ORVIK/KELMO.COM", "c/orvik/kelmo.com"},
        {"C:\\orvik/kelmo.com", "c/orvik/kelmo.com"},
        {"C:\\", "c"},
        {"C:\\orvik\\datos\\", "c/orvik/Datos"},
        {"C:\\mixed", "c/mixed"},
        {"C:\\MIXED", "c/Mixed"},
        {"C:\\ARCHIV~1", "c/Archivos comunes"},
        {"c:\\archiv~2", "c/Archivos de programa"},
        {"C:\\LONGFI~1.HTM", "c/longfilename.html"},
        {"E:\\SUB", "e/sub"},
        {"kelmo.com", "c/orvik/kelmo.com"},
        {"C:kelmo.com", "c/orvik/kelmo.com"},
        {"datos\\..\\kelmo.com", "c/orvik/kelmo.com"},
        {".", "c/orvik"},
        {"..", "c"},
        {"..\\..\\..\\orvik", "c/orvik"},
        {"\\orvik", "c/orvik"},
        {"E:sub", "e/sub"},
        {"C:\\ARCHIV~3", nullptr},
        {"C:\\orvik\\nada", nullptr},
        {"C:\\nada\\..\\orvik", nullptr},
        {"C:\\orvik\\kelmo.com\\x", nullptr},
        {"C:\\orvik\\kelmo.com\\..", nullptr},
        {"Q:\\", nullptr},
        {"X:\\orvik", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<QString> expected = c.inMap ? std::optional(mapped(c.inMap)) : std::nullopt;
        EXPECT_EQ(map.resolve(c.windowsPath), expected) << c.windowsPath;
    }
}

// Unlike resolve(), this always gives a Windows path: elements found on disk take their spelling
// there, and the rest stay as typed.
TEST_F(DriveMapTest, NamesTypedInAFolderAreTakenFromThatFolderAndSpelledAsOnDisk)
{
    makeFolder(mapped("c/orvik/Datos/sub"));
    makeFile(mapped("c/orvik/Datos/sub/nota.txt"));
    makeFile(mapped("c/orvik/kelmo.com"));
    makeFolder(path("elsewhere/sub"));
    makeLink(path("elsewhere"), mapped("e"));
    DriveMap map = drives();
    // Differs on purpose from most of the folders below. kelmo.com exists here, yet typed in Datos
    // it must name a file in Datos; only C:kelmo.com, which asks for the current folder of C, ends
    // up here.
    map.setCurrentDirectory("C:\\orvik");

    struct Case {
        const char* folder;
        const char* typed;
        const char* named;
    };
    // In c:\Nada\x\..\Nueva.txt nothing is on disk, and x\.. is still cancelled out, giving
    // C:\Nada\Nueva.txt, where resolve() would find nothing. Q has no drive, so its path only gets
    // a capital letter.
    const Case cases[] = {
        {"C:\\orvik\\Datos", "SUB\\Nota.TXT", "C:\\orvik\\Datos\\sub\\nota.txt"},
        {"C:\\orvik\\Datos", "sub/nota.txt", "C:\\orvik\\Datos\\sub\\nota.txt"},
        {"C:\\orvik\\Datos", "..\\kelmo.com", "C:\\orvik\\kelmo.com"},
        {"C:\\orvik\\Datos", ".\\sub\\..\\..\\KELMO.COM", "C:\\orvik\\kelmo.com"},
        {"C:\\", "orvik\\kelmo.com", "C:\\orvik\\kelmo.com"},
        {"C:\\orvik\\Datos", "\\orvik\\kelmo.com", "C:\\orvik\\kelmo.com"},
        {"E:\\sub", "/sub", "E:\\sub"}, // the root of the folder's drive
        {"C:\\orvik\\Datos", "e:/SUB", "E:\\sub"},
        {"E:\\", "C:\\ORVIK\\KELMO.COM", "C:\\orvik\\kelmo.com"},
        {"E:\\", "C:kelmo.com", "C:\\orvik\\kelmo.com"}, // a drive's own current folder
        // Missing: as typed where nothing is on disk.
        {"C:\\orvik\\Datos", "kelmo.com", "C:\\orvik\\Datos\\kelmo.com"}, // not the current directory's
        {"C:\\orvik\\Datos", "SUB\\Nueva.txt", "C:\\orvik\\Datos\\sub\\Nueva.txt"},
        {"C:\\orvik", "c:\\Nada\\x\\..\\Nueva.txt", "C:\\Nada\\Nueva.txt"},
        {"C:\\orvik", "q:\\playa.bmp", "Q:\\playa.bmp"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(map.windowsPathIn(c.folder, c.typed), c.named) << c.folder << " " << c.typed;
}

// Each drive remembers its own current folder, and the working directory follows the drive in use.
TEST_F(DriveMapTest, EnteringAFolderMakesItCurrentAndTheWorkingDirectory)
{
    makeFolder(mapped("c/orvik/Datos"));
    makeFolder(path("elsewhere"));
    makeLink(path("elsewhere"), mapped("e"));
    DriveMap map = drives();
    EXPECT_EQ(map.currentDirectory(), "C:\\");

    map.setCurrentDirectory("C:\\ORVIK\\DATOS");
    EXPECT_EQ(map.currentDirectory(), "C:\\orvik\\Datos");
    EXPECT_EQ(QDir::current().canonicalPath(), QFileInfo(mapped("c/orvik/Datos")).canonicalFilePath());

    // Without a backslash this means the current folder of E, which is its root as nothing there
    // was entered before.
    map.setCurrentDirectory("e:");
    EXPECT_EQ(map.currentDirectory(), "E:\\");
    EXPECT_EQ(map.currentFolderOn(u'c'), "C:\\orvik\\Datos");
    // D does not exist, and a letter without a remembered folder answers with its root.
    EXPECT_EQ(map.currentFolderOn(u'd'), "D:\\");
    // Canonical paths are compared because E is a link, as the temporary folder's own path may be
    // too.
    EXPECT_EQ(QDir::current().canonicalPath(), QFileInfo(path("elsewhere")).canonicalFilePath());

    // Starts from the folder remembered for C, Datos, although E is the current drive.
    map.setCurrentDirectory("C:..");
    EXPECT_EQ(map.currentDirectory(), "C:\\orvik");
}

// A folder that cannot be entered says why: the drive is not ready, the folder is not there, or
// the user may not read it or look into a folder on the way (root may, so another user tries).
TEST_F(DriveMapTest, NotReadyDriveMissingFolderAndDeniedFolderFailDifferently)
{
    makeFolder(mapped("c/orvik"));
    makeFile(mapped("c/orvik/kelmo.com"));
    makeLink(path("nowhere"), mapped("q"));
    for (const char* folder : {"privado/dentro", "sololectura", "solopaso/dentro"})
        makeFolder(mapped("c/") + folder);
    makeFolder(path("ajena/r"));
    makeLink(path("ajena/r"), mapped("r"));
    ASSERT_TRUE(handToOtherUser(path("drives")));
    const struct {
        const char* folder;
        mode_t mode;
    } rights[] = {
        {"drives/c/privado", 0}, {"drives/c/sololectura", 0444}, {"drives/c/solopaso", 0111}, {"ajena", 0}};
    for (const auto& r : rights)
        ASSERT_EQ(chmod(QFile::encodeName(path(r.folder)), r.mode), 0) << r.folder;

    struct Case {
        const char* windowsPath;
        const char* message;
    };
    const Case cases[] = {
        {"Q:\\", "I/O error 21"},
        {"X:\\", "I/O error 21"},
        {"C:\\nada", "I/O error 3"},
        {"C:\\orvik\\kelmo.com", "I/O error 3"},
        {"", "I/O error 3"},
        {"C:\\privado", "I/O error 5"},
        {"C:\\sololectura", "I/O error 5"},
        {"C:\\solopaso", "I/O error 5"},
        {"C:\\privado\\dentro", "I/O error 5"},
        {"C:\\privado\\nada", "I/O error 5"},
        {"C:\\solopaso\\DENTRO", "I/O error 5"}, // another case needs the listing
        {"R:\\", "I/O error 5"},
        {"C:\\solopaso\\dentro", ""}, // the exact name needs no listing
    };
    // Each case's failure, then where the map and the process stand.
    const std::optional<QByteArray> seen = asOtherUser([&] {
        DriveMap map = drives();
        map.setCurrentDirectory("C:\\orvik");
        const QString workingDirectory = QDir::currentPath();
        QStringList lines;
        for (const Case& c : cases) {
            const QString failure = failureOf([&] { map.setCurrentDirectory(c.windowsPath); });
            const bool stayed =
                map.currentDirectory() == "C:\\orvik" && QDir::currentPath() == workingDirectory;
            lines << failure + (stayed ? " stayed" : " moved to " + map.currentDirectory());
        }
        return lines.join(u'\n').toUtf8();
    });
    for (const auto& r : rights)
        chmod(QFile::encodeName(path(r.folder)), 0755);
    ASSERT_TRUE(seen);
    const QStringList lines = QString::fromUtf8(*seen).split(u'\n');
    ASSERT_EQ(lines.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const QString stays =
            *cases[i].message ? QString(cases[i].message) + " stayed" : " moved to C:\\solopaso\\dentro";
        EXPECT_EQ(lines[i], stays) << cases[i].windowsPath;
    }
}

// Z is the root and so covers any path; it is the answer only when no other drive holds the path.
// elsewhere/sub lies under both and comes out as E:\sub, through the link's target. The path need
// not exist.
TEST_F(DriveMapTest, WindowsFormOfLinuxPaths)
{
    const DriveMap map = drives();
    map.ensureCreated();
    makeFolder(path("elsewhere/sub"));
    makeLink(path("elsewhere"), mapped("e"));
    EXPECT_EQ(map.windowsPath(mapped("c/orvik")), "C:\\orvik");
    EXPECT_EQ(map.windowsPath(mapped("c")), "C:\\");
    EXPECT_EQ(map.windowsPath(path("elsewhere/sub")), "E:\\sub");
    EXPECT_EQ(map.windowsPath("/no/such/x"), "Z:\\no\\such\\x");
}

// The variable has to be set before instance() is called, and this must be the first use of the
// shared map in the process, because the map is made then and keeps its folder.
TEST_F(DriveMapTest, TheShellsMapLivesInOrvikHomeAndStartsOnC)
{
    const SavedVariable saved("ORVIK_HOME");
    qputenv("ORVIK_HOME", path("home").toUtf8());
    const DriveMap& map = DriveMap::instance();
    EXPECT_EQ(map.currentDirectory(), "C:\\");
    EXPECT_EQ(map.resolve("C:\\ORVIK"), path("home/drives/c/orvik"));
    EXPECT_EQ(QDir::current().canonicalPath(), QFileInfo(path("home/drives/c")).canonicalFilePath());
}

TEST_F(DriveMapTest, WithNoHomeThereIsNoMapFolderNotEvenTheWorkingDirectory)
{
    const SavedVariable saved("HOME");
    qputenv("HOME", path("").toUtf8());
    // A bait: with the working directory set to this folder, an empty map path taken as a relative
    // one would find "c" here and offer it as a drive.
    makeFolder(path("c"));
    QDir::setCurrent(path(""));
    // Braces, because with parentheses this line would declare a function.
    DriveMap map{QString()};
    map.startUp();
    EXPECT_EQ(map.startUpFailure(), "Cannot create folder $HOME/.local/share/orvik/drives");
    EXPECT_EQ(map.letters(), QList<QChar>());
    EXPECT_EQ(map.resolve("C:\\"), std::nullopt);
}

// Each case sets all three variables, so nothing carries over from the one before, and the saved
// values return when the test ends.
TEST(OrvikHome, OwnVariableThenDataHomeThenHomeThenThePasswordDatabase)
{
    // The elements are built in place, with no temporary copies whose destructors would restore
    // the variables too early.
    const SavedVariable saved[] = {SavedVariable("ORVIK_HOME"), SavedVariable("XDG_DATA_HOME"),
                                   SavedVariable("HOME")};
    const QString fromPasswd = QFile::decodeName(getpwuid(getuid())->pw_dir) + "/.local/share/orvik";
    // Makes sure the password database gives a home here; with an empty one the last two cases
    // would prove nothing.
    ASSERT_NE(fromPasswd, "/.local/share/orvik");
    struct Case {
        const char* orvikHome; // nullptr: unset
        const char* dataHome;
        const char* home;
        QString expected;
    };
    // An empty variable counts as unset: "" for the first one passes on to /d, and "" for HOME
    // passes on to the password database. Only XDG_DATA_HOME is followed by just "orvik"; the
    // homes get .local/share/orvik.
    const Case cases[] = {
        {"/o", "/d", "/h", "/o"},
        {"", "/d", "/h", "/d/orvik"},
        {nullptr, "/d", "/h", "/d/orvik"},
        {nullptr, "", "/h", "/h/.local/share/orvik"},
        {nullptr, nullptr, "/h", "/h/.local/share/orvik"},
        {nullptr, nullptr, "", fromPasswd},
        {nullptr, nullptr, nullptr, fromPasswd},
    };
    for (const Case& c : cases) {
        setVariable("ORVIK_HOME", c.orvikHome);
        setVariable("XDG_DATA_HOME", c.dataHome);
        setVariable("HOME", c.home);
        EXPECT_EQ(orvikHome(), c.expected) << (c.home ? c.home : "HOME unset");
    }
}

// The shell's own map, the one every platform operation goes through, started on a map whose C
// cannot be had. Z: is a folder of the test there.
struct BrokenC {
    const char* name;
    // Is given the home after its drives folder and Z were made, so it only has to spoil C.
    std::function<void(const QString& home)> breakIt; // before the shell's map starts
    bool hasZ; // false: the home itself cannot be made (/proc/x), so no drive at all
    // What the map must report once started; the start itself must not fail, as the other drives
    // have to work.
    const char* startUpFailure;
};

// Z is made beforehand because the map leaves existing entries alone; otherwise it would link Z to
// the real root. The drives folder must come before the link inside it.
void makeHomeWithZ(const QString& home)
{
    makeFolder(home + "/drives");
    makeFolder(home + "/zona");
    makeFile(home + "/zona/nota.txt");
    makeLink(home + "/zona", home + "/drives/z");
}

// Runs in a process of its own, where the shell's map is still to be made, and ends it with 0 when
// everything held.
[[noreturn]] void startTheShellsMapOn(const BrokenC& c, const QString& temp)
{
    // Nobody can create a folder in /proc, not even root, so this home fails for every user.
    const QString home = c.hasZ ? temp + "/orvik" : QString("/proc/x");
    qputenv("ORVIK_HOME", home.toUtf8());
    qputenv("HOME", (temp + "/usuario").toUtf8());
    if (c.hasZ) makeHomeWithZ(home);
    c.breakIt(home);
    // Has to exist before the map starts: with no C to enter, the process is expected to end up in
    // the user's home.
    makeFolder(temp + "/usuario");

    const DriveMap& map = DriveMap::instance();
    EXPECT_EQ(map.startUpFailure(), QString(c.startUpFailure));
    EXPECT_EQ(map.currentDirectory(), "C:\\");
    EXPECT_EQ(QDir::current().canonicalPath(), QDir(temp + "/usuario").canonicalPath())
        << "started programs find the user's home as their working directory";

    // From here on, every kind of use of C is tried. The messages repeat the path as the caller
    // typed it, lower-case letter included, and not a Linux path.
    EXPECT_EQ(failureOf([] { readTextLines("c:\\orvik\\md.kk"); }), "Cannot open file c:\\orvik\\md.kk");
    EXPECT_EQ(failureOf([] { writeTextLines("c:\\orvik\\md.kk", {"nota"}, TextEncoding::Utf8); }),
              "Cannot create file c:\\orvik\\md.kk");
    EXPECT_EQ(failureOf([] { TPicture().LoadFromFile("C:\\fondo.bmp"); }), "Cannot open file C:\\fondo.bmp");
    EXPECT_EQ(failureOf([] { DriveMap::instance().setCurrentDirectory("C:\\orvik"); }), "I/O error 21");
    // Starting a program reports failure by its result, not by an exception.
    EXPECT_EQ(LaunchProgram("C:\\ORVIK\\kelmo.com", 1), -1);
    EXPECT_EQ(map.currentDirectory(), "C:\\");

    if (c.hasZ) {
        // An empty message means nothing was thrown: the file nota.txt is found on Z whatever the
        // case it is typed in.
        EXPECT_EQ(failureOf([] { readTextLines("Z:\\NOTA.TXT"); }), "");
        DriveMap::instance().setCurrentDirectory("z:\\");
        EXPECT_EQ(map.currentDirectory(), "Z:\\");
        EXPECT_EQ(QDir::current().canonicalPath(), QDir(home + "/zona").canonicalPath());
    }
    // The parent sees only the exit code and what went to standard error.
    const ::testing::TestResult& result = *::testing::UnitTest::GetInstance()->current_test_info()->result();
    // The failures recorded so far are printed here, because the results of this process are lost
    // when it ends.
    for (int i = 0; i < result.total_part_count(); ++i)
        std::cerr << result.GetTestPartResult(i).message() << '\n';
    // Must end the process itself: the parent's check waits for an exit, and returning would count
    // as a failure.
    std::exit(result.Failed() ? 1 : 0);
}

TEST(ShellDriveMap, WithoutCTheOtherDrivesWorkAndEveryUseOfCFailsWithItsMessage)
{
    // Each case starts the map afresh in a new run of this program.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const BrokenC cases[] = {
        {"c linked to a missing folder",
         [](const QString& home) { makeLink(home + "/desenchufado", home + "/drives/c"); }, true,
         "I/O error 21"},
        {"c a plain file", [](const QString& home) { makeFile(home + "/drives/c"); }, true, "I/O error 21"},
        {"a home that cannot be created", [](const QString&) {}, false,
         "Cannot create folder /proc/x/drives"},
    };
    for (const BrokenC& c : cases) {
        const QTemporaryDir temp;
        // The empty pattern accepts any error output, so only the exit code decides; on a mismatch
        // the child's messages are shown with the failure.
        EXPECT_EXIT(startTheShellsMapOn(c, temp.path()), ::testing::ExitedWithCode(0), "") << c.name;
    }
}

} // namespace
