// What a start puts on drive C: every fixed path the windows start, reached through the drive map,
// written only where nothing is, never over the user's files, and nothing on a drive C that is not
// there.
#include "platform/system/drives.h"
#include "platform/system/program_kind.h"
#include "shell/drive_c_programs.h"
#include "tests/qt_print.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Gives an empty array when the file can't be opened, so a missing file compares as empty text
// rather than stopping the test.
QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What tells a rewrite of an entry: kind and mode, size, inode and change time.
QString describe(const QString& path)
{
    struct stat s {};
    // lstat looks at a link itself and not at its target, so a link to nowhere is described as a
    // link and not as "missing".
    if (lstat(QFile::encodeName(path).constData(), &s) != 0) return "missing";
    // The change time catches a rewrite that puts back the same bytes at the same size. A folder's
    // own change time also moves when an entry is made or removed in it, so even a temporary file
    // that came and went leaves a trace.
    return QString("%1 %2 %3 %4.%5")
        .arg(s.st_mode)
        .arg(s.st_size)
        .arg(s.st_ino)
        .arg(s.st_ctim.tv_sec)
        .arg(s.st_ctim.tv_nsec);
}

// An entry and everything below it.
QMap<QString, QString> snapshot(const QString& root)
{
    // The root goes in under an empty key. If it is a plain file or a dangling link, this is its
    // only entry, because the walk below finds nothing.
    QMap<QString, QString> entries{{"", describe(root)}};
    // Hidden lets dot files show up, and System lets in dangling links and special files, which Qt
    // leaves out otherwise. Links are listed but not followed.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Keys are relative to the root: with the root ".../drives/c", the file
        // ".../drives/c/orvik/md.kk" is stored as "/orvik/md.kk".
        entries[path.mid(root.size())] = describe(path);
    }
    return entries;
}

// Each test gets a fresh temporary home with its own map, so none of them touches the real user's
// drives. The drives folder does not exist until a test makes it.
class DriveCPrograms : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(home.isValid()); }
    QString mapped(const QString& relative) const { return home.filePath("drives/" + relative); }
    // Must stay declared before the map, whose initializer asks it for a path; members are built
    // in the order they are declared.
    QTemporaryDir home;
    DriveMap map{home.filePath("drives"), {}, "/nonexistent"};
};

TEST_F(DriveCPrograms, AFreshDriveCGetsEveryFixedPathOnce)
{
    map.ensureCreated();
    seedDriveC(map);

    struct Case {
        const char* commandLine;
        const char* onDisk; // under drives/
        ProgramKind kind;
    };
    // The first two rows differ only in case and must lead to the same file. The ARCHIV~1 row
    // checks that short names find the long folder names written on disk.
    const Case cases[] = {
        {"C:\\ORVIK\\kelmo.com", "c/orvik/kelmo.com", ProgramKind::TextMode},
        {"c:\\orvik\\kelmo.com", "c/orvik/kelmo.com", ProgramKind::TextMode},
        {"C:\\ORVIK\\SYSTEM\\AB\\ALL\\vorne.com", "c/orvik/system/ab/all/vorne.com", ProgramKind::Graphical},
        {"C:\\ORVIK\\SYSTEM\\AA\\ALL\\lumbra.com", "c/orvik/system/aa/all/lumbra.com",
         ProgramKind::Graphical},
        {"c:\\orvik\\control\\pelto.exe", "c/orvik/control/pelto.exe", ProgramKind::Graphical},
        {"C:\\ORVIK\\RMP3\\winamp.exe", "c/orvik/rmp3/winamp.exe", ProgramKind::Graphical},
        {"C:\\ARCHIV~1\\INTERN~1\\iexplore.exe", "c/Archivos de programa/Internet Explorer/iexplore.exe",
         ProgramKind::Graphical},
        {"c:\\orvik\\md.kk", "c/orvik/md.kk", ProgramKind::NotAProgram},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine);
        // Going through the map ties the two sides together: the path a window starts must lead to
        // the very file the seeding wrote.
        EXPECT_EQ(map.resolve(c.commandLine), mapped(c.onDisk));
        EXPECT_EQ(programKind(mapped(c.onDisk)), c.kind);
    }

    const QByteArray note = contentsOf(mapped("c/orvik/md.kk"));
    EXPECT_TRUE(note.startsWith("Bienvenido a Orvik.\r\n\r\n")) << note.toStdString();
    EXPECT_TRUE(note.endsWith("\r\n"));
    // It takes both counts to prove this. The first finds an LF with no CR before it, the second a
    // CR with no LF after it: "a\r\nb\n" has two LF but one CR LF, and fails here.
    EXPECT_EQ(note.count("\n"), note.count("\r\n")) << "CR LF line ends only";
    EXPECT_EQ(note.count("\r"), note.count("\r\n"));
    // Decoding replaces invalid bytes with a substitute character, so only valid UTF-8 comes back
    // byte for byte.
    EXPECT_EQ(QString::fromUtf8(note).toUtf8(), note) << "UTF-8 text";
    EXPECT_TRUE(contentsOf(mapped("c/orvik/kelmo.com")).startsWith("#!/bin/sh\n"));

    // Any dot name would be a leftover of the writing. The root's empty key passes, as it has no
    // file name.
    for (const QString& entry : snapshot(mapped("c")).keys())
        EXPECT_FALSE(QFileInfo(entry).fileName().startsWith('.')) << "left behind: " << entry.toStdString();

    // Taken after the first seeding and over the whole drives folder, so a second run that
    // rewrites the same bytes still shows through inode or change time.
    const QMap<QString, QString> before = snapshot(mapped(""));
    seedDriveC(map);
    EXPECT_EQ(snapshot(mapped("")), before) << "a second start changes nothing";
}

