// Drawing metafiles at their natural size: Metafile (read and drawn into a QImage) against
// ImageMagick's `convert FILE png:/dev/null` on the same file, as a whole program from exec to
// exit. Medians over alternating runs, after one warm-up run of each.
#include "bench/timing.h"
#include "platform/app/failure.h"
#include "platform/graphics/metafile/metafile.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

double oursMs(const QByteArray& file)
{
    const auto start = BenchClock::now();
    const std::shared_ptr<const Metafile> metafile = Metafile::read(file);
    QImage image(metafile->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    metafile->draw(painter, QRectF(QPointF(0, 0), metafile->size()));
    painter.end();
    return msSince(start);
}

// Milliseconds for convert on the file, or a negative value when it cannot read it.
double convertMs(const QString& path)
{
    return programMs({"/usr/bin/convert", path, "png:/dev/null"});
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw Failure("cannot read " + path);
    return f.readAll();
}

void compare(const char* label, const QString& path, int rounds)
{
    const QByteArray file = readFile(path);
    oursMs(file);
    if (convertMs(path) < 0) {
        std::vector<double> ours;
        for (int i = 0; i < rounds; ++i)
            ours.push_back(oursMs(file));
        std::printf("%s (median of %d): Metafile %.2f ms; convert cannot read this kind here, so no ratio\n",
                    label, rounds, median(ours));
        return;
    }
    std::vector<double> ours, theirs;
    for (int i = 0; i < rounds; ++i) {
        ours.push_back(oursMs(file));
        theirs.push_back(convertMs(path));
    }
    std::printf("%s (median of %d): Metafile %.2f ms, convert %.2f ms, ratio X/Y = %.3f (goal <= 1)\n", label,
                rounds, median(ours), median(theirs), median(ours) / median(theirs));
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 11;
    try {
        compare("WMF clip art, wizard.wmf 490x642", ORVIK_SAMPLES "/wmf/imagemagick/wizard.wmf", rounds);
        compare("EMF drawing with text, test-142.emf 623x467", ORVIK_SAMPLES "/emf/libemf2svg/test-142.emf",
                rounds);
    } catch (const Failure& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return 1;
    }
    return 0;
}
