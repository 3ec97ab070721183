// Block transfers in metafiles, on small files written here: masks choosing between raster
// operations, transfers onto parallelograms, constant alpha, and which rows and columns of a
// bitmap reach the picture.
#include "platform/graphics/metafile/metafile.h"
#include "tests/metafile_support.h"
#include "tests/qt_print.h"

#include <QSet>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Little-endian fields, appended in order.
class Fields {
public:
    Fields& i32(qint64 v) { return raw(qToLittleEndian(quint32(v)), 4); }
    Fields& i16(int v) { return raw(qToLittleEndian(quint16(v)), 2); }
    Fields& f32(float v)
    {
        quint32 bits;
        std::memcpy(&bits, &v, 4);
        return i32(bits);
    }
    Fields& bytes(const QByteArray& b)
    {
        data_.append(b);
        return *this;
    }
    // The identity transform of a source bitmap.
    Fields& identity() { return f32(1).f32(0).f32(0).f32(1).f32(0).f32(0); }
    const QByteArray& data() const { return data_; }
    qsizetype size() const { return data_.size(); }

private:
    template <typename T> Fields& raw(T v, int n)
    {
        data_.append(reinterpret_cast<const char*>(&v), n);
        return *this;
    }
    QByteArray data_;
};

using Colour = std::function<QRgb(int x, int yFromTop)>;

// A bitmap as a metafile record carries it: its header and colour table, then its rows from the
// bottom up. 32 bits a pixel keep the colour's alpha byte; 1 bit a pixel has black and white.
struct Dib {
    QByteArray info, bits;
};

Dib dib(int width, int height, int depth, const Colour& colour, int firstRow = 0, int rows = -1)
{
    if (rows < 0) rows = height;
    Fields info;
    info.i32(40).i32(width).i32(height).i16(1).i16(depth).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0);
    if (depth == 1) info.i32(0).i32(0xFFFFFF);
    const int rowBytes = (width * depth + 31) / 32 * 4;
    QByteArray bits(qsizetype(rowBytes) * rows, '\0');
    for (int stored = 0; stored < rows; ++stored) {
        char* row = bits.data() + qsizetype(stored) * rowBytes;
        const int y = height - 1 - (firstRow + stored);
        for (int x = 0; x < width; ++x) {
            const QRgb c = colour(x, y);
            if (depth == 1) {
                if (qGray(c) >= 128) row[x / 8] = char(row[x / 8] | 0x80 >> x % 8);
                continue;
            }
            const char pixel[] = {char(qBlue(c)), char(qGreen(c)), char(qRed(c)), char(qAlpha(c))};
            std::memcpy(row + 4 * x, pixel, 4);
        }
    }
    return {info.data(), bits};
}

Colour flat(QRgb c)
{
    return [c](int, int) { return c; };
}

// The mask of a bitmap whose left half is set.
Colour leftHalf(int width)
{
    return [width](int x, int) { return x < width / 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0); };
}

QByteArray record(quint32 type, const Fields& fields)
{
    Fields r;
    r.i32(type).i32(8 + fields.size()).bytes(fields.data());
    return r.data();
}

// Appends a bitmap's offsets and sizes as records give them, the bitmap lying `at` bytes into the
// record (zeros for none); returns the offset after it.
qint64 bitmapFields(Fields& f, qint64 at, const Dib* d)
{
    if (!d) {
        f.i32(0).i32(0).i32(0).i32(0);
        return at;
    }
    f.i32(at).i32(d->info.size()).i32(at + d->info.size()).i32(d->bits.size());
    return at + d->info.size() + d->bits.size();
}

// MaskBlt and PlgBlt end alike: the source's fields, the mask's, then both bitmaps.
void sourceAndMask(Fields& f, qint64 fixedBytes, const Dib& source, const Dib* mask, QPoint maskAt)
{
    const qint64 next = bitmapFields(f, fixedBytes, &source);
    f.i32(maskAt.x()).i32(maskAt.y()).i32(0);
    bitmapFields(f, next, mask);
    f.bytes(source.info).bytes(source.bits);
    if (mask) f.bytes(mask->info).bytes(mask->bits);
}

