// The drawing rules of metafiles, on small files written here: mapping modes, world transforms,
// text alignment, clipping, saved states, and records that make a file invalid.
#include "platform/app/failure.h"
#include "platform/graphics/metafile/metafile.h"
#include "tests/metafile_support.h"
#include "tests/qt_print.h"

#include <QtEndian>
#include <gtest/gtest.h>

namespace {

void put32(QByteArray& out, qint64 value)
{
    const quint32 v = qToLittleEndian(quint32(value));
    out.append(reinterpret_cast<const char*>(&v), 4);
}

void put16(QByteArray& out, int value)
{
    const quint16 v = qToLittleEndian(quint16(value));
    out.append(reinterpret_cast<const char*>(&v), 2);
}

// An EMF whose frame is 100 mm square on a reference device of one pixel to the millimetre, so
// device pixels and the pixels of a 100x100 drawing coincide.
class Emf {
public:
    enum : quint32 {
        kSetWindowExt = 9,
        kSetWindowOrg = 10,
        kSetViewportExt = 11,
        kSetMapMode = 17,
        kSetTextAlign = 22,
        kExcludeClipRect = 29,
        kIntersectClipRect = 30,
        kSaveDc = 33,
        kRestoreDc = 34,
        kSetWorldTransform = 35,
        kModifyWorldTransform = 36,
        kSelectObject = 37,
        kCreateBrush = 39,
        kRectangle = 43,
        kPolygon16 = 86,
    };

    Emf& add(quint32 type, std::initializer_list<qint64> fields)
    {
        put32(records_, type);
        put32(records_, 8 + 4 * qint64(fields.size()));
        for (const qint64 f : fields)
            put32(records_, f);
        ++count_;
        return *this;
    }
    Emf& addFloats(quint32 type, std::initializer_list<float> values,
                   std::initializer_list<qint64> after = {})
    {
        put32(records_, type);
        put32(records_, 8 + 4 * qint64(values.size() + after.size()));
        for (const float f : values) {
            quint32 bits;
            std::memcpy(&bits, &f, 4);
            put32(records_, bits);
        }
        for (const qint64 f : after)
            put32(records_, f);
        ++count_;
        return *this;
    }
    Emf& solidBrush(int slot, QRgb colour)
    {
        add(kCreateBrush, {slot, 0, qRed(colour) | qGreen(colour) << 8 | qBlue(colour) << 16, 0});
        return add(kSelectObject, {slot});
    }
    Emf& rectangle(int left, int top, int right, int bottom)
    {
        return add(kRectangle, {left, top, right, bottom});
    }
    Emf& font(int slot, int height)
    {
        put32(records_, 82);
        put32(records_, 12 + 92);
        put32(records_, slot);
        for (const qint64 f : {qint64(height), 0LL, 0LL, 0LL, 400LL, 0LL, 0LL})
            put32(records_, f);
        QByteArray face(64, '\0');
        const QString name = "DejaVu Sans";
        for (int i = 0; i < name.size(); ++i)
            face[2 * i] = char(name[i].unicode());
        records_.append(face);
        ++count_;
        return add(kSelectObject, {slot});
    }
    Emf& text(int x, int y, const QString& s)
    {
        const qint64 padded = (2 * s.size() + 3) / 4 * 4;
        put32(records_, 84);
        put32(records_, 76 + padded);
        for (const qint64 f : {0LL, 0LL, -1LL, -1LL, 1LL})
            put32(records_, f);
        put32(records_, 0x3F800000); // scales of 1.0
        put32(records_, 0x3F800000);
        for (const qint64 f : {qint64(x), qint64(y), qint64(s.size()), 76LL, 0LL, 0LL, 0LL, -1LL, -1LL, 0LL})
            put32(records_, f);
        QByteArray chars(padded, '\0');
        for (int i = 0; i < s.size(); ++i)
            chars[2 * i] = char(s[i].unicode());
        records_.append(chars);
        ++count_;
        return *this;
    }
    // Appends raw bytes as they are, for damaged records.
    Emf& raw(const QByteArray& bytes)
    {
        records_.append(bytes);
        return *this;
    }

