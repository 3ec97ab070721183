// A metafile read, then drawn as the shell shows it: reading checks the records, drawing plays them.
// Failure is how reading refuses damage; anything else escaping is a fault and crashes the run.
#include "platform/app/failure.h"
#include "platform/graphics/metafile/metafile.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstddef>
#include <cstdint>

namespace {

// Bounded so that a picture claiming a huge size costs no more than one on a screen.
constexpr QSize kLargestDrawing(640, 480);

} // namespace

// Text needs a font database, which needs an application.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_metafile";
    static char* argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray file = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    std::shared_ptr<const Metafile> metafile;
    try {
        metafile = Metafile::read(file);
    } catch (const Failure&) {
        return 0;
    }
    QImage image(metafile->size().boundedTo(kLargestDrawing).expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    metafile->draw(painter, image.rect());
    return 0;
}