// An EMF whose frame is its whole reference device. By default 100 mm square at one pixel to the
// millimetre: logical units, device pixels and the pixels of a 100x100 drawing coincide.
QByteArray emf(const QList<QByteArray>& records, int devicePixels = 100, int deviceMm = 100)
{
    QByteArray body;
    for (const QByteArray& r : records)
        body.append(r);
    body.append(record(14, Fields().i32(0).i32(16).i32(20)));
    Fields head;
    const int px = devicePixels, mm = deviceMm;
    head.i32(0).i32(0).i32(px).i32(px).i32(0).i32(0).i32(100 * mm).i32(100 * mm);
    head.i32(0x464D4520).i32(0x10000).i32(88 + body.size()).i32(records.size() + 2).i16(1).i16(0);
    head.i32(0).i32(0).i32(0).i32(px).i32(px).i32(mm).i32(mm);
    return record(1, head) + body;
}

constexpr quint32 kSrcCopy = 0x00CC0020;
constexpr quint32 kNop = 0x00AA0029;

QByteArray maskBlt(QRect dest, quint32 rop4, const Dib& source, const Dib* mask, QPoint maskAt = {})
{
    Fields f;
    f.i32(0).i32(0).i32(-1).i32(-1).i32(dest.x()).i32(dest.y()).i32(dest.width()).i32(dest.height());
    f.i32(rop4).i32(0).i32(0).identity().i32(0).i32(0);
    sourceAndMask(f, 128, source, mask, maskAt);
    return record(78, f);
}

QByteArray plgBlt(QPoint corner, QPoint right, QPoint below, QSize sourceSize, const Dib& source,
                  const Dib* mask)
{
    Fields f;
    f.i32(0).i32(0).i32(-1).i32(-1);
    for (const QPoint p : {corner, right, below})
        f.i32(p.x()).i32(p.y());
    f.i32(0).i32(0).i32(sourceSize.width()).i32(sourceSize.height()).identity().i32(0).i32(0);
    sourceAndMask(f, 140, source, mask, {});
    return record(79, f);
}

QByteArray alphaBlend(QRect dest, int constantAlpha, bool perPixel, const Dib& source, QSize sourceSize)
{
    Fields f;
    f.i32(0).i32(0).i32(-1).i32(-1).i32(dest.x()).i32(dest.y()).i32(dest.width()).i32(dest.height());
    f.i32(constantAlpha << 16 | (perPixel ? 1 : 0) << 24).i32(0).i32(0).identity().i32(0).i32(0);
    bitmapFields(f, 108, &source);
    f.i32(sourceSize.width()).i32(sourceSize.height()).bytes(source.info).bytes(source.bits);
    return record(114, f);
}

QByteArray setDiBitsToDevice(QPoint dest, QRect source, int firstScan, int scans, const Dib& bitmap)
{
    Fields f;
    f.i32(0).i32(0).i32(-1).i32(-1).i32(dest.x()).i32(dest.y()).i32(source.x()).i32(source.y());
    f.i32(source.width()).i32(source.height());
    bitmapFields(f, 76, &bitmap);
    f.i32(0).i32(firstScan).i32(scans);
    f.bytes(bitmap.info).bytes(bitmap.bits);
    return record(80, f);
}

QImage draw(const QByteArray& file, int size = 100)
{
    return render(*Metafile::read(file), QSize(size, size));
}

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlack = qRgb(0, 0, 0);

TEST(MetafileBitmaps, MaskBltAppliesTheForegroundOperationWhereTheMaskIsSet)
{
    const Dib red = dib(20, 20, 32, flat(kRed));
    const Dib mask = dib(20, 20, 1, leftHalf(20));
    const Dib smallMask = dib(10, 10, 1, leftHalf(10));
    const struct {
        const char* what;
        QByteArray file;
        QRgb left, right;
    } cases[] = {
        {"copy, background kept",
         emf({maskBlt({40, 40, 20, 20}, (kNop << 8 & 0xFF000000) | kSrcCopy, red, &mask)}), kRed, kWhite},
        // The background operation's index is the top byte: zero there is blackness.
        {"copy, background black", emf({maskBlt({40, 40, 20, 20}, kSrcCopy, red, &mask)}), kRed, kBlack},
        {"mask kept, background copied",
         emf({maskBlt({40, 40, 20, 20}, (kSrcCopy << 8 & 0xFF000000) | kNop, red, &mask)}), kWhite, kRed},
        {"no mask: the foreground everywhere", emf({maskBlt({40, 40, 20, 20}, kSrcCopy, red, nullptr)}), kRed,
         kRed},
        // A mask that does not cover the source fails the transfer.
        {"mask smaller than the source", emf({maskBlt({40, 40, 20, 20}, kSrcCopy, red, &smallMask)}), kWhite,
         kWhite},
    };
    for (const auto& c : cases) {
        const QImage image = draw(c.file);
        EXPECT_EQ(image.pixel(45, 50), c.left) << c.what;
        EXPECT_EQ(image.pixel(55, 50), c.right) << c.what;
        EXPECT_EQ(image.pixel(35, 50), kWhite) << c.what;
    }
    // Drawn larger, the mask still parts the pixels where its set half ends (at 50, here 125).
    const QImage larger = draw(cases[1].file, 250);
    for (const auto& [x, expected] :
         {std::pair{101, kRed}, {124, kRed}, {125, kBlack}, {149, kBlack}, {150, kWhite}})
        EXPECT_EQ(larger.pixel(x, 125), expected) << x;
}