    QByteArray file(int handles = 4) const
    {
        QByteArray out;
        put32(out, 1);
        put32(out, 88);
        for (const qint64 f : {0, 0, 100, 100, 0, 0, 10000, 10000})
            put32(out, f);
        put32(out, 0x464D4520);
        put32(out, 0x10000);
        put32(out, 88 + records_.size() + 20);
        put32(out, count_ + 2);
        put16(out, handles);
        put16(out, 0);
        for (const qint64 f : {0, 0, 0, 100, 100, 100, 100})
            put32(out, f);
        out.append(records_);
        for (const qint64 f : {14, 20, 0, 16, 20})
            put32(out, f);
        return out;
    }

private:
    QByteArray records_;
    int count_ = 0;
};

QImage draw(const QByteArray& file)
{
    return render(*Metafile::read(file), QSize(100, 100));
}

bool black(const QImage& image, int x, int y)
{
    return colourDistance(image.pixel(x, y), qRgb(0, 0, 0)) < 40;
}

bool white(const QImage& image, int x, int y)
{
    return colourDistance(image.pixel(x, y), qRgb(255, 255, 255)) < 40;
}

// The rectangle holding every pixel darker than mid grey.
QRect inkBox(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) box |= QRect(x, y, 1, 1);
    return box;
}

Emf blackFill()
{
    Emf emf;
    emf.solidBrush(1, qRgb(0, 0, 0));
    return emf;
}

TEST(MetafileMapping, TextModeIsOneLogicalUnitToTheDevicePixel)
{
    const QImage image = draw(blackFill().rectangle(10, 10, 30, 30).file());
    EXPECT_TRUE(black(image, 20, 20));
    EXPECT_TRUE(white(image, 50, 50));
}

TEST(MetafileMapping, AnisotropicMapsTheWindowOntoTheViewport)
{
    Emf emf = blackFill();
    emf.add(Emf::kSetMapMode, {8})
        .add(Emf::kSetWindowExt, {1000, 2000})
        .add(Emf::kSetViewportExt, {100, 100});
    emf.add(Emf::kSetWindowOrg, {-500, 0}).rectangle(-500, 0, 0, 1000); // the left half, top half
    const QImage image = draw(emf.file());
    EXPECT_TRUE(black(image, 25, 25));
    EXPECT_TRUE(black(image, 45, 45));
    EXPECT_TRUE(white(image, 75, 25));
    EXPECT_TRUE(white(image, 25, 75));
}

TEST(MetafileMapping, IsotropicKeepsUnitsSquare)
{
    Emf emf = blackFill();
    emf.add(Emf::kSetMapMode, {7}).add(Emf::kSetWindowExt, {100, 200}).add(Emf::kSetViewportExt, {100, 100});
    emf.rectangle(0, 0, 100, 100); // half a unit to the pixel both ways: the top-left quarter
    const QImage image = draw(emf.file());
    EXPECT_TRUE(black(image, 40, 40));
    EXPECT_TRUE(white(image, 60, 40));
    EXPECT_TRUE(white(image, 40, 60));
}

TEST(MetafileMapping, HiMetricCountsHundredthsOfMillimetresUpwards)
{
    Emf emf = blackFill();
    // y grows upwards: a box below the origin lands at the top of the page.
    emf.add(Emf::kSetMapMode, {3}).rectangle(0, 0, 5000, -2500);
    const QImage image = draw(emf.file());
    EXPECT_TRUE(black(image, 25, 12));
    EXPECT_TRUE(white(image, 25, 40));
    EXPECT_TRUE(white(image, 75, 12));
}

TEST(MetafileMapping, TheWorldTransformComesBeforeTheWindow)
{
    Emf emf = blackFill();
    emf.addFloats(Emf::kSetWorldTransform, {1, 0, 0, 1, 50, 0}).rectangle(0, 0, 20, 20);
    // Scaling by two on the left: applied to the coordinates before the translation.
    emf.addFloats(Emf::kModifyWorldTransform, {2, 0, 0, 2, 0, 0}, {2}).rectangle(0, 30, 10, 40);
    const QImage image = draw(emf.file());
    EXPECT_TRUE(black(image, 60, 10));
    EXPECT_TRUE(white(image, 10, 10));
    EXPECT_TRUE(black(image, 65, 70));
    EXPECT_TRUE(white(image, 65, 50));
}