TEST_F(DriveCPrograms, WhatTheUserPutThereStays)
{
    struct Case {
        const char* name;
        std::function<void(const QString& c)> put; // given drive C's folder, after the skeleton
        const char* kept;                          // under drive C, as it was
        // Null where the user's entry sits on the very path the program would take, so there is no
        // second spelling to look for. Where it is set, the check needs a file system that tells
        // case apart.
        const char* notWritten;                    // under drive C
    };
    // Makes the parent folders too, so a case can put a file in folders that drive C does not have
    // yet.
    const auto file = [](const QString& path, const QByteArray& bytes = "del usuario") {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    const Case cases[] = {
        {"a program in another case", [&](const QString& c) { file(c + "/orvik/KELMO.COM"); },
         "orvik/KELMO.COM", "orvik/kelmo.com"},
        {"a note in another case", [&](const QString& c) { file(c + "/orvik/MD.KK"); }, "orvik/MD.KK",
         "orvik/md.kk"},
        {"a link to nowhere",
         [](const QString& c) {
             // Making a link creates no folders, so this relies on ensureCreated having laid out
             // orvik/system/aa/all.
             ASSERT_TRUE(QFile::link("/no/such/lumbra", c + "/orvik/system/aa/all/lumbra.com"));
         },
         "orvik/system/aa/all/lumbra.com", nullptr},
        {"a folder with the program's name",
         [](const QString& c) { ASSERT_TRUE(QDir().mkpath(c + "/orvik/control/pelto.exe")); },
         "orvik/control/pelto.exe", nullptr},
        {"a file where a folder goes",
         [&](const QString& c) {
             // A file can't be opened for writing where a folder stands, so a folder of that name
             // goes first.
             QDir(c + "/orvik/rmp3").removeRecursively();
             file(c + "/orvik/rmp3");
         },
         "orvik/rmp3", nullptr},
        {"folders of the user's in another case",
         [&](const QString& c) { file(c + "/ARCHIVOS DE PROGRAMA/internet explorer/notas.txt"); },
         "ARCHIVOS DE PROGRAMA/internet explorer/notas.txt", "Archivos de programa"},
    };
    // The case with the user's own program folders has to stay last: the checks after the loop
    // read the tree it leaves behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from a bare skeleton, so what an earlier case put there can't block or
        // satisfy this one.
        QDir(mapped("")).removeRecursively();
        map.ensureCreated();
        // An ASSERT that fails inside the lambda leaves only the lambda; this wrapper makes it end
        // the test.
        ASSERT_NO_FATAL_FAILURE(c.put(mapped("c")));
        const QMap<QString, QString> kept = snapshot(mapped("c/" + QString(c.kept)));
        const QFileInfo keptEntry(mapped("c/" + QString(c.kept)));
        // A folder or a link to nowhere is no file, so bytes are compared for regular files only.
        const QString keptBytes = keptEntry.isFile() ? QString(contentsOf(keptEntry.filePath())) : QString();

        seedDriveC(map);

        // For the folder named pelto.exe the snapshot also covers what lies below it, so a program
        // written inside the folder would be caught.
        EXPECT_EQ(snapshot(mapped("c/" + QString(c.kept))), kept);
        const QFileInfo after(mapped("c/" + QString(c.kept)));
        EXPECT_EQ(after.isSymLink(), keptEntry.isSymLink());
        EXPECT_EQ(after.isDir(), keptEntry.isDir());
        if (keptEntry.isFile()) {
            EXPECT_EQ(QString(contentsOf(after.filePath())), keptBytes);
        }
        if (c.notWritten) {
            EXPECT_FALSE(QFileInfo(mapped("c/" + QString(c.notWritten))).exists());
        }
        // No case touches this path, so it shows that one occupied place does not stop the others
        // from being filled.
        EXPECT_TRUE(QFileInfo(mapped("c/orvik/system/ab/all/vorne.com")).isExecutable())
            << "the rest is written";
    }
    // The user's own folders take the program in.
    EXPECT_TRUE(QFileInfo(mapped("c/ARCHIVOS DE PROGRAMA/internet explorer/iexplore.exe")).isExecutable());
    EXPECT_EQ(map.resolve("C:\\ARCHIV~1\\INTERN~1\\iexplore.exe"),
              mapped("c/ARCHIVOS DE PROGRAMA/internet explorer/iexplore.exe"));
}

TEST_F(DriveCPrograms, NothingIsWrittenWithoutADriveC)
{
    // Three ways for drive C to be absent: a link whose target is missing, a plain file in its
    // place, and no entry.
    const std::function<void()> breakings[] = {
        [&] { ASSERT_TRUE(QFile::link(home.filePath("desenchufado"), mapped("c"))); },
        [&] {
            QFile c(mapped("c"));
            ASSERT_TRUE(c.open(QIODevice::WriteOnly));
        },
        [] {}, // no entry at all
    };
    for (const auto& breakIt : breakings) {
        QDir(home.path()).removeRecursively();
        // Makes the bare drives folder by hand, as ensureCreated would lay out a drive C.
        QDir().mkpath(mapped(""));
        ASSERT_NO_FATAL_FAILURE(breakIt());
        // Covers the whole home and not just drives, because writing through the dangling link
        // would create "desenchufado" beside it.
        const QMap<QString, QString> before = snapshot(home.path());
        seedDriveC(map);
        EXPECT_EQ(snapshot(home.path()), before);
    }
}

} // namespace
