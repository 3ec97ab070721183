// The desktop's default programs: desktop entries' Exec lines taken apart without a shell, and the
// choice among the mimeapps.list files, the entries and the caches.
#include "platform/system/default_application.h"
#include "tests/qt_print.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

// Each Exec line is split with the same entry name, icon and entry path, which %c, %i and %k stand
// for; only the line and the file to open change.
TEST(ExecArguments, FieldCodesQuotesAndFaults)
{
    struct Case {
        const char* exec;
        const char* file;
        // No value means the line is refused; an empty list is a valid answer, the one an empty
        // line gives.
        std::optional<QStringList> argv;
    };
    // %U gives the file as a URL with its special characters encoded, %F and %f as a plain path,
    // and a code alone in its word vanishes when there is no file. %i becomes two arguments, so it
    // cannot stand inside a word: a%ib is refused. Inside quotes a backslash frees the character
    // after it, and "" is an empty argument, not nothing. A field code within quotes is refused,
    // even %%.
    const Case cases[] = {
        {"vlc %U", "", QStringList{"vlc"}},
        {"vlc --started-from-file %U", "/home/ana/Mi música",
         QStringList{"vlc", "--started-from-file", "file:///home/ana/Mi%20m%C3%BAsica"}},
        {"thunar %F", "/home/ana", QStringList{"thunar", "/home/ana"}},
        {"pcmanfm  --new-win\t%f", "/home/ana", QStringList{"pcmanfm", "--new-win", "/home/ana"}},
        {"visor --file=%f", "/x y", QStringList{"visor", "--file=/x y"}},
        {"\"/opt/mi programa/run\" -x", "", QStringList{"/opt/mi programa/run", "-x"}},
        {R"(eco "a \"b\" \$c \`d\` \\e" ""x)", "", QStringList{"eco", R"(a "b" $c `d` \e)", "x"}},
        {"eco \"\"", "", QStringList{"eco", ""}},
        {"eco 100%%", "", QStringList{"eco", "100%"}},
        {"eco %i %c %k", "", QStringList{"eco", "--icon", "icono", "Nombre", "/a/b.desktop"}},
        {"eco %d %D %n %N %v %m", "", QStringList{"eco"}},
        {"", "", QStringList{}},
        // A file name must never become part of what a shell reads.
        {"sh -c \"cat %f\"", "/home/ana/$(rm -rf ~)", std::nullopt},
        {"sh -c \"cat %%\"", "", std::nullopt},
        {"eco %x", "", std::nullopt},
        {"eco %", "", std::nullopt},
        {"eco \"abierto", "", std::nullopt},
        {"eco a%ib", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exec);
        EXPECT_EQ(execArguments(QString::fromUtf8(c.exec), QString::fromUtf8(c.file), "Nombre", "icono",
                                "/a/b.desktop"),
                  c.argv);
    }
}

// A desktop's folders in a temporary place: config/ (the user's), sys-config/, data/ (the user's),
// sys-data/, and bin/ with a program for every entry; "@BIN@" in a file stands for bin/.
class DesktopChoice : public ::testing::Test {
protected:
    // The folders are listed with the user's before the system's, the order of precedence the
    // cases rely on. The programs need their execute permission, as an entry whose program cannot
    // be run is to be passed over.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        for (const char* program : {"uno", "dos", "tres"}) {
            const QString path = dir.filePath(QString("bin/") + program);
            write(QString("bin/") + program, "#!/bin/sh\n");
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        places.configDirs = {dir.filePath("config"), dir.filePath("sys-config")};
        places.dataDirs = {dir.filePath("data"), dir.filePath("sys-data")};
        places.desktops = {"xfce"};
    }

    // Takes the contents by value because the replacement changes them in place, and creates the
    // parent folders first. A failed assertion leaves only this helper, not the test that called
    // it.
    void write(const QString& relative, QString contents) const
    {
        const QString path = dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << relative.toStdString();
        file.write(contents.replace("@BIN@", dir.filePath("bin")).toUtf8());
    }

    QString bin(const char* program) const { return dir.filePath(QString("bin/") + program); }

    QTemporaryDir dir;
    DesktopPlaces places;
};

