/*
 * Builds a small drive tree in a temporary folder and checks which folder and name fileDialogStart
 * offers for a last confirmed path.
 */
#include "platform/dialogs/file_dialog_start.h"
#include "platform/system/drives.h"
#include "tests/qt_print.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(FileDialogStart, TheLastFilesFolderOrTheNearestOneLeftOrTheCurrentDirectory)
{
    const QString workingDirectory = QDir::currentPath();
    QTemporaryDir temp;
    const auto mapped = [&](const QString& relative) { return temp.filePath("drives/" + relative); };
    ASSERT_TRUE(QDir().mkpath(mapped("c/orvik")));
    ASSERT_TRUE(QDir().mkpath(mapped("c/fotos/viejas")));
    ASSERT_TRUE(QFile(mapped("c/fotos/playa.bmp")).open(QIODevice::WriteOnly));
    // The link's target does not exist, so drive E is in the map but has no folder to offer.
    ASSERT_TRUE(QFile::link(temp.filePath("unplugged"), mapped("e")));
    DriveMap drives(temp.filePath("drives"), {}, temp.filePath("mountinfo"));
    drives.setCurrentDirectory("C:\\orvik");

    struct Case {
        const char* lastConfirmed;
        const char* folder; // in the map
        const char* name;
    };
    // When the file's own folder exists, the name is the bare file name, even if the file is gone.
    // When the start falls back to a parent or to the current directory, the name keeps the full
    // path, so it still points at the old place.
    const Case cases[] = {
        {"", "c/orvik", ""},
        {"C:\\fotos\\playa.bmp", "c/fotos", "playa.bmp"},
        {"C:\\FOTOS\\borrada.bmp", "c/fotos", "borrada.bmp"},
        {"C:\\raiz.bmp", "c", "raiz.bmp"},
        {"C:\\fotos\\viejas\\ida\\x.bmp", "c/fotos/viejas", "C:\\fotos\\viejas\\ida\\x.bmp"},
        {"C:\\fotos\\playa.bmp\\x.bmp", "c/fotos", "C:\\fotos\\playa.bmp\\x.bmp"},
        {"E:\\fotos\\x.bmp", "c/orvik", "E:\\fotos\\x.bmp"},
        {"X:\\x.bmp", "c/orvik", "X:\\x.bmp"},
    };
    for (const Case& c : cases) {
        const FileDialogStart start = fileDialogStart(drives, c.lastConfirmed);
        EXPECT_EQ(start.folder, mapped(c.folder)) << c.lastConfirmed;
        EXPECT_EQ(start.name, c.name) << c.lastConfirmed;
    }
    // Later tests in this process must not start in a temporary folder that is about to be
    // removed.
    QDir::setCurrent(workingDirectory);
}

} // namespace
