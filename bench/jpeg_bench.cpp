// Loading a 12-megapixel photo: the shell's picture load (the file by its Windows path, mapped and
// decoded) against TurboJPEG in the same process loading the same file to the same pixels (BGRX,
// which is RGB32 in memory here) with its default DCT and upsampling, checked equal. Medians over
// interleaved rounds, after one warm-up run of each; the ratio is the median of each round's, which
// the machine's changing load moves least. Also TurboJPEG as its own users get a picture, into its
// allocator's buffer, and its decoding alone; and the photo opened in the image viewer, from the
// click to the painted picture, against that decoding alone.
#include "bench/bench_home.h"
#include "bench/timing.h"
#include "bench/viewer_opening.h"
#include "platform/app/failure.h"
#include "platform/graphics/decoded_image.h"
#include "platform/graphics/picture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <cstdio>
#include <cstdlib>
#include <turbojpeg.h>

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// 4000 x 3000, baseline, 4:2:0, quality 90, from a sample photo. The grain gives it the density
// of a real photo of that size (about 4 MB), which a plain enlargement lacks.
bool makePhoto(const QString& path)
{
    return QProcess::execute("/usr/bin/convert",
                             {ORVIK_SAMPLES "/jpeg/pillow/sugarshack_bad_mpo_header.jpg", "-strip", "-resize",
                              "4000x3000!", "-attenuate", "0.6", "+noise", "Gaussian", "-sampling-factor",
                              "2x2", "-quality", "90", "-interlace", "none", path}) == 0;
}

// TurboJPEG as its user would load a file: read into memory, decoded into a new picture. The
// picture's memory is allocated as the shell allocates its own, so only the decoding differs. Also
// timed into a buffer it reuses, with the file already in memory: decoding alone.
class TurboJpeg {
public:
    explicit TurboJpeg(QString path) : path_(std::move(path))
    {
        if (!handle_) throw Failure("TurboJPEG cannot start");
    }
    ~TurboJpeg() { tjDestroy(handle_); }

    double loadMs(QImage& picture)
    {
        const auto start = BenchClock::now();
        QFile file(path_);
        if (!file.open(QIODevice::ReadOnly)) throw Failure("cannot read the photo");
        const QByteArray bytes = file.readAll();
        picture = allocateDecodedImage(kWidth, kHeight, QImage::Format_RGB32);
        decode(bytes, picture.bits());
        return msSince(start);
    }

    // As TurboJPEG's own users get their picture: into a buffer of its allocator, freed after.
    double ownBufferMs(const QByteArray& bytes)
    {
        const auto start = BenchClock::now();
        unsigned char* pixels = tjAlloc(kWidth * kHeight * 4);
        if (!pixels) throw Failure("TurboJPEG cannot allocate");
        decode(bytes, pixels);
        const double ms = msSince(start);
        tjFree(pixels);
        return ms;
    }

    double decodeMs(const QByteArray& bytes, uchar* pixels)
    {
        const auto start = BenchClock::now();
        decode(bytes, pixels);
        return msSince(start);
    }

private:
    void decode(const QByteArray& bytes, uchar* pixels)
    {
        if (tjDecompress2(handle_, reinterpret_cast<const unsigned char*>(bytes.constData()),
                          (unsigned long)bytes.size(), pixels, kWidth, 0, kHeight, TJPF_BGRX, 0) != 0)
            throw Failure(QString("TurboJPEG: ") + tjGetErrorStr2(handle_));
    }

    tjhandle handle_ = tjInitDecompress();
    QString path_;
};

// A load of the photo while no picture holds it, so that it is decoded, not shared.
double loadMs()
{
    TPicture picture;
    const auto start = BenchClock::now();
    picture.LoadFromFile("C:\\photo.jpg");
    const double ms = msSince(start);
    if (picture.Width() != kWidth || picture.Height() != kHeight) throw Failure("wrong size");
    return ms;
}