TEST(MetafileBitmaps, PlgBltMapsTheSourceOntoTheParallelogramWhereTheMaskIsSet)
{
    const Dib red = dib(20, 20, 32, flat(kRed));
    const Dib mask = dib(20, 20, 1, leftHalf(20));
    // Sheared: the top edge from (20,20) to (60,20), the left edge down to (40,60).
    const QImage sheared = draw(emf({plgBlt({20, 20}, {60, 20}, {40, 60}, {20, 20}, red, nullptr)}));
    EXPECT_EQ(sheared.pixel(40, 22), kRed);
    EXPECT_EQ(sheared.pixel(70, 58), kRed);
    EXPECT_EQ(sheared.pixel(22, 58), kWhite);
    EXPECT_EQ(sheared.pixel(78, 22), kWhite);

    const QImage masked = draw(emf({plgBlt({20, 20}, {60, 20}, {20, 60}, {20, 20}, red, &mask)}));
    EXPECT_EQ(masked.pixel(30, 40), kRed);
    EXPECT_EQ(masked.pixel(50, 40), kWhite);
}

TEST(MetafileBitmaps, AlphaBlendWeighsTheSourceByItsConstantAndPixelAlpha)
{
    const Dib opaque = dib(10, 10, 32, flat(qRgba(255, 0, 0, 0)));
    // Premultiplied: half-covered red is stored as 128,0,0 with alpha 128.
    const Dib halfCovered = dib(10, 10, 32, flat(qRgba(128, 0, 0, 128)));
    const struct {
        const char* what;
        QByteArray file;
        QRgb expected;
    } cases[] = {
        {"constant alpha alone", emf({alphaBlend({40, 40, 20, 20}, 128, false, opaque, {10, 10})}),
         qRgb(255, 127, 127)},
        {"opaque constant", emf({alphaBlend({40, 40, 20, 20}, 255, false, opaque, {10, 10})}), kRed},
        {"pixel alpha", emf({alphaBlend({40, 40, 20, 20}, 255, true, halfCovered, {10, 10})}),
         qRgb(255, 127, 127)},
        {"pixel and constant alpha", emf({alphaBlend({40, 40, 20, 20}, 128, true, halfCovered, {10, 10})}),
         qRgb(255, 191, 191)},
        {"pixel alpha of zero", emf({alphaBlend({40, 40, 20, 20}, 255, true, opaque, {10, 10})}), kWhite},
    };
    for (const auto& c : cases) {
        const QRgb got = draw(c.file).pixel(50, 50);
        EXPECT_LE(colourDistance(got, c.expected), 2) << c.what << ": " << qPrintable(QColor(got).name());
    }
}

