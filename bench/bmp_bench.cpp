// Loading a large 24-bit BMP: the shell's picture load (the file by its Windows path, mapped and
// decoded) against gdk-pixbuf and Qt's own BMP reader loading the same file in the same process.
// Medians over interleaved rounds, after one warm-up run of each; the ratios are the medians of
// each round's.
#include "bench/bench_home.h"
#include "bench/timing.h"
#include "platform/graphics/picture.h"

#include <QFile>
#include <QImageReader>
#include <cstdio>
#include <cstdlib>
#include <gdk-pixbuf/gdk-pixbuf.h>

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

void putLe(QByteArray& out, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char(value >> (8 * i)));
}

// Smooth gradients with a little noise, as a photo has: no long runs of equal bytes.
QByteArray photoLikeBmp()
{
    const int rowBytes = (kWidth * 3 + 3) / 4 * 4;
    QByteArray file;
    file.append("BM");
    putLe(file, 54 + rowBytes * kHeight, 4);
    putLe(file, 0, 4);
    putLe(file, 54, 4);
    for (const quint32 field : {40u, quint32(kWidth), quint32(kHeight)})
        putLe(file, field, 4);
    putLe(file, 1, 2);
    putLe(file, 24, 2);
    for (int i = 0; i < 6; ++i)
        putLe(file, 0, 4);
    quint32 noise = 2463534242u;
    QByteArray row(rowBytes, '\0');
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            const int grain = int(noise & 15) - 8;
            row[3 * x] = char(std::clamp(x * 255 / kWidth + grain, 0, 255));
            row[3 * x + 1] = char(std::clamp(y * 255 / kHeight + grain, 0, 255));
            row[3 * x + 2] = char(std::clamp((x + y) * 255 / (kWidth + kHeight) + grain, 0, 255));
        }
        file.append(row);
    }
    return file;
}

// A load of the photo while no picture holds it, so that it is decoded, not shared.
double loadMs()
{
    TPicture picture;
    const auto start = BenchClock::now();
    picture.LoadFromFile("C:\\photo.bmp");
    const double ms = msSince(start);
    if (picture.Width() != kWidth || picture.Height() != kHeight) std::exit(1);
    return ms;
}

double pixbufMs(const QByteArray& path)
{
    const auto start = BenchClock::now();
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file(path.constData(), nullptr);
    const double ms = msSince(start);
    if (!pixbuf || gdk_pixbuf_get_width(pixbuf) != kWidth || gdk_pixbuf_get_height(pixbuf) != kHeight)
        std::exit(1);
    g_object_unref(pixbuf);
    return ms;
}

double qtMs(const QString& path)
{
    const auto start = BenchClock::now();
    QImageReader reader(path, "bmp");
    const QImage image = reader.read();
    const double ms = msSince(start);
    if (image.width() != kWidth || image.height() != kHeight) std::exit(1);
    return ms;
}

} // namespace

int main(int argc, char* argv[])
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 31;
    const BenchHome home;
    const QString path = home.onDriveC("photo.bmp");
    QFile out(path);
    if (!home.isValid() || !out.open(QIODevice::WriteOnly) || out.write(photoLikeBmp()) < 0) return 1;
    out.close();
    const QByteArray nativePath = QFile::encodeName(path);

    loadMs(); // warms the page cache and the allocators; not counted
    pixbufMs(nativePath);
    qtMs(path);
    std::vector<double> ours, pixbuf, qt, pixbufRatios, qtRatios;
    for (int i = 0; i < rounds; ++i) {
        ours.push_back(loadMs());
        pixbuf.push_back(pixbufMs(nativePath));
        qt.push_back(qtMs(path));
        pixbufRatios.push_back(pixbuf.back() / ours.back());
        qtRatios.push_back(qt.back() / ours.back());
    }
    std::printf("BMP 24-bit %dx%d (median of %d): picture load %.1f ms, gdk-pixbuf %.1f ms, ratio Y/X = %.2f "
                "(goal >= 2); Qt's reader %.1f ms, ratio %.2f\n",
                kWidth, kHeight, rounds, median(ours), median(pixbuf), median(pixbufRatios), median(qt),
                median(qtRatios));
    return 0;
}
