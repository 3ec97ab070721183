// Decoding a 12-megapixel photo: decodeJpeg against djpeg writing PPM to /dev/null, as a whole
// program from exec to exit. Medians over alternating runs, after one warm-up run of each.
#include "bench/timing.h"
#include "platform/app/failure.h"
#include "platform/graphics/jpeg_decoder.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

// 4000 x 3000, baseline, 4:2:0, quality 90, from a sample photo. The grain gives it the density
// of a real photo of that size (about 4 MB), which a plain enlargement lacks.
bool makePhoto(const QString& path)
{
    return QProcess::execute("/usr/bin/convert",
                             {ORVIK_SAMPLES "/jpeg/pillow/sugarshack_bad_mpo_header.jpg", "-strip", "-resize",
                              "4000x3000!", "-attenuate", "0.6", "+noise", "Gaussian", "-sampling-factor",
                              "2x2", "-quality", "90", "-interlace", "none", path}) == 0;
}

double decodeJpegMs(const QByteArray& file)
{
    const auto start = BenchClock::now();
    const QImage image = decodeJpeg(file);
    const double ms = msSince(start);
    if (image.width() != 4000) throw Failure("decodeJpeg gave a picture of the wrong size");
    return ms;
}

double djpegMs(const QString& path)
{
    const double ms = programMs({"/usr/bin/djpeg", "-ppm", "-outfile", "/dev/null", path});
    if (ms < 0) throw Failure("djpeg failed");
    return ms;
}

} // namespace

int main(int argc, char* argv[])
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 11;
    QTemporaryDir folder;
    const QString path = folder.filePath("photo.jpg");
    if (!folder.isValid() || !makePhoto(path)) {
        std::fprintf(stderr, "cannot make the photo\n");
        return 1;
    }
    QFile photo(path);
    if (!photo.open(QIODevice::ReadOnly)) return 1;
    const QByteArray file = photo.readAll();
    try {
        decodeJpegMs(file);
        djpegMs(path);
        std::vector<double> ours, djpeg;
        for (int i = 0; i < rounds; ++i) {
            ours.push_back(decodeJpegMs(file));
            djpeg.push_back(djpegMs(path));
        }
        std::printf("JPEG 12 MP (%.1f MB, median of %d): decodeJpeg %.1f ms, djpeg %.1f ms, ratio X/Y = %.2f "
                    "(goal <= 1.1)\n",
                    file.size() / 1e6, rounds, median(ours), median(djpeg), median(ours) / median(djpeg));
    } catch (const Failure& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return 1;
    }
    return 0;
}