// Scan lines and source rows count from the bitmap's bottom; the bits hold only the scans given.
// The bitmap is never stretched: a pixel of it to a pixel of the picture at its natural size.
TEST(MetafileBitmaps, SetDiBitsToDeviceDrawsExactlyTheRowsAndColumnsGiven)
{
    // Each pixel's colour names its column and its row from the top: red x*40, green y*40.
    const Colour named = [](int x, int y) { return qRgb(x * 40, y * 40, 200); };
    // A 6x6 bitmap whose bits hold scans 1 to 4.
    const Dib partial = dib(6, 6, 32, named, 1, 4);
    // A reference device of 96 pixels to the inch, logical units its pixels; the 480-pixel picture
    // drawn at 1200, two and a half pixels to each.
    const auto fileOf = [&](QRect source) {
        return emf({setDiBitsToDevice({20, 10}, source, 1, 4, partial)}, 480, 127);
    };
    const auto drawAt = [&](QRect source) {
        return render(*Metafile::read(fileOf(source)), QSize(1200, 1200));
    };
    const auto colourAt = [](const QImage& image, double x, double y) {
        return QColor(image.pixel(int(x * 2.5), int(y * 2.5))).name();
    };
    const auto name = [](QRgb c) { return QColor(c).name(); };

    // Columns 1-3 of scans 2-4: scan 4 (row 1 from the top) at the top.
    const QImage image = drawAt({1, 2, 3, 3});
    EXPECT_EQ(colourAt(image, 20, 10), name(named(1, 1)));
    EXPECT_EQ(colourAt(image, 22.9, 10), name(named(3, 1)));
    EXPECT_EQ(colourAt(image, 20, 12.9), name(named(1, 3)));
    EXPECT_EQ(colourAt(image, 22.9, 12.9), name(named(3, 3)));
    for (const QPointF outside : {QPointF(19.7, 11), QPointF(23.3, 11), QPointF(21, 9.7), QPointF(21, 13.3)})
        EXPECT_EQ(colourAt(image, outside.x(), outside.y()), name(kWhite))
            << outside.x() << "," << outside.y();

    // At any scale, only the source's own pixels reach the picture.
    QSet<QString> own{name(kWhite)};
    for (int x = 1; x <= 3; ++x)
        for (int y = 1; y <= 3; ++y)
            own.insert(name(named(x, y)));
    for (const int size : {300, 448, 781}) {
        const QImage scaled = render(*Metafile::read(fileOf({1, 2, 3, 3})), QSize(size, size));
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (!own.contains(name(scaled.pixel(x, y)))) {
                    ADD_FAILURE() << "a stray " << qPrintable(name(scaled.pixel(x, y))) << " at " << x << ","
                                  << y << " drawn at " << size;
                    break;
                }
    }

    // A source reaching past the scans the bits hold draws only the scans held.
    const QImage clipped = drawAt({0, 0, 6, 6});
    EXPECT_EQ(colourAt(clipped, 20.5, 11.5), name(named(0, 1)));
    EXPECT_EQ(colourAt(clipped, 20.5, 10.5), name(kWhite)); // scan 5, not held
    EXPECT_EQ(colourAt(clipped, 20.5, 15.5), name(kWhite)); // scan 0, not held
}

// A plain WMF whose window is 100 units square: units and pixels of a 100x100 drawing coincide.
QByteArray wmf(const QList<QByteArray>& records)
{
    QByteArray body;
    const auto add = [&](int function, const Fields& params) {
        Fields r;
        r.i32(3 + params.size() / 2).i16(function).bytes(params.data());
        body.append(r.data());
    };
    add(0x020B, Fields().i16(0).i16(0));
    add(0x020C, Fields().i16(100).i16(100));
    for (const QByteArray& r : records)
        body.append(r);
    add(0, Fields());
    Fields head;
    head.i16(1).i16(9).i16(0x300).i32(9 + body.size() / 2).i16(0).i32(40).i16(0);
    return head.data() + body;
}

QByteArray dibBitBlt(QRect dest, QPoint source, const Dib& bitmap)
{
    Fields params;
    params.i32(kSrcCopy).i16(source.y()).i16(source.x()).i16(dest.height()).i16(dest.width());
    params.i16(dest.y()).i16(dest.x()).bytes(bitmap.info).bytes(bitmap.bits);
    Fields r;
    r.i32(3 + params.size() / 2).i16(0x0940).bytes(params.data());
    return r.data();
}

TEST(MetafileBitmaps, WmfDibBitBltStretchesABitmapSmallerThanItsExtent)
{
    const Colour quadrants = [](int x, int y) { return qRgb(x * 255, y * 255, 0); };
    // Two pixels across forty units: each pixel covers twenty.
    const QImage stretched = draw(wmf({dibBitBlt({10, 10, 40, 40}, {0, 0}, dib(2, 2, 32, quadrants))}));
    EXPECT_EQ(stretched.pixel(12, 12), quadrants(0, 0));
    EXPECT_EQ(stretched.pixel(48, 12), quadrants(1, 0));
    EXPECT_EQ(stretched.pixel(12, 48), quadrants(0, 1));
    EXPECT_EQ(stretched.pixel(48, 48), quadrants(1, 1));
    EXPECT_EQ(stretched.pixel(51, 30), kWhite);

    // A bitmap holding the whole extent is copied pixel for pixel from the source origin.
    const Colour columns = [](int x, int) { return qRgb(x * 20, 0, 0); };
    const QImage copied = draw(wmf({dibBitBlt({10, 10, 4, 4}, {3, 2}, dib(10, 10, 32, columns))}));
    EXPECT_EQ(copied.pixel(10, 10), columns(3, 0));
    EXPECT_EQ(copied.pixel(13, 13), columns(6, 0));
    EXPECT_EQ(copied.pixel(14, 12), kWhite);
}

} // namespace