bool samePixels(const QImage& ours, const QImage& theirs)
{
    for (int y = 0; y < kHeight; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(ours.constScanLine(y));
        const auto* peer = reinterpret_cast<const QRgb*>(theirs.constScanLine(y));
        for (int x = 0; x < kWidth; ++x)
            if (qRed(row[x]) != qRed(peer[x]) || qGreen(row[x]) != qGreen(peer[x]) ||
                qBlue(row[x]) != qBlue(peer[x]))
                return false;
    }
    return true;
}

// The home note the window set reads at its creation.
bool writeHomeNote(const BenchHome& home)
{
    QFile note(home.onDriveC("orvik/md.kk"));
    return QDir().mkpath(home.onDriveC("orvik")) && note.open(QIODevice::WriteOnly) &&
           note.write("nota\r\n") > 0;
}

// The viewer shows the photo from the area's top-left corner, 8 rows of it above the window.
bool viewerShows(const QImage& painted, const QImage& photo)
{
    for (const QPoint p : {QPoint(0, 0), QPoint(300, 200), QPoint(632, 499)})
        if (painted.pixel(p) != photo.pixel(p + QPoint(0, 8))) return false;
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    // The viewer paints on offscreen Qt: no screen of the machine is touched.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 31;
    const BenchHome home;
    const QString path = home.onDriveC("photo.jpg");
    if (!home.isValid() || !makePhoto(path) || !writeHomeNote(home)) {
        std::fprintf(stderr, "cannot make the photo\n");
        return 1;
    }
    QFile photo(path);
    if (!photo.open(QIODevice::ReadOnly)) return 1;
    const QByteArray bytes = photo.readAll();
    try {
        TurboJpeg peer(path);
        QImage theirPicture;
        peer.loadMs(theirPicture);
        {
            TPicture picture;
            picture.LoadFromFile("C:\\photo.jpg");
            if (!samePixels(picture.image(), theirPicture))
                throw Failure("the two decoders give different pixels");
        }
        ViewerOpening viewer;
        if (viewer.openMs("C:\\photo.jpg") < 0 || !viewerShows(viewer.painted(), theirPicture))
            throw Failure("the viewer does not show the photo");
        std::vector<double> ours, theirs, ratios, ownBuffer, decodingOnly, opening, openingRatios;
        for (int i = 0; i < rounds; ++i) {
            // Each first in every other round, so neither always finds the caches as the other left them.
            if (i % 2) theirs.push_back(peer.loadMs(theirPicture));
            ours.push_back(loadMs());
            if (i % 2 == 0) theirs.push_back(peer.loadMs(theirPicture));
            ratios.push_back(ours.back() / theirs.back());
            ownBuffer.push_back(peer.ownBufferMs(bytes));
            decodingOnly.push_back(peer.decodeMs(bytes, theirPicture.bits()));
            opening.push_back(viewer.openMs("C:\\photo.jpg"));
            if (opening.back() < 0) throw Failure("the viewer did not paint");
            openingRatios.push_back(opening.back() / decodingOnly.back());
        }
        std::printf(
            "JPEG 12 MP (%.1f MB, median of %d, same pixels): picture load %.1f ms, TurboJPEG %.1f ms, "
            "ratio X/Y = %.3f (goal <= 1.0); TurboJPEG into a buffer of its own allocator %.1f ms, "
            "ratio %.3f; TurboJPEG decoding alone %.1f ms\n",
            bytes.size() / 1e6, rounds, median(ours), median(theirs), median(ratios), median(ownBuffer),
            median(ours) / median(ownBuffer), median(decodingOnly));
        std::printf(
            "Image viewer, the same photo from the click to the painted picture (median of %d): %.1f ms, "
            "against TurboJPEG decoding alone %.1f ms, ratio X/Y = %.3f (goal <= 1.3)\n",
            rounds, median(opening), median(decodingOnly), median(openingRatios));
    } catch (const Failure& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return 1;
    }
    return 0;
}
