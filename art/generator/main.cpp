// Draws every picture under art/ and writes it in its exact format, with art.qrc and README.md.
//   orvik_art_generator ART_FOLDER [--contact-sheet PNG]
#include "catalogue.h"
#include "contact_sheet.h"
#include "documents.h"
#include "encode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>

namespace {

bool write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()) return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    // Drawing needs fonts but no screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2 && !(args.size() == 4 && args[2] == "--contact-sheet")) {
        std::fprintf(stderr, "usage: %s ART_FOLDER [--contact-sheet PNG]\n", argv[0]);
        return 2;
    }
    const QDir art(args[1]);
    const QList<ArtFile>& files = catalogue();
    bool ok = write(art.filePath("art.qrc"), resourceFile(files)) &&
              write(art.filePath("README.md"), readme(files));
    for (const ArtFile& file : files)
        ok = write(art.filePath(file.path), encode(file)) && ok;
    if (ok && args.size() == 4) ok = contactSheet(art, files).save(args[3]);
    return ok ? 0 : 1;
}
