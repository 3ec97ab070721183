// The drawing rules of metafiles, on small files written here: mapping modes, world transforms,
// text alignment, clipping, saved states, and records that make a file invalid.
#include "platform/app/failure.h"
#include "platform/graphics/metafile/metafile.h"
#include "platform/graphics/picture_memory.h"
#include "tests/metafile_support.h"
#include "tests/qt_print.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <functional>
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
        kOffsetClipRgn = 26,
        kSetWindowOrg = 10,
        kSetViewportExt = 11,
        kSetMapMode = 17,
        kSetRop2 = 20,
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
        kFillRgn = 71,
        kFrameRgn = 72,
        kExtSelectClipRgn = 75,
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
    Emf& font(int slot, int height, const QString& name = "DejaVu Sans")
    {
        put32(records_, 82);
        put32(records_, 12 + 92);
        put32(records_, slot);
        for (const qint64 f : {qint64(height), 0LL, 0LL, 0LL, 400LL, 0LL, 0LL})
            put32(records_, f);
        QByteArray face(64, '\0');
        for (int i = 0; i < name.size(); ++i)
            face[2 * i] = char(name[i].unicode());
        records_.append(face);
        ++count_;
        return add(kSelectObject, {slot});
    }
    // Text of characters, or of glyph indices with the glyph-index option (0x10).
    Emf& text(int x, int y, const QString& s, qint64 options = 0)
    {
        const qint64 padded = (2 * s.size() + 3) / 4 * 4;
        put32(records_, 84);
        put32(records_, 76 + padded);
        for (const qint64 f : {0LL, 0LL, -1LL, -1LL, 1LL})
            put32(records_, f);
        put32(records_, 0x3F800000); // scales of 1.0
        put32(records_, 0x3F800000);
        for (const qint64 f :
             {qint64(x), qint64(y), qint64(s.size()), 76LL, options, 0LL, 0LL, -1LL, -1LL, 0LL})
            put32(records_, f);
        QByteArray chars(padded, '\0');
        for (int i = 0; i < s.size(); ++i) {
            chars[2 * i] = char(s[i].unicode() & 0xFF);
            chars[2 * i + 1] = char(s[i].unicode() >> 8);
        }
        records_.append(chars);
        ++count_;
        return *this;
    }
    // A record of any type with its data as given.
    Emf& record(quint32 type, const QByteArray& data)
    {
        put32(records_, type);
        put32(records_, 8 + data.size());
        records_.append(data);
        ++count_;
        return *this;
    }
    // Appends raw bytes as they are, for damaged records.
    Emf& raw(const QByteArray& bytes)
    {
        records_.append(bytes);
        return *this;
    }

    // A description, when given, follows the header's first 88 bytes, as older writers put it.
    QByteArray file(int handles = 4, const QString& description = {}) const
    {
        QByteArray text(description.size() * 2, '\0');
        for (int i = 0; i < description.size(); ++i)
            text[2 * i] = char(description[i].unicode());
        text.append(QByteArray(-text.size() & 3, '\0'));
        const qint64 header = 88 + text.size();
        QByteArray out;
        put32(out, 1);
        put32(out, header);
        for (const qint64 f : {0, 0, 100, 100, 0, 0, 10000, 10000})
            put32(out, f);
        put32(out, 0x464D4520);
        put32(out, 0x10000);
        put32(out, header + records_.size() + 20);
        put32(out, count_ + 2);
        put16(out, handles);
        put16(out, 0);
        for (const qint64 f : {qint64(description.size()), description.isEmpty() ? 0LL : 88LL, 0LL, 100LL,
                               100LL, 100LL, 100LL})
            put32(out, f);
        out.append(text);
        out.append(records_);
        for (const qint64 f : {14, 20, 0, 16, 20})
            put32(out, f);
        return out;
    }

private:
    QByteArray records_;
    int count_ = 0;
};

// Region data: the header, then each rectangle as left, top, right, bottom.
QByteArray regionData(std::initializer_list<QRect> rects)
{
    QByteArray out;
    for (const qint64 f : {32LL, 1LL, qint64(rects.size()), 16LL * qint64(rects.size()), 0LL, 0LL, 0LL, 0LL})
        put32(out, f);
    for (const QRect& r : rects)
        for (const int f : {r.left(), r.top(), r.right() + 1, r.bottom() + 1})
            put32(out, f);
    return out;
}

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

