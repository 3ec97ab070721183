// Decoding a large 24-bit BMP against ImageMagick's convert reading the same file, median over
// alternating runs. Our reader counts from reading the file to the finished picture.
#include "bench/timing.h"
#include "platform/graphics/bmp_decoder.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr const char* kConvert = "/usr/bin/convert";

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

double decodeMs(const QString& path)
{
    const auto start = BenchClock::now();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) std::exit(1);
    const QImage image = decodeBmp(f.readAll());
    const double ms = msSince(start);
    if (image.width() != kWidth || image.height() != kHeight) std::exit(1);
    return ms;
}

double convertMs(const QByteArray& path)
{
    const double ms = programMs({kConvert, QString::fromLocal8Bit(path), "ppm:/dev/null"});
    if (ms < 0) std::exit(1);
    return ms;
}

} // namespace

int main(int argc, char* argv[])
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 7;
    QTemporaryDir dir;
    const QString path = dir.filePath("photo.bmp");
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(photoLikeBmp()) < 0) return 1;
    out.close();

    decodeMs(path); // warm the page cache and the allocator; not counted
    convertMs(path.toLocal8Bit());
    std::vector<double> ours, theirs;
    for (int i = 0; i < rounds; ++i) {
        ours.push_back(decodeMs(path));
        theirs.push_back(convertMs(path.toLocal8Bit()));
    }
    const double ratio = median(theirs) / median(ours);
    std::printf(
        "BMP 24-bit %dx%d (median of %d): decodeBmp %.1f ms, convert %.1f ms, ratio Y/X = %.2f (goal >= 2)\n",
        kWidth, kHeight, rounds, median(ours), median(theirs), ratio);
    return 0;
}
