// Drawing metafiles: the shell's picture load (the file by its Windows path) drawn into a raster at
// a given size, in process, against libwmf's wmf2gd drawing the same WMF at the same pixel size, as
// a whole program from exec to exit (it also writes a PNG, to /dev/null). Medians over interleaved
// rounds, after one warm-up run of each; the ratio is the median of each round's.
#include "bench/bench_home.h"
#include "bench/timing.h"
#include "platform/app/failure.h"
#include "platform/graphics/picture.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstdlib>

namespace {

double oursMs(const QString& windowsPath, QSize size)
{
    const auto start = BenchClock::now();
    TPicture picture;
    picture.LoadFromFile(windowsPath);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    picture.draw(painter, QRect(QPoint(0, 0), size));
    painter.end();
    return msSince(start);
}

// wmf2gd draws at 72 pixels to the inch unless told a size; --maxsize with both bounds gives it.
double wmf2gdMs(const QString& path, QSize size)
{
    const double ms =
        programMs({"/usr/bin/wmf2gd", QString("--maxwidth=%1").arg(size.width()),
                   QString("--maxheight=%1").arg(size.height()), "--maxsize", "-o", "/dev/null", path});
    if (ms < 0) throw Failure("wmf2gd failed");
    return ms;
}

QString placedOnDriveC(const BenchHome& home, const QString& sample)
{
    const QString name = sample.section('/', -1);
    if (!QFile::copy(sample, home.onDriveC(name))) throw Failure("cannot copy " + sample);
    return "C:\\" + name;
}

QSize naturalSize(const QString& windowsPath)
{
    TPicture picture;
    picture.LoadFromFile(windowsPath);
    return {picture.Width(), picture.Height()};
}

void compareWithWmf2gd(const BenchHome& home, const char* label, const QString& sample, int rounds)
{
    const QString windowsPath = placedOnDriveC(home, sample);
    const QSize size = naturalSize(windowsPath);
    oursMs(windowsPath, size);
    wmf2gdMs(sample, size);
    std::vector<double> ours, theirs, ratios;
    for (int i = 0; i < rounds; ++i) {
        ours.push_back(oursMs(windowsPath, size));
        theirs.push_back(wmf2gdMs(sample, size));
        ratios.push_back(ours.back() / theirs.back());
    }
    std::printf("%s %dx%d (median of %d): picture load and draw %.2f ms, wmf2gd %.2f ms, ratio X/Y = %.3f "
                "(goal <= 0.2)\n",
                label, size.width(), size.height(), rounds, median(ours), median(theirs), median(ratios));
}

// No peer on this machine draws EMF: our figure alone.
void timeAlone(const BenchHome& home, const char* label, const QString& sample, int rounds)
{
    const QString windowsPath = placedOnDriveC(home, sample);
    const QSize size = naturalSize(windowsPath);
    oursMs(windowsPath, size);
    std::vector<double> ours;
    for (int i = 0; i < rounds; ++i)
        ours.push_back(oursMs(windowsPath, size));
    std::printf("%s %dx%d (median of %d): picture load and draw %.2f ms; no peer here draws this kind\n",
                label, size.width(), size.height(), rounds, median(ours));
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 31;
    try {
        const BenchHome home;
        compareWithWmf2gd(home, "WMF clip art, wizard.wmf", ORVIK_SAMPLES "/wmf/imagemagick/wizard.wmf",
                          rounds);
        timeAlone(home, "EMF drawing with text, test-142.emf", ORVIK_SAMPLES "/emf/libemf2svg/test-142.emf",
                  rounds);
    } catch (const Failure& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return 1;
    }
    return 0;
}