TEST(MetafileMapping, AHeaderEndsWhereItsDescriptionStarts)
{
    // Past 100 bytes the description's letters would read as a device of some 4 m.
    const QImage image = draw(blackFill().rectangle(0, 0, 50, 100).file(4, "A description"));
    EXPECT_TRUE(black(image, 25, 50));
    EXPECT_TRUE(white(image, 75, 50));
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

// Text widened and turned so that its glyphs are vast one way, though small by area: it is drawn
// as outlines, as too large for the glyph cache.
TEST(MetafileText, GlyphsStretchedFarOneWayDrawAsOutlines)
{
    Emf wide;
    wide.font(1, -40).addFloats(Emf::kSetWorldTransform, {3, 0, 0, 0.5, 5, 30}).text(0, 0, "H");
    const QRect ink = inkBox(draw(wide.file()));
    EXPECT_GT(ink.width(), 60);
    EXPECT_LT(ink.height(), 20);
    EXPECT_NEAR(ink.left(), 5 + 3 * 4, 6) << "the glyph begins near its reference point";
}

TEST(MetafileText, GlyphIndicesDrawAsTheirCharactersWhereTheFontsOrderIsKnown)
{
    constexpr qint64 kGlyphIndex = 0x10;
    const QString glyphsH(3, QChar(43)); // "HHH" in the standard glyph order
    const QString beyond(3, QChar(675)); // past the standard order: a Hebrew letter in one font
    const QString missing(3, QChar(0));  // the missing glyph, a box
    const struct {
        const char* face;
        QString glyphs;
        bool asCharacters; // else as missing glyphs
    } cases[] = {
        {"DejaVu Sans", glyphsH, true}, // the very font: indices as they are
        {"Arial", glyphsH, true},       // a core font, drawn in its substitute
        {"Arial", beyond, false},
        {"No Such Hebrew Face", glyphsH, false},
    };
    for (const auto& c : cases) {
        Emf drawn, expected;
        drawn.font(1, -20, c.face).text(20, 20, c.glyphs, kGlyphIndex);
        if (c.asCharacters)
            expected.font(1, -20, c.face).text(20, 20, "HHH");
        else
            expected.font(1, -20, c.face).text(20, 20, missing, kGlyphIndex);
        const QRect ink = inkBox(draw(drawn.file()));
        ASSERT_FALSE(ink.isEmpty()) << c.face;
        EXPECT_EQ(ink, inkBox(draw(expected.file()))) << c.face;
    }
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

TEST(MetafileRegions, FillFrameAndOffsetClipCoverExactlyTheirPixels)
{
    const QByteArray two =
        regionData({QRect(QPoint(10, 10), QPoint(29, 29)), QRect(QPoint(30, 10), QPoint(49, 19))});
    QByteArray fill(16, '\0');
    put32(fill, two.size());
    put32(fill, 1); // the black brush
    const QByteArray fillFile = blackFill().record(Emf::kFillRgn, fill + two).file();
    const QImage filled = draw(fillFile);
    // At another scale the region's edges still fall on whole pixels: no pixel is partly covered.
    const QImage halved = render(*Metafile::read(fillFile), QSize(45, 45));
    int partly = 0;
    for (int y = 0; y < halved.height(); ++y)
        for (int x = 0; x < halved.width(); ++x)
            partly += !black(halved, x, y) && !white(halved, x, y);
    EXPECT_EQ(partly, 0);

    // A frame two pixels wide at the sides and six high at the top and bottom, inside the edge.
    const QByteArray square = regionData({QRect(QPoint(10, 10), QPoint(49, 49))});
    QByteArray frame(16, '\0');
    for (const qint64 f : {qint64(square.size()), 1LL, 2LL, 6LL})
        put32(frame, f);
    const QImage framed = draw(blackFill().record(Emf::kFrameRgn, frame + square).file());

    // The selected region moves with the offset.
    QByteArray select;
    const QByteArray corner = regionData({QRect(0, 0, 20, 20)});
    put32(select, corner.size());
    put32(select, 5); // copy
    Emf offset = blackFill();
    offset.record(Emf::kExtSelectClipRgn, select + corner).add(Emf::kOffsetClipRgn, {40, 40});
    const QImage moved = draw(offset.rectangle(0, 0, 100, 100).file());

    const struct {
        const char* what;
        const QImage& image;
        QPoint at;
        bool inked;
    } cases[] = {
        {"fill, first rectangle's corner", filled, {10, 10}, true},
        {"fill, first rectangle's last pixel", filled, {29, 29}, true},
        {"fill, second rectangle's last pixel", filled, {49, 19}, true},
        {"fill, left of the region", filled, {9, 15}, false},
        {"fill, below the second rectangle", filled, {35, 20}, false},
        {"fill, right of the region", filled, {50, 15}, false},
        {"frame, left side", framed, {11, 30}, true},
        {"frame, inside the left side", framed, {12, 30}, false},
        {"frame, top", framed, {30, 15}, true},
        {"frame, inside the top", framed, {30, 16}, false},
        {"frame, bottom", framed, {30, 44}, true},
        {"frame, inside the bottom", framed, {30, 43}, false},
        {"frame, right side", framed, {48, 30}, true},
        {"frame, outside the right side", framed, {50, 30}, false},
        {"offset clip, moved region", moved, {50, 50}, true},
        {"offset clip, where the region was", moved, {10, 10}, false},
        {"offset clip, past the moved region", moved, {70, 70}, false},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(c.inked ? black(c.image, c.at.x(), c.at.y()) : white(c.image, c.at.x(), c.at.y()))
            << c.what;
}

// A filled region is in logical units: the world transform scales, moves and turns it, while the
// clip regions of the test above stay in device units.
TEST(MetafileRegions, FilledRegionsFollowTheWorldTransform)
{
    const QByteArray box = regionData({QRect(QPoint(10, 10), QPoint(29, 19))});
    QByteArray fill(16, '\0');
    put32(fill, box.size());
    put32(fill, 1); // the black brush
    const auto filledUnder = [&](std::initializer_list<float> world) {
        Emf emf = blackFill();
        emf.addFloats(Emf::kSetWorldTransform, world).record(Emf::kFillRgn, fill + box);
        return draw(emf.file());
    };
    const struct {
        const char* what;
        QImage image;
        QRect covered;
    } cases[] = {
        {"scaled by two", filledUnder({2, 0, 0, 2, 0, 0}), QRect(QPoint(20, 20), QPoint(59, 39))},
        {"a quarter turn, then moved", filledUnder({0, 1, -1, 0, 100, 0}),
         QRect(QPoint(80, 10), QPoint(89, 29))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(inkBox(c.image), c.covered) << c.what;

    // An eighth of a turn makes the rectangle a diamond: its middle filled, its box's corners not.
    const float half = float(std::sqrt(0.5));
    const QImage turned = filledUnder({half, half, -half, half, 50, 20});
    const QPointF middle = QTransform(half, half, -half, half, 50, 20).map(QPointF(20, 15));
    EXPECT_TRUE(black(turned, int(middle.x()), int(middle.y())));
    const QRect corners = inkBox(turned);
    EXPECT_TRUE(white(turned, corners.left() + 1, corners.top() + 1));
    EXPECT_TRUE(white(turned, corners.right() - 1, corners.bottom() - 1));
}

TEST(MetafilePage, DrawnOncePerSizeAndKept)
{
    const std::shared_ptr<const Metafile> metafile =
        Metafile::read(blackFill().rectangle(10, 10, 30, 30).file());
    const QImage first = metafile->page(QSize(100, 100));
    // Drawing at the kept size shows the kept page, and plays nothing again.
    const QImage shown = render(*metafile, QSize(100, 100));
    EXPECT_EQ(metafile->page(QSize(100, 100)).cacheKey(), first.cacheKey());
    EXPECT_TRUE(black(shown, 20, 20));
    EXPECT_TRUE(white(shown, 50, 50));
    const QImage smaller = metafile->page(QSize(50, 50));
    EXPECT_EQ(smaller.size(), QSize(50, 50));
    EXPECT_NE(smaller.cacheKey(), first.cacheKey());
    EXPECT_EQ(qAlpha(smaller.pixel(40, 40)), 0) << "paper nothing was drawn on stays transparent";

    // Raster operations read the page: they find white paper, as on a device, not transparency.
    constexpr int kRop2Not = 6;
    Emf inverted;
    inverted.add(Emf::kSetRop2, {kRop2Not}).rectangle(10, 10, 30, 30);
    EXPECT_TRUE(black(render(*Metafile::read(inverted.file()), QSize(100, 100)), 20, 20));
}

TEST(MetafilePage, TakenFromThePictureMemoryAndSmallerWhenThatIsShort)
{
    const std::shared_ptr<const Metafile> metafile =
        Metafile::read(blackFill().rectangle(0, 0, 100, 100).file());
    const std::int64_t before = PictureMemory::free();
    metafile->page(QSize(100, 100));
    EXPECT_EQ(before - PictureMemory::free(), 100 * 100 * 4) << "the kept page is held";

    metafile->page(QSize(1, 1));
    PictureMemory aside;
    ASSERT_TRUE(aside.tryTake(PictureMemory::free() - 50 * 50 * 4)) << "all but the room of 50 x 50 pixels";
    const QImage shrunk = metafile->page(QSize(200, 200));
    EXPECT_FALSE(shrunk.isNull());
    EXPECT_LE(qint64(shrunk.width()) * shrunk.height(), 50 * 50);
    EXPECT_EQ(shrunk.width(), shrunk.height()) << "in the same proportions";
    EXPECT_TRUE(black(render(*metafile, QSize(200, 200)), 150, 150)) << "drawn smaller, stretched";
}

TEST(MetafileBudget, AFileAskingTooMuchStopsAndKeepsWhatItDrew)
{
    // A polygon of 100,000 points criss-crossing the picture asks for far more work than a picture
    // of this size is given.
    QByteArray polygon(16, '\0');
    constexpr int kPoints = 100000;
    put32(polygon, kPoints);
    quint32 seed = 1;
    for (int i = 0; i < 2 * kPoints; ++i) {
        seed = seed * 1103515245 + 12345;
        put16(polygon, int(seed >> 16) % 100);
    }
    Emf emf = blackFill();
    emf.rectangle(0, 0, 50, 50).record(Emf::kPolygon16, polygon).rectangle(50, 50, 100, 100);
    const QImage image = draw(emf.file());
    EXPECT_TRUE(black(image, 25, 25)) << "drawn before the budget ran out";
    EXPECT_TRUE(white(image, 75, 25)) << "the polygon past the budget";
    EXPECT_TRUE(white(image, 75, 75)) << "drawn after the budget ran out";
}

// A placeable WMF: box (100,100)-(1100,1100) at 1000 units to the inch, records given as words.
// A plain WMF of these records, each its function and parameters in words.
QByteArray plainWmf(const std::vector<std::vector<int>>& records, int objects = 2)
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
    for (const int w : {1, 9, 0x300})
        put16(out, w);
    put32(out, 9 + body.size() / 2);
    put16(out, objects);
    put32(out, 0);
    put16(out, 0);
    out.append(body);
    return out;
}

// The same with a placeable header: a box of (100, 100) to (1100, 1100) at 1000 units an inch.
QByteArray placeableWmf(const std::vector<std::vector<int>>& records, int objects = 2)
{
    QByteArray head;
    put32(head, 0x9AC6CDD7);
    for (const int w : {0, 100, 100, 1100, 1100, 1000})
        put16(head, w);
    put32(head, 0);
    quint16 checksum = 0;
    for (int i = 0; i < 10; ++i)
        checksum ^= quint16(quint8(head[2 * i]) | quint8(head[2 * i + 1]) << 8);
    put16(head, checksum);
    return head + plainWmf(records, objects);
}

constexpr int kWmfSetWindowOrg = 0x020B;
constexpr int kWmfSetWindowExt = 0x020C;
constexpr int kWmfCreateBrush = 0x02FC;
constexpr int kWmfCreatePen = 0x02FA;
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

constexpr int kWmfOffsetViewportOrg = 0x0211;

TEST(MetafileWmf, TheFileWindowFillsTheBoxAndTheViewportMovesInPixels)
{
    const std::vector<int> brush = {kWmfCreateBrush, 0, 0, 0, 0};
    const std::vector<int> select = {kWmfSelectObject, 0};
    const struct {
        const char* what;
        QByteArray file;
        QPoint inked, blank;
    } cases[] = {
        {"a window of other units and origin than the box",
         placeableWmf({{kWmfSetWindowOrg, 0, 0},
                       {kWmfSetWindowExt, 500, 500},
                       brush,
                       select,
                       {kWmfRectangle, 250, 250, 0, 0}}),
         {25, 25},
         {75, 75}},
        {"the viewport moved by half the picture's 96 pixels",
         placeableWmf({brush, select, {kWmfOffsetViewportOrg, 0, 48}, {kWmfRectangle, 1100, 600, 100, 100}}),
         {75, 50},
         {25, 50}},
    };
    for (const auto& c : cases) {
        const QImage image = render(*Metafile::read(c.file), QSize(100, 100));
        EXPECT_TRUE(black(image, c.inked.x(), c.inked.y())) << c.what;
        EXPECT_TRUE(white(image, c.blank.x(), c.blank.y())) << c.what;
    }
}

constexpr int kWmfSetTextJustification = 0x020A;

// A font of the given face, 200 units (20 pixels of a placeable file) high unless told, its name
// packed into words; the escapement in tenths of a degree.
std::vector<int> wmfFont(const char* face, int height = -200, int escapement = 0)
{
    std::vector<int> words = {0x02FB, height, 0, escapement, 0, 400, 0, 0, 0, 0};
    QByteArray name(face);
    name.append(QByteArray(32 - name.size(), '\0'));
    for (int i = 0; i < name.size(); i += 2)
        words.push_back(quint8(name[i]) | quint8(name[i + 1]) << 8);
    return words;
}

std::vector<int> wmfTextOut(int x, int y, const QByteArray& chars)
{
    std::vector<int> words = {0x0521, int(chars.size())};
    const QByteArray padded = chars + QByteArray(chars.size() % 2, '\0');
    for (int i = 0; i < padded.size(); i += 2)
        words.push_back(quint8(padded[i]) | quint8(padded[i + 1]) << 8);
    words.push_back(y);
    words.push_back(x);
    return words;
}

TEST(MetafileWmf, JustificationWidensTheBreaksOfTheFollowingText)
{
    const auto inkWidth = [](std::vector<int> justification) {
        const QByteArray file = placeableWmf({wmfFont("DejaVu Sans"),
                                              {kWmfSelectObject, 0},
                                              justification,
                                              wmfTextOut(200, 300, "H H"),
                                              wmfTextOut(200, 700, "H H")});
        const QImage image = render(*Metafile::read(file), QSize(100, 100));
        return std::pair(inkBox(image.copy(0, 0, 100, 50)).width(),
                         inkBox(image.copy(0, 50, 100, 50)).width());
    };
    const auto [plain, plainAgain] = inkWidth({kWmfSetTextJustification, 0, 0});
    // 300 units over two breaks: 150 each, 15 pixels, the second break in the second line.
    const auto [first, second] = inkWidth({kWmfSetTextJustification, 2, 300});
    EXPECT_NEAR(first - plain, 15, 1);
    EXPECT_NEAR(second - plainAgain, 15, 1);
}

constexpr int kWmfSetTextAlign = 0x012E;
constexpr int kWmfMoveTo = 0x0214;
constexpr int kWmfLineTo = 0x0213;
constexpr int kWmfSetPixel = 0x041F;

int inkPixels(const QImage& image)
{
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    return dark;
}

// A plain file without a window is framed by what its records draw: all the ink it has shows,
// as much as when far-off white pixels widen the frame, at the same one pixel to the unit.
TEST(MetafileWmf, ThePlainFrameHoldsAllTheInk)
{
    const std::vector<int> select = {kWmfSelectObject, 0};
    const std::vector<int> font = wmfFont("DejaVu Sans", -40, 0);
    const struct {
        const char* what;
        std::vector<std::vector<int>> records;
    } cases[] = {
        {"text turned 60 degrees from its top left",
         {wmfFont("DejaVu Sans", 40, 600), select, wmfTextOut(0, 100, "HHHHHHHH")}},
        {"text turned upright, aligned right on its baseline",
         {wmfFont("DejaVu Sans", -40, 900),
          select,
          {kWmfSetTextAlign, 0x18 | 0x02},
          wmfTextOut(50, 0, "HHHHHH")}},
        {"text upside down, centred on its bottom",
         {wmfFont("DejaVu Sans", -40, 1800),
          select,
          {kWmfSetTextAlign, 0x08 | 0x06},
          wmfTextOut(0, 0, "HHHHHH")}},
        {"text at the current position, away from its reference point",
         {font, select, {kWmfSetTextAlign, 0x01}, {kWmfMoveTo, 300, 300}, wmfTextOut(0, 0, "HHHH")}},
        {"a wide pen's line, from the position moved to",
         {{kWmfCreatePen, 0, 21, 0, 0, 0}, select, {kWmfMoveTo, 50, 50}, {kWmfLineTo, 50, 150}}},
        {"a filled region",
         {{kWmfCreateBrush, 0, 0, 0, 0},
          {0x06FF, 0, 6, 0, 0, 34, 1, 0, 200, 200, 240, 230, 2, 200, 230, 200, 240, 2},
          {0x0228, 1, 0},
          {kWmfRectangle, 20, 20, 0, 0}}},
    };
    for (const auto& c : cases) {
        std::vector<std::vector<int>> widened = c.records;
        widened.push_back({kWmfSetPixel, 0xFFFF, 0xFF, -400, -400});
        widened.push_back({kWmfSetPixel, 0xFFFF, 0xFF, 400, 400});
        const auto ink = [](const QByteArray& file) {
            const std::shared_ptr<const Metafile> metafile = Metafile::read(file);
            return inkPixels(render(*metafile, metafile->size()));
        };
        const int all = ink(plainWmf(widened));
        EXPECT_GT(all, 100) << c.what;
        EXPECT_EQ(ink(plainWmf(c.records)), all) << c.what;
    }
}

constexpr int kWmfPolygon = 0x0324;
constexpr int kWmfPolyline = 0x0325;

// Figures given by a box leave out its right and bottom edge on the device, whatever the pen;
// polygons keep their vertices, lines leave out their last point. On a window of a unit to the pixel.
TEST(MetafileWmf, FiguresInABoxLeaveOutItsRightAndBottomEdge)
{
    const std::vector<int> rectangle = {kWmfRectangle, 50, 60, 20, 20}; // (20, 20) to (60, 50)
    const std::vector<int> select = {kWmfSelectObject, 0};
    const QRect inside(QPoint(20, 20), QPoint(59, 49));
    const struct {
        const char* what;
        std::vector<std::vector<int>> records;
        QRect inked;
    } cases[] = {
        {"rectangle", {rectangle}, inside},
        {"round rectangle", {{0x061C, 10, 10, 50, 60, 20, 20}}, inside},
        {"ellipse", {{0x0418, 50, 60, 20, 20}}, inside},
        // Arcs from a ray to the same ray go all round.
        {"arc", {{0x0817, 35, 60, 35, 60, 50, 60, 20, 20}}, inside},
        {"chord", {{0x0830, 35, 60, 35, 60, 50, 60, 20, 20}}, inside},
        {"pie", {{0x081A, 35, 60, 35, 60, 50, 60, 20, 20}}, inside},
        {"a pen five wide, centred on the last pixels inside",
         {{kWmfCreatePen, 0, 5, 0, 0, 0}, select, rectangle},
         QRect(QPoint(18, 18), QPoint(61, 51))},
        {"an inside-frame pen six wide", {{kWmfCreatePen, 6, 6, 0, 0, 0}, select, rectangle}, inside},
        {"no pen: the fill a pixel smaller",
         {{kWmfCreatePen, 5, 0, 0, 0, 0},
          select,
          {kWmfCreateBrush, 0, 0, 0, 0},
          {kWmfSelectObject, 1},
          rectangle},
         QRect(QPoint(20, 20), QPoint(58, 48))},
        {"polygon",
         {{kWmfPolygon, 4, 20, 20, 60, 20, 60, 50, 20, 50}},
         QRect(QPoint(20, 20), QPoint(60, 50))},
        {"polyline", {{kWmfPolyline, 3, 20, 20, 60, 20, 60, 50}}, QRect(QPoint(20, 20), QPoint(60, 49))},
        {"line", {{kWmfMoveTo, 20, 20}, {kWmfLineTo, 20, 60}}, QRect(QPoint(20, 20), QPoint(59, 20))},
    };
    for (const auto& c : cases) {
        std::vector<std::vector<int>> records = {{kWmfSetWindowOrg, 0, 0}, {kWmfSetWindowExt, 100, 100}};
        records.insert(records.end(), c.records.begin(), c.records.end());
        EXPECT_EQ(inkBox(draw(plainWmf(records))), c.inked) << c.what;
    }
    EXPECT_EQ(inkBox(draw(Emf().rectangle(20, 20, 60, 50).file())), QRect(QPoint(20, 20), QPoint(60, 50)))
        << "an EMF box holds both edges";
}

// A region that clips is in device units, here the units of the first window, a pixel each; a
// region painted is in logical units, here two to the pixel after the window doubles.
TEST(MetafileWmf, AClipRegionIsInDeviceUnitsAndAPaintedOneInLogicalUnits)
{
    const std::vector<int> region = {0x06FF, 0, 6, 0, 0, 34, 1, 0, 10, 10, 30, 30, 2, 10, 30, 10, 30, 2};
    const std::vector<int> fillAll = {kWmfRectangle, 200, 200, 0, 0};
    const struct {
        const char* what;
        std::vector<std::vector<int>> drawing;
        QRect inked;
    } cases[] = {
        {"SelectClipRegion", {{0x012C, 0}, fillAll}, QRect(10, 10, 20, 20)},
        {"SelectObject of a region", {{kWmfSelectObject, 0}, fillAll}, QRect(10, 10, 20, 20)},
        {"FillRegion", {{0x0228, 0, 1}}, QRect(5, 5, 10, 10)},
    };
    for (const auto& c : cases) {
        std::vector<std::vector<int>> records = {{kWmfSetWindowOrg, 0, 0},      {kWmfSetWindowExt, 100, 100},
                                                 {kWmfSetWindowExt, 200, 200},  region,
                                                 {kWmfCreateBrush, 0, 0, 0, 0}, {kWmfSelectObject, 1}};
        records.insert(records.end(), c.drawing.begin(), c.drawing.end());
        EXPECT_EQ(inkBox(draw(plainWmf(records))), c.inked) << c.what;
    }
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
// Inputs that once crashed a drawing, kept where fuzzing starts from too: each draws.
TEST(MetafileDamage, InputsFuzzingFoundDraw)
{
    const QDir findings("fuzz/findings");
    const QStringList files = findings.entryList({"*.emf", "*.wmf"}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        QFile file(findings.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_NO_FATAL_FAILURE(render(*Metafile::read(file.readAll()), QSize(640, 480)))
            << name.toStdString();
    }
}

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

// Pens and gradients, on pixels of a 100x100 drawing where a logical unit is a pixel unless a
// case maps it otherwise.
constexpr quint32 kEmfSetBkMode = 18;
constexpr quint32 kEmfSetBkColour = 25;
constexpr quint32 kEmfMoveTo = 27;
constexpr quint32 kEmfCreatePen = 38;
constexpr quint32 kEmfExtCreatePen = 95;
constexpr quint32 kEmfGradientFill = 118;
constexpr qint64 kGeometric = 0x10000;
constexpr qint64 kSquareCap = 0x100;
constexpr qint64 kFlatCap = 0x200;
constexpr int kTransparent = 1;

Emf& createPen(Emf& emf, qint64 style, int width)
{
    return emf.add(kEmfCreatePen, {1, style, width, 0, 0}).add(Emf::kSelectObject, {1});
}

// An ExtCreatePen pen in black, with its user style entries if any.
Emf& extPen(Emf& emf, qint64 style, int width, std::vector<qint64> entries = {})
{
    std::vector<qint64> fields{1, 0, 0, 0, 0, style, width, 0, 0, 0, qint64(entries.size())};
    fields.insert(fields.end(), entries.begin(), entries.end());
    QByteArray record;
    put32(record, kEmfExtCreatePen);
    put32(record, 8 + 4 * qint64(fields.size()));
    for (const qint64 f : fields)
        put32(record, f);
    return emf.raw(record).add(Emf::kSelectObject, {1});
}

Emf& line(Emf& emf, int x1, int y1, int x2, int y2)
{
    return emf.add(kEmfMoveTo, {x1, y1}).add(54, {x2, y2});
}

// A row of the drawing as text: '#' for black, '.' for white, '?' for anything else.
std::string rowOf(const QImage& image, int y, int from, int to)
{
    std::string row;
    for (int x = from; x < to; ++x) {
        const QRgb p = image.pixel(x, y) & 0xFFFFFF;
        row += p == 0 ? '#' : p == 0xFFFFFF ? '.' : '?';
    }
    return row;
}

// How many pixels of a column are black; -1 if any pixel is neither black nor white.
int blackInColumn(const QImage& image, int x)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb p = image.pixel(x, y) & 0xFFFFFF;
        if (p != 0 && p != 0xFFFFFF) return -1;
        count += p == 0;
    }
    return count;
}

TEST(MetafilePens, StyledThinPensDrawTheirDashesInPixels)
{
    const struct {
        const char* what;
        std::function<Emf&(Emf&)> pen;
        std::string row; // pixels 2 to 52 of a line from x 2 to 60
    } cases[] = {
        {"dash", [](Emf& e) -> Emf& { return createPen(e, 1, 0); },
         "##################......##################......##"},
        {"dot", [](Emf& e) -> Emf& { return createPen(e, 2, 1); },
         "###...###...###...###...###...###...###...###...##"},
        {"dash-dot", [](Emf& e) -> Emf& { return createPen(e, 3, 0); },
         "#########......###......#########......###......##"},
        {"dash-dot-dot", [](Emf& e) -> Emf& { return createPen(e, 4, 0); },
         "#########...###...###...#########...###...###...##"},
        {"alternate", [](Emf& e) -> Emf& { return extPen(e, 8, 1); },
         "#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#."},
        // An odd count of entries swaps dashes and gaps on each repeat.
        {"user style, odd count",
         [](Emf& e) -> Emf& {
             return extPen(e, 7, 1, {4, 2, 1});
         },
         "####..#....##.####..#....##.####..#....##.####..#."},
    };
    for (const auto& c : cases) {
        Emf emf;
        emf.add(kEmfSetBkMode, {kTransparent});
        line(c.pen(emf), 2, 50, 60, 50);
        const QImage image = draw(emf.file());
        EXPECT_EQ(rowOf(image, 50, 2, 52), c.row) << c.what;
        EXPECT_EQ(rowOf(image, 49, 0, 100), std::string(100, '.')) << c.what;
        EXPECT_EQ(rowOf(image, 51, 0, 100), std::string(100, '.')) << c.what;
    }

    // In opaque background mode the gaps take the background colour, red here, and the line
    // ends where it did.
    Emf opaque;
    opaque.add(kEmfSetBkColour, {0x0000FF});
    line(createPen(opaque, 3, 0), 2, 50, 60, 50);
    const QImage image = draw(opaque.file());
    EXPECT_EQ(rowOf(image, 50, 0, 64), "..#########??????###??????#########??????###??????#########?....");
    EXPECT_EQ(image.pixel(12, 50) & 0xFFFFFF, 0xFF0000u);
}

TEST(MetafilePens, WidePensAreTheirWidthInWholePixels)
{
    const struct {
        int viewport; // over a window of 100: the scale in tenths of a percent
        int width;
        int pixels;
    } cases[] = {
        {100, 0, 1}, {160, 0, 1}, {100, 1, 1}, {160, 1, 2}, {100, 4, 4},
        {160, 3, 5}, {160, 5, 8}, {30, 2, 1},  {30, 10, 3},
    };
    for (const auto& c : cases) {
        Emf emf;
        emf.add(Emf::kSetMapMode, {8}).add(Emf::kSetWindowExt, {100, 100});
        emf.add(Emf::kSetViewportExt, {c.viewport, c.viewport});
        line(createPen(emf, 0, c.width), 0, 3000 / c.viewport, 6000 / c.viewport, 3000 / c.viewport);
        EXPECT_EQ(blackInColumn(draw(emf.file()), 15), c.pixels)
            << "width " << c.width << " at " << c.viewport << "%";
    }
}

TEST(MetafilePens, WideDashedPensFollowHowTheyWereMade)
{
    const struct {
        const char* what;
        std::function<Emf&(Emf&)> pen;
        std::string row; // pixels 10 to 50 of row 49, on a line from x 20 to 80 at y 50
    } cases[] = {
        // CreatePen makes a wide dashed pen solid.
        {"CreatePen", [](Emf& e) -> Emf& { return createPen(e, 1, 4); },
         "........################################"},
        {"geometric, dashes in widths",
         [](Emf& e) -> Emf& { return extPen(e, kGeometric | kFlatCap | 1, 3); },
         "..........##################......######"},
        {"geometric square caps", [](Emf& e) -> Emf& { return extPen(e, kGeometric | kSquareCap, 4); },
         "........################################"},
        {"geometric flat caps", [](Emf& e) -> Emf& { return extPen(e, kGeometric | kFlatCap, 4); },
         "..........##############################"},
    };
    for (const auto& c : cases) {
        Emf emf;
        line(c.pen(emf), 20, 50, 80, 50);
        EXPECT_EQ(rowOf(draw(emf.file()), 49, 10, 50), c.row) << c.what;
    }
}

TEST(MetafilePens, InsideFrameKeepsTheOutlineInTheBox)
{
    constexpr qint64 kInsideFrame = 6;
    Emf inside;
    createPen(inside, kInsideFrame, 6).add(Emf::kSelectObject, {0x80000000LL | 5}); // hollow brush
    inside.rectangle(20, 20, 80, 80);
    EXPECT_EQ(inkBox(draw(inside.file())), QRect(20, 20, 60, 60));

    Emf centred;
    createPen(centred, 0, 6).add(Emf::kSelectObject, {0x80000000LL | 5});
    centred.rectangle(20, 20, 80, 80);
    EXPECT_GT(inkBox(draw(centred.file())).width(), 60);
}

TEST(MetafileGradients, TrianglesShadeFromTheirCorners)
{
    // Red at the top left, green at the top right, blue at the bottom left: each vertex a point,
    // then red and green, then blue and alpha, in sixteen bits each.
    Emf emf;
    emf.add(kEmfGradientFill,
            {0, 0, 100, 100, 3, 1, 2, 0, 0, 0xFF00, 0, 100, 0, 0xFF000000LL, 0, 0, 100, 0, 0xFF00, 0, 1, 2});
    const QImage image = draw(emf.file());
    const struct {
        QPoint at;
        QRgb colour;
    } cases[] = {
        {{0, 0}, qRgb(255, 0, 0)},       {{98, 0}, qRgb(0, 255, 0)},    {{0, 98}, qRgb(0, 0, 255)},
        {{33, 33}, qRgb(85, 85, 85)},    {{49, 0}, qRgb(128, 128, 0)},  {{60, 60}, qRgb(255, 255, 255)},
        {{50, 49}, qRgb(255, 255, 255)}, {{49, 49}, qRgb(0, 128, 128)},
    };
    for (const auto& c : cases)
        EXPECT_LE(colourDistance(image.pixel(c.at), c.colour), 4)
            << c.at.x() << "," << c.at.y() << ": " << std::hex << image.pixel(c.at);
}

} // namespace
