/*
 * Checks how a path is sorted into graphical program, text-mode program or no program, and which
 * library names count as a sign of a display. Some cases look at programs installed on the
 * machine; others write files with chosen contents, names and permissions into a temporary folder
 * and classify those. Installed binaries also supply the ELF bytes, copied whole or cut short.
 * Taken together, the cases require an ELF file to be judged by what it links, whatever it is
 * called, and a script by the extension of its name.
 */
#include "platform/system/program_kind.h"
#include "tests/qt_print.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// A file that cannot be opened gives the same empty array as an empty one, so callers that need
// real bytes have to check for that.
QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(ProgramKind, ProgramsOfThisMachine)
{
    struct Case {
        const char* path;
        ProgramKind kind;
    };
    // These rows need the programs installed: a missing path is classified as NotAProgram, so a
    // machine without xterm or xdotool fails here.
    const Case cases[] = {
        {"/usr/bin/xterm", ProgramKind::Graphical},
        {"/usr/bin/xdotool", ProgramKind::Graphical},
        {"/bin/ls", ProgramKind::TextMode},
        {"/sbin/ldconfig", ProgramKind::TextMode}, // statically linked
    };
    for (const Case& c : cases)
        EXPECT_EQ(programKind(c.path), c.kind) << c.path;
}

TEST(ProgramKind, FilesOfEveryKind)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray elf = contentsOf("/usr/bin/xterm");
    const QByteArray textElf = contentsOf("/bin/ls");
    ASSERT_FALSE(elf.isEmpty());
    ASSERT_FALSE(textElf.isEmpty());
    QByteArray noise(4096, '\0');
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    QRandomGenerator random(7);
    for (char& byte : noise)
        byte = char(random.bounded(256));
    noise[0] = 'N'; // neither ELF nor "#!"

    struct Case {
        const char* name;
        QByteArray contents;
        bool executable;
        ProgramKind kind;
    };
    // Rows with equal contents and a different executable flag show that the permission alone
    // turns a program into NotAProgram. The cuts reach different depths: 30 bytes end inside the
    // ELF header, which takes 52 or 64 bytes, while the longer cuts leave it whole and lose later
    // parts.
    const Case cases[] = {
        {"script", "#!/bin/sh\necho hola\n", true, ProgramKind::TextMode},
        {"script not executable", "#!/bin/sh\necho hola\n", false, ProgramKind::NotAProgram},
        {"text without #!", "echo hola\n", true, ProgramKind::NotAProgram},
        {"document", "Querida Marta:\n", false, ProgramKind::NotAProgram},
        {"empty", "", true, ProgramKind::NotAProgram},
        {"random bytes", noise, true, ProgramKind::NotAProgram},
        {"graphical copy", elf, true, ProgramKind::Graphical},
        {"graphical not executable", elf, false, ProgramKind::NotAProgram},
        // An ELF program is known by what it links, whatever its name.
        {"graphical.com", elf, true, ProgramKind::Graphical},
        {"text.exe", textElf, true, ProgramKind::TextMode},
        // Damaged ELF files are taken as text-mode programs; exec will refuse them.
        {"cut in header", elf.left(30), true, ProgramKind::TextMode},
        {"cut after headers", elf.left(4096), true, ProgramKind::TextMode},
        {"cut in half", elf.left(elf.size() / 2), true, ProgramKind::TextMode},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(c.name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.contents);
        file.close();
        // Permissions are set explicitly both ways, because a newly created file is not executable
        // and the flag is what several rows test.
        file.setPermissions(c.executable ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                         : QFile::ReadOwner | QFile::WriteOwner);
        EXPECT_EQ(programKind(path), c.kind) << c.name;
    }

    const QString fifo = dir.filePath("fifo");
    // Mode 0700 makes the fifo executable, so it has to be turned down for its type and not for
    // its permissions.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0700), 0);
    EXPECT_EQ(programKind(fifo), ProgramKind::NotAProgram); // and does not hang opening it
    EXPECT_EQ(programKind(dir.path()), ProgramKind::NotAProgram);
    EXPECT_EQ(programKind(dir.filePath("missing")), ProgramKind::NotAProgram);
    EXPECT_EQ(programKind(""), ProgramKind::NotAProgram);
    ASSERT_TRUE(QFile::link("/usr/bin/xterm", dir.filePath("link")));
    // A link to an ELF program is followed: the link has no extension, and the answer comes from
    // the binary behind it.
    EXPECT_EQ(programKind(dir.filePath("link")), ProgramKind::Graphical);
}

TEST(ProgramKind, ScriptsAreKnownByTheirNames)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char* name;
        ProgramKind kind;
    };
    // Only a final ".exe", in any letter case, makes a script graphical. "exe" without a dot,
    // "notas.exe.txt" and "juego.exe " with its trailing space all stay text mode, and so do
    // ".com", ".bat" and ".cmd".
    const Case cases[] = {
        {"iexplore.exe", ProgramKind::Graphical}, {"WINAMP.EXE", ProgramKind::Graphical},
        {"pelto.Exe", ProgramKind::Graphical},    {"mi navegador.de casa.exe", ProgramKind::Graphical},
        {"kelmo.com", ProgramKind::TextMode},     {"AUTOEXEC.BAT", ProgramKind::TextMode},
        {"arranque.cmd", ProgramKind::TextMode},  {"juego.sh", ProgramKind::TextMode},
        {"juego", ProgramKind::TextMode},         {"exe", ProgramKind::TextMode},
        {"notas.exe.txt", ProgramKind::TextMode}, {"juego.exe ", ProgramKind::TextMode},
    };
    for (const Case& c : cases) {
        QFile file(dir.filePath(c.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The contents are the same for all rows and start an X program, so a difference in the
        // answer can come only from the name.
        file.write("#!/bin/sh\nexec xlogo\n");
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_EQ(programKind(file.fileName()), c.kind) << c.name;
    }
    // The name it is started by counts, not the name of what a link points to.
    ASSERT_TRUE(QFile::link(dir.filePath("juego.sh"), dir.filePath("juego.exe")));
    // The table above has the same script as text mode under its own name, juego.sh.
    EXPECT_EQ(programKind(dir.filePath("juego.exe")), ProgramKind::Graphical);
}

TEST(ProgramKind, DisplayLibraries)
{
    struct Case {
        const char* soname;
        bool display;
    };
    // Near misses sit beside the matches: the Wayland client library counts but the server one
    // does not, Qt's Gui and Widgets count but Core and OpenGL do not, and SDL 2 and 3 count but
    // 1.2 does not. An empty name is simply not a display library.
    const Case cases[] = {
        {"libX11.so.6", true},        {"libX11-xcb.so.1", true},        {"libxcb.so.1", true},
        {"libxcb-shm.so.0", true},    {"libwayland-client.so.0", true}, {"libwayland-server.so.0", false},
        {"libgtk-3.so.0", true},      {"libgdk-3.so.0", true},          {"libgdk_pixbuf-2.0.so.0", false},
        {"libQt6Gui.so.6", true},     {"libQt5Gui.so.5", true},         {"libQtGui.so.4", true},
        {"libQt6Widgets.so.6", true}, {"libQt6Core.so.6", false},       {"libQt6OpenGL.so.6", false},
        {"libSDL2-2.0.so.0", true},   {"libSDL3.so.0", true},           {"libSDL-1.2.so.0", false},
        {"libc.so.6", false},         {"libXext.so.6", false},          {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isDisplayLibrary(c.soname), c.display) << c.soname;
}

} // namespace
