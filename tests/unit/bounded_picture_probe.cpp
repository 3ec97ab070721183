// The child of the bounded pictures test: writes the hostile picture its argument names, loads it
// as the shell does and draws it at the size the desktop would show it, then prints "drew" or the
// message the user would see. The parent measures its time and memory.
#include "platform/app/failure.h"
#include "platform/graphics/picture.h"
#include "platform/system/drives.h"
#include "tests/failure_message.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <QtEndian>
#include <array>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <functional>
#include <map>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// Little-endian fields, for metafiles.
class Bytes {
public:
    Bytes& u32(qint64 v) { return put(qToLittleEndian(quint32(v))); }
    Bytes& u16(qint64 v) { return put(qToLittleEndian(quint16(v))); }
    Bytes& u8(int v) { return put(quint8(v)); }
    Bytes& bytes(const QByteArray& more)
    {
        data.append(more);
        return *this;
    }
    QByteArray data;

private:
    template <typename T> Bytes& put(T v)
    {
        data.append(reinterpret_cast<const char*>(&v), sizeof v);
        return *this;
    }
};

// The same numbers by pseudo-random steps every run: points scattered over the picture.
class Scatter {
public:
    int next(int below)
    {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return int((state_ >> 33) % quint64(below));
    }

private:
    quint64 state_ = 1;
};

constexpr int kSide = 1000; // pixels of every generated metafile

QByteArray emfRecord(quint32 type, const QByteArray& fields)
{
    return Bytes().u32(type).u32(8 + fields.size()).bytes(fields).data;
}

// An EMF kSide pixels square, on a reference device of one pixel to the millimetre.
QByteArray emf(const QByteArray& records)
{
    const QByteArray eof = emfRecord(14, Bytes().u32(0).u32(16).u32(20).data);
    Bytes header;
    header.u32(1).u32(88).u32(0).u32(0).u32(kSide).u32(kSide);
    header.u32(0).u32(0).u32(kSide * 100).u32(kSide * 100);
    header.u32(0x464D4520).u32(0x10000).u32(88 + records.size() + eof.size()).u32(0);
    header.u16(8).u16(0).u32(0).u32(0).u32(0).u32(kSide).u32(kSide).u32(kSide).u32(kSide);
    return header.data + records + eof;
}

QByteArray wmfRecord(int function, const QByteArray& params)
{
    return Bytes().u32(3 + params.size() / 2).u16(function).bytes(params).data;
}

// A plain WMF whose window, kSide units square, is its frame; without one, what it draws is.
QByteArray wmf(const QByteArray& records, bool windowed = true)
{
    Bytes header;
    header.u16(1).u16(9).u16(0x300).u32(0).u16(4).u32(0).u16(0);
    const QByteArray window = windowed ? wmfRecord(0x020C, Bytes().u16(kSide).u16(kSide).data) : QByteArray();
    return header.data + window + records + wmfRecord(0, {});
}