TEST(MetafileText, AlignmentPlacesTheInkAroundTheReferencePoint)
{
    constexpr int kCenterBaseline = 6 | 24;
    constexpr int kRightTop = 2;
    Emf centred;
    centred.font(1, -20).add(Emf::kSetTextAlign, {kCenterBaseline}).text(50, 60, "HHH");
    const QRect c = inkBox(draw(centred.file()));
    ASSERT_FALSE(c.isEmpty());
    EXPECT_NEAR(c.center().x(), 50, 2);
    EXPECT_NEAR(c.bottom(), 59, 1); // capitals sit on the baseline
    EXPECT_NEAR(c.height(), 15, 3);

    Emf right;
    right.font(1, -20).add(Emf::kSetTextAlign, {kRightTop}).text(80, 20, "HHH");
    const QRect r = inkBox(draw(right.file()));
    ASSERT_FALSE(r.isEmpty());
    EXPECT_NEAR(r.right(), 78, 3);
    EXPECT_GE(r.top(), 20);
    EXPECT_LE(r.top(), 26);
}

TEST(MetafileClipping, IntersectAndExcludeRectangles)
{
    Emf inside = blackFill();
    inside.add(Emf::kIntersectClipRect, {20, 20, 60, 60}).rectangle(0, 0, 100, 100);
    const QImage a = draw(inside.file());
    EXPECT_TRUE(black(a, 40, 40));
    EXPECT_TRUE(white(a, 10, 10));
    EXPECT_TRUE(white(a, 80, 80));

    Emf hole = blackFill();
    hole.add(Emf::kExcludeClipRect, {40, 40, 60, 60}).rectangle(0, 0, 100, 100);
    const QImage b = draw(hole.file());
    EXPECT_TRUE(white(b, 50, 50));
    EXPECT_TRUE(black(b, 10, 10));
    EXPECT_TRUE(black(b, 90, 50));
}

TEST(MetafileStates, RestoreBringsBackClipAndObjects)
{
    // Relative: the newest saved state.
    Emf relative = blackFill();
    relative.add(Emf::kSaveDc, {})
        .add(Emf::kIntersectClipRect, {0, 0, 10, 10})
        .solidBrush(2, qRgb(255, 255, 255));
    relative.add(Emf::kRestoreDc, {-1}).rectangle(0, 0, 100, 100);
    const QImage a = draw(relative.file());
    EXPECT_TRUE(black(a, 50, 50));

    // Absolute: the first saved state, dropping the later ones.
    Emf absolute = blackFill();
    absolute.add(Emf::kSaveDc, {}).add(Emf::kIntersectClipRect, {0, 0, 50, 100}).add(Emf::kSaveDc, {});
    absolute.add(Emf::kIntersectClipRect, {0, 0, 10, 10}).add(Emf::kRestoreDc, {1}).rectangle(0, 0, 100, 100);
    const QImage b = draw(absolute.file());
    EXPECT_TRUE(black(b, 50, 50));
    EXPECT_TRUE(black(b, 90, 90));
}

// A placeable WMF: box (100,100)-(1100,1100) at 1000 units to the inch, records given as words.
QByteArray placeableWmf(std::initializer_list<std::vector<int>> records, int objects = 2)
{
    QByteArray body;
    for (const std::vector<int>& r : records) {
        put32(body, 2 + qint64(r.size())); // size in words: itself, then the function and parameters
        for (const int w : r)
            put16(body, w);
    }
    put32(body, 3);
    put16(body, 0);
    QByteArray out;
    QByteArray head;
    put32(head, 0x9AC6CDD7);
    for (const int w : {0, 100, 100, 1100, 1100, 1000})
        put16(head, w);
    put32(head, 0);
    quint16 checksum = 0;
    for (int i = 0; i < 10; ++i)
        checksum ^= quint16(quint8(head[2 * i]) | quint8(head[2 * i + 1]) << 8);
    put16(head, checksum);
    out.append(head);
    for (const int w : {1, 9, 0x300})
        put16(out, w);
    put32(out, 9 + body.size() / 2);
    put16(out, objects);
    put32(out, 0);
    put16(out, 0);
    out.append(body);
    return out;
}

constexpr int kWmfSetWindowOrg = 0x020B;
constexpr int kWmfSetWindowExt = 0x020C;
constexpr int kWmfCreateBrush = 0x02FC;
constexpr int kWmfSelectObject = 0x012D;
constexpr int kWmfRectangle = 0x041B;
constexpr int kWmfSaveDc = 0x001E;
constexpr int kWmfRestoreDc = 0x0127;