// Both %1 become the program's name and %2 the extra lines, each of which must end in a newline.
// %U stays as it is, since arg() replaces only a percent sign followed by digits, and @BIN@ waits
// for write().
QString entry(const char* program, const char* extra = "")
{
    return QString("[Desktop Entry]\nType=Application\nName=%1\nExec=@BIN@/%1 %U\n%2").arg(program, extra);
}

// The type is named twice: first as an added association with tres.desktop, then as a default with
// the given ids. A reader that took no notice of the groups would meet tres.desktop first.
QString choice(const char* mimeType, const char* ids)
{
    return QString("[Added Associations]\n%1=tres.desktop;\n\n[Default Applications]\n%1=%2\n")
        .arg(mimeType, ids);
}

// Every case lays out its own files and asks for audio/mpeg, so a list written for video/mp4
// stands for one that has no choice for the type.
TEST_F(DesktopChoice, TheFirstUsableChoiceInTheOrderTheFilesCount)
{
    using Files = std::vector<std::pair<const char*, QString>>;
    const QString dos = entry("dos"), uno = entry("uno"), tres = entry("tres");
    struct Case {
        const char* name;
        Files files;
        const char* program; // nullptr: none
    };
    // In the cache case the user's cache names falta.desktop, which is not installed, so the
    // search goes on to the system's. There audio/mpegx must not pass for audio/mpeg, and of
    // dos.desktop;uno.desktop the first wins. In the hidden case the user's uno.desktop stops the
    // system's entry of the same name from being used, and the next id, dos, is taken.
    const Case cases[] = {
        {"the user's list over the system's",
         {{"config/mimeapps.list", choice("audio/mpeg", "uno.desktop;")},
          {"sys-config/mimeapps.list", choice("audio/mpeg", "dos.desktop")},
          {"sys-data/applications/uno.desktop", uno},
          {"sys-data/applications/dos.desktop", dos}},
         "uno"},
        {"the desktop's own list over the plain one",
         {{"config/mimeapps.list", choice("audio/mpeg", "uno.desktop")},
          {"config/xfce-mimeapps.list", choice("audio/mpeg", "dos.desktop")},
          {"sys-data/applications/uno.desktop", uno},
          {"sys-data/applications/dos.desktop", dos}},
         "dos"},
        {"a choice not installed passes to the next",
         {{"config/mimeapps.list", choice("audio/mpeg", "falta.desktop;../dos.desktop;dos.desktop")},
          {"sys-data/applications/dos.desktop", dos}},
         "dos"},
        {"a list naming none installed passes to the next list",
         {{"config/mimeapps.list", choice("audio/mpeg", "falta.desktop")},
          {"sys-data/applications/defaults.list", choice("audio/mpeg", "dos.desktop")},
          {"sys-data/applications/dos.desktop", dos}},
         "dos"},
        {"the user's copy of an entry hides the system's",
         {{"config/mimeapps.list", choice("audio/mpeg", "uno.desktop;dos.desktop")},
          {"data/applications/uno.desktop", entry("uno", "Hidden=true\n")},
          {"sys-data/applications/uno.desktop", uno},
          {"sys-data/applications/dos.desktop", dos}},
         "dos"},
        {"entries that cannot be used are passed over",
         {{"config/mimeapps.list",
           choice("audio/mpeg", "t.desktop;p.desktop;q.desktop;s.desktop;tres.desktop")},
          {"sys-data/applications/t.desktop", entry("uno", "Terminal=true\n")},
          {"sys-data/applications/p.desktop", entry("dos", "TryExec=no-such-program-here\n")},
          {"sys-data/applications/q.desktop",
           "[Desktop Entry]\nType=Application\nExec=@BIN@/no-such-program %U\n"},
          {"sys-data/applications/s.desktop",
           "[Desktop Entry]\nType=Application\nExec=sh -c \"@BIN@/uno %f\"\n"},
          {"sys-data/applications/tres.desktop", tres}},
         "tres"},
        {"other types and groups are no applications",
         {{"config/mimeapps.list", choice("audio/mpeg", "l.desktop;g.desktop;dos.desktop")},
          {"sys-data/applications/l.desktop", "[Desktop Entry]\nType=Link\nExec=@BIN@/uno\n"},
          {"sys-data/applications/g.desktop", "[Desktop Action x]\nType=Application\nExec=@BIN@/uno\n"},
          {"sys-data/applications/dos.desktop", dos}},
         "dos"},
        {"with no choice, the caches",
         {{"config/mimeapps.list", choice("video/mp4", "uno.desktop")},
          {"data/applications/mimeinfo.cache", "[MIME Cache]\naudio/mpeg=falta.desktop;\n"},
          {"sys-data/applications/mimeinfo.cache",
           "[MIME Cache]\naudio/mpegx=uno.desktop;\naudio/mpeg=dos.desktop;uno.desktop;\n"},
          {"sys-data/applications/uno.desktop", uno},
          {"sys-data/applications/dos.desktop", dos}},
         "dos"},
        {"nothing for the type",
         {{"config/mimeapps.list", choice("video/mp4", "uno.desktop")},
          {"sys-data/applications/uno.desktop", uno}},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Files left by the case before would add choices to this one. bin/ is kept, as SetUp
        // makes it only once for all the cases.
        for (const char* folder : {"config", "sys-config", "data", "sys-data"})
            QDir(dir.filePath(folder)).removeRecursively();
        for (const auto& [path, contents] : c.files)
            write(path, contents);
        // With no file to open, the %U of the entry disappears and the command is the program's
        // path alone, which is why a list of one element is compared below.
        const std::optional<QStringList> command = defaultApplication(places, "audio/mpeg", {});
        if (!c.program) {
            EXPECT_EQ(command, std::nullopt);
            continue;
        }
        EXPECT_EQ(command, QStringList{bin(c.program)});
    }
}

// Follows one folder through the whole way: the list, the entry, the search on PATH and the
// splitting of Exec. The folder's name holds a space, a semicolon and a shell substitution, none
// of which may split it or be run.
TEST_F(DesktopChoice, AProgramOnPathGetsTheFolderAsOneArgumentWithTheEntrysEscapesUndone)
{
    write("config/mimeapps.list", choice("inode/directory", "carpetas.desktop"));
    // Backslashes are halved three times: eight in this literal are four in the file, two once the
    // entry's string escapes are undone, and one after the quoting of Exec is undone.
    write("sys-data/applications/carpetas.desktop",
          "[Desktop Entry]\nType=Application\nName=Carpetas\nTryExec=sh\n"
          "Exec=sh \"--abrir\\\\\\\\ya\" %U\n"); // a backslash is written four times
    const std::optional<QStringList> command =
        defaultApplication(places, "inode/directory", "/home/ana/Mis cosas;$(x)");
    ASSERT_TRUE(command);
    // Stops here on a wrong count, because the elements are indexed below.
    ASSERT_EQ(command->size(), 3) << command->join(" | ").toStdString();
    // Where sh lives differs between systems, so only an absolute path ending in that name is
    // asked for.
    EXPECT_TRUE(QFileInfo((*command)[0]).isAbsolute());
    EXPECT_EQ(QFileInfo((*command)[0]).fileName(), "sh");
    // The space is encoded as %20, while the semicolon, the dollar sign and the parentheses may
    // stand in a URL and arrive unchanged.
    EXPECT_EQ(command->mid(1), QStringList({"--abrir\\ya", "file:///home/ana/Mis%20cosas;$(x)"}));
}

} // namespace