// Lines of text, each 3,000 characters, in a file without a window: reading lays them out to find
// the frame.
QByteArray unframedText(int lines)
{
    const QByteArray line(3'000, 'H');
    QByteArray records;
    for (int i = 0; i < lines; ++i)
        records += wmfRecord(0x0521, Bytes().u16(line.size()).bytes(line).u16(20 * (i % 1'600)).u16(0).data);
    return wmf(records, false);
}

// Corners from side to side of the picture and down it, each edge crossing the whole width.
QList<QPoint> zigzag(int points)
{
    QList<QPoint> corners;
    for (int i = 0; i < points; ++i)
        corners << QPoint(i % 2 ? kSide - 10 : 10, int(10 + (kSide - 20.0) * i / points));
    return corners;
}

// Thin spikes from near the centre of the picture out to near its edge, all the way round.
QList<QPoint> star(int points)
{
    QList<QPoint> corners;
    for (int i = 0; i < points; ++i) {
        const double angle = 2 * M_PI * i / points;
        const double radius = kSide * (i % 2 ? 0.45 : 0.05);
        corners << QPoint(int(kSide / 2 + radius * std::cos(angle)),
                          int(kSide / 2 + radius * std::sin(angle)));
    }
    return corners;
}

QByteArray emfPolygon(int points)
{
    Bytes fields;
    fields.u32(0).u32(0).u32(kSide).u32(kSide).u32(points);
    for (const QPoint& p : zigzag(points))
        fields.u16(p.x()).u16(p.y());
    return emf(emfRecord(86, fields.data));
}

QByteArray wmfPolygon()
{
    Bytes params;
    params.u16(32767);
    for (const QPoint& p : star(32767))
        params.u16(p.x()).u16(p.y());
    return wmf(wmfRecord(0x0324, params.data));
}

// StretchDIBits records over the whole picture, each of an 8-bit run-length bitmap whose runs end
// at once: the rest of it is black.
QByteArray emfRunLengthBitmaps(int count, int side)
{
    const QByteArray palette(256 * 4, '\0');
    const QByteArray runs = Bytes().u8(0).u8(1).u16(0).data;
    Bytes info;
    info.u32(40).u32(side).u32(side).u16(1).u16(8).u32(1).u32(runs.size()).u32(0).u32(0).u32(256).u32(0);
    const QByteArray bitmap = info.data + palette;
    const int fieldsBytes = 72;
    Bytes fields;
    fields.u32(0).u32(0).u32(kSide).u32(kSide).u32(0).u32(0).u32(0).u32(0).u32(side).u32(side);
    fields.u32(8 + fieldsBytes).u32(bitmap.size()).u32(8 + fieldsBytes + bitmap.size()).u32(runs.size());
    fields.u32(0).u32(0x00CC0020).u32(kSide).u32(kSide);
    return emf(emfRecord(81, fields.data + bitmap + runs).repeated(count));
}

// A pattern brush from an old device bitmap, one bit a pixel, 32767 pixels square.
QByteArray wmfDeviceBitmapBrush()
{
    Bytes params;
    params.u16(3).u16(0);                                      // BS_PATTERN, colours
    params.u16(0).u16(32767).u16(32767).u16(4096).u8(1).u8(1); // type, size, row bytes, planes, bits
    params.bytes(QByteArray(26, '\x55'));
    return wmf(wmfRecord(0x0142, params.data));
}

// A region of 32,000 one-rectangle scans scattered over the picture, then a record of a few bytes
// that uses it 20,000 times, and a fill of the whole picture.
QByteArray wmfRegionUsedOver(const QByteArray& use)
{
    constexpr int kScans = 32'000;
    Scatter scatter;
    Bytes region;
    region.u16(0).u16(6).u32(0).u16(0).u16(kScans).u16(1).u16(0).u16(0).u16(kSide).u16(kSide);
    for (int s = 0; s < kScans; ++s) {
        const int y = s % (kSide - 1), x = scatter.next(kSide - 10);
        region.u16(2).u16(y).u16(y + 1).u16(x).u16(x + 5).u16(2);
    }
    const QByteArray brush = wmfRecord(0x02FC, Bytes().u16(0).u32(0).u16(0).data);
    const QByteArray fill = wmfRecord(0x041B, Bytes().u16(kSide).u16(kSide).u16(0).u16(0).data);
    return wmf(wmfRecord(0x06FF, region.data) + brush + use.repeated(20'000) + fill);
}

QByteArray excludedRectangles()
{
    QByteArray records;
    for (int i = 0; i < 1600; ++i) {
        const int x = i % 40 * 25, y = i / 40 * 25;
        records += emfRecord(29, Bytes().u32(x + 5).u32(y + 5).u32(x + 20).u32(y + 20).data);
    }
    records += emfRecord(39, Bytes().u32(1).u32(0).u32(0x0000FF).u32(0).data); // a red brush
    records += emfRecord(37, Bytes().u32(1).data);
    return emf(records + emfRecord(43, Bytes().u32(0).u32(0).u32(kSide).u32(kSide).data));
}

QByteArray wideLines()
{
    Scatter scatter;
    QByteArray records = emfRecord(38, Bytes().u32(1).u32(0).u32(60).u32(0).u32(0x0000FF).data);
    records += emfRecord(37, Bytes().u32(1).data);
    for (int i = 0; i < 200; ++i) {
        const auto far = [&] { return scatter.next(1'200'000) - 600'000; };
        records += emfRecord(27, Bytes().u32(far()).u32(far()).data);
        records += emfRecord(54, Bytes().u32(far()).u32(far()).data);
    }
    return emf(records);
}

QByteArray gradientTriangles()
{
    const int triangles = 10'000;
    Bytes fields;
    fields.u32(0).u32(0).u32(kSide).u32(kSide).u32(3).u32(triangles).u32(2);
    const std::array<std::array<int, 3>, 3> corners{{{0, 0, 0xff00}, {2 * kSide, 0, 0}, {0, 2 * kSide, 0}}};
    for (const auto& [x, y, red] : corners)
        fields.u32(x).u32(y).u16(red).u16(0x8000).u16(0xff00 - red).u16(0);
    for (int i = 0; i < triangles; ++i)
        fields.u32(0).u32(1).u32(2);
    return emf(emfRecord(118, fields.data));
}

// Big-endian JPEG segments.
QByteArray segment(int marker, const QByteArray& body)
{
    QByteArray out("\xff", 1);
    out += char(marker);
    out += char((body.size() + 2) >> 8);
    out += char(body.size() + 2);
    return out + body;
}

QByteArray be16(int v)
{
    return QByteArray(1, char(v >> 8)) + char(v);
}

// A progressive picture whose scans carry no data: libjpeg reads each as all zeros, visiting every
// block of its components. Huffman tables of one code each make zeros decode as "nothing here".
QByteArray progressiveJpeg(int side, bool subsampled, const QList<QByteArray>& scans)
{
    QByteArray file("\xff\xd8", 2);
    file += segment(0xdb, QByteArray(1, '\0') + QByteArray(64, '\1'));
    const int components = subsampled ? 3 : 1;
    QByteArray frame = QByteArray(1, '\x08') + be16(side) + be16(side) + char(components);
    for (int id = 1; id <= components; ++id)
        frame += QByteArray(1, char(id)) + char(id == 1 && subsampled ? 0x22 : 0x11) + char(0);
    file += segment(0xc2, frame);
    const QByteArray oneCode = QByteArray(1, '\1') + QByteArray(15, '\0') + QByteArray(1, '\0');
    file += segment(0xc4, QByteArray(1, '\x00') + oneCode + QByteArray(1, '\x10') + oneCode);
    for (const QByteArray& scan : scans)
        file += segment(0xda, scan);
    return file + "\xff\xd9";
}

QByteArray scanOf(int components, int first, int last, int high, int low)
{
    QByteArray scan(1, char(components));
    for (int id = 1; id <= components; ++id)
        scan += QByteArray(1, char(id)) + char(0);
    return scan + char(first) + char(last) + char(high << 4 | low);
}

// Every coefficient in a scan of its own, sent at 13 bits down and refined bit by bit: a valid
// progression, with as many passes as one can have.
QByteArray singleCoefficientScans(int side, int scans)
{
    QList<QByteArray> list;
    for (int k = 0; k < 64 && list.size() < scans; ++k)
        for (int bit = 13; bit >= 0 && list.size() < scans; --bit)
            list << scanOf(1, k, k, bit == 13 ? 0 : bit + 1, bit);
    return progressiveJpeg(side, false, list);
}

QByteArray declaredOnly()
{
    return progressiveJpeg(11584, true, {scanOf(3, 0, 0, 0, 0)});
}

const std::map<QString, std::pair<QString, std::function<QByteArray()>>>& cases()
{
    static const std::map<QString, std::pair<QString, std::function<QByteArray()>>> all = {
        {"rle-bitmaps", {"emf", [] { return emfRunLengthBitmaps(8, 11585); }}},
        {"rle-bitmaps-each-fitting", {"emf", [] { return emfRunLengthBitmaps(4, 6000); }}},
        {"rle-bitmap-that-fits", {"emf", [] { return emfRunLengthBitmaps(1, 10240); }}},
        {"device-bitmap-brush", {"wmf", wmfDeviceBitmapBrush}},
        {"saved-states", {"emf", [] { return emf(emfRecord(33, {}).repeated(4'000'000)); }}},
        {"tiny-records",
         {"wmf", [] { return wmf(wmfRecord(0x0102, Bytes().u16(1).data).repeated(4'000'000)); }}},
        {"wmf-polygon", {"wmf", wmfPolygon}},
        {"emf-polygon-100k", {"emf", [] { return emfPolygon(100'000); }}},
        {"emf-polygon-1m", {"emf", [] { return emfPolygon(1'000'000); }}},
        {"excluded-rectangles", {"emf", excludedRectangles}},
        {"selected-region",
         {"wmf", [] { return wmfRegionUsedOver(wmfRecord(0x012C, Bytes().u16(0).data)); }}},
        {"filled-region",
         {"wmf", [] { return wmfRegionUsedOver(wmfRecord(0x0228, Bytes().u16(0).u16(1).data)); }}},
        {"wide-lines", {"emf", wideLines}},
        {"gradient-triangles", {"emf", gradientTriangles}},
        {"unframed-text", {"wmf", [] { return unframedText(10'000); }}},
        {"jpeg-scans", {"jpg", [] { return singleCoefficientScans(11584, 890); }}},
        {"jpeg-scans-that-fit", {"jpg", [] { return singleCoefficientScans(5792, 890); }}},
        {"jpeg-declared-only", {"jpg", declaredOnly}},
    };
    return all;
}

// Where the desktop shows a picture: at its own size, made smaller to fit a 1920x1080 screen.
QSize shownSize(QSize natural)
{
    return natural.width() <= 1920 && natural.height() <= 1080
               ? natural
               : natural.scaled(1920, 1080, Qt::KeepAspectRatio);
}

} // namespace

int main(int argc, char** argv)
{
    // Ends with the test that started it, should that be stopped first.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const auto found = argc == 2 ? cases().find(QString::fromUtf8(argv[1])) : cases().end();
    if (found == cases().end()) {
        std::fputs("no such case\n", stderr);
        return 2;
    }
    const QTemporaryDir home;
    qputenv("ORVIK_HOME", home.path().toUtf8());
    DriveMap::instance();
    const QString name = "picture." + found->second.first;
    {
        QFile file(home.path() + "/drives/c/" + name);
        if (!file.open(QIODevice::WriteOnly) || file.write(found->second.second()) < 0) return 3;
    }
    const QString failure = failureOf([&] {
        TPicture picture;
        picture.LoadFromFile("C:\\" + name);
        QImage screen(shownSize(QSize(picture.Width(), picture.Height())), QImage::Format_RGB32);
        screen.fill(Qt::white);
        QPainter painter(&screen);
        picture.draw(painter, screen.rect());
    });
    std::fputs(failure.isEmpty() ? "drew" : failure.toUtf8().constData(), stdout);
    std::fflush(stdout);
    // Left at once: tearing down, or a leak check over a picture's worth of memory, is not the
    // picture's time.
    _exit(0);
}