TEST(MetafileWmf, TheBoxSetsTheSizeAndTheWindowTheMapping)
{
    // y turned upwards: the window starts at the top edge and runs down.
    const QByteArray file = placeableWmf({{kWmfSetWindowOrg, 1100, 100},
                                          {kWmfSetWindowExt, -1000, 1000},
                                          {kWmfCreateBrush, 0, 0, 0, 0},
                                          {kWmfSelectObject, 0},
                                          {kWmfRectangle, 600, 600, 1100, 100}});
    const std::shared_ptr<const Metafile> metafile = Metafile::read(file);
    EXPECT_EQ(metafile->size(), QSize(96, 96));
    const QImage image = render(*metafile, QSize(100, 100));
    EXPECT_TRUE(black(image, 25, 25));
    EXPECT_TRUE(white(image, 75, 75));
    EXPECT_TRUE(white(image, 25, 75));
}

TEST(MetafileWmf, ALaterWindowScalesWithinTheFirst)
{
    const QByteArray file = placeableWmf({{kWmfSetWindowOrg, 100, 100},
                                          {kWmfSetWindowExt, 1000, 1000},
                                          {kWmfCreateBrush, 0, 0, 0, 0},
                                          {kWmfSelectObject, 0},
                                          {kWmfSetWindowExt, 2000, 2000},
                                          {kWmfRectangle, 1100, 1100, 100, 100}});
    const QImage image = render(*Metafile::read(file), QSize(100, 100));
    EXPECT_TRUE(black(image, 25, 25));
    EXPECT_TRUE(white(image, 75, 75));
}

QString failureOf(const QByteArray& file)
{
    try {
        Metafile::read(file);
    } catch (const Failure& failure) {
        return failure.message();
    }
    return {};
}

// Limits far past any real file, so that a hostile one stays small and quick to draw.
TEST(MetafileDamage, FilesFarBeyondAnyRealOneFail)
{
    Emf deepSaves;
    for (int i = 0; i < 1001; ++i)
        deepSaves.add(Emf::kSaveDc, {});
    const qint64 points = 4'000'001;
    QByteArray hugeFigure;
    for (const qint64 f : {qint64(Emf::kPolygon16), 8 + 20 + 4 * points, 0LL, 0LL, 100LL, 100LL, points})
        put32(hugeFigure, f);
    hugeFigure.append(QByteArray(4 * points, '\0'));
    const struct {
        const char* what;
        QByteArray file;
    } cases[] = {
        {"states saved 1001 deep", deepSaves.file()},
        {"a figure of 4,000,001 points", Emf().raw(hugeFigure).file()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(failureOf(c.file), "Metafile is not valid") << c.what;
}

TEST(MetafileDamage, RecordsThatContradictThemselvesFailTheFile)
{
    QByteArray zeroSize;
    put32(zeroSize, 18);
    put32(zeroSize, 0);
    QByteArray pastEnd;
    put32(pastEnd, 18);
    put32(pastEnd, 4000);
    const struct {
        const char* what;
        QByteArray file;
    } cases[] = {
        {"record of size zero", Emf().raw(zeroSize).file()},
        {"record beyond the end", Emf().raw(pastEnd).file()},
        {"point count beyond the record", Emf().add(Emf::kPolygon16, {0, 0, 0, 0, 1000, 0}).file()},
        {"restore of a state never saved", Emf().add(Emf::kRestoreDc, {-1}).file()},
        {"restore of state zero", Emf().add(Emf::kSaveDc, {}).add(Emf::kRestoreDc, {0}).file()},
        {"object beyond the table", Emf().add(Emf::kCreateBrush, {4, 0, 0, 0}).file(4)},
        {"object in the metafile's own slot", Emf().add(Emf::kCreateBrush, {0, 0, 0, 0}).file()},
        {"stock object that does not exist", Emf().add(Emf::kSelectObject, {0x80000000LL | 40}).file()},
        {"record type past the last", Emf().add(200, {}).file()},
        {"WMF selection beyond the table", placeableWmf({{kWmfSelectObject, 2}})},
        {"WMF restore of a state never saved", placeableWmf({{kWmfRestoreDc, -1}})},
        {"WMF object table full",
         placeableWmf({{kWmfCreateBrush, 0, 0, 0, 0}, {kWmfCreateBrush, 0, 0, 0, 0}}, 1)},
        {"not a metafile", QByteArray("GIF89a not a metafile at all")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(failureOf(c.file), "Metafile is not valid") << c.what;
    // The same shapes well formed read fine.
    EXPECT_EQ(failureOf(Emf().add(Emf::kSaveDc, {}).add(Emf::kRestoreDc, {-1}).file()), "");
    EXPECT_EQ(failureOf(placeableWmf({{kWmfSaveDc}, {kWmfRestoreDc, -1}, {kWmfCreateBrush, 0, 0, 0, 0}})),
              "");
}

} // namespace
