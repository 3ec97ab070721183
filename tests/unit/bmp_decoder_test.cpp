/*
 * Checks decodeBmp in two ways: against sample files with known renderings, and against small
 * bitmaps built in memory by bmpFile. A successful decode is judged by its QImage format, size or
 * pixels; a failed one goes through bmpFailure, which turns the thrown failure into its message so
 * the exact wording can be compared. The suite tests walk whole sample directories and look each
 * file up by its bare name, so the tables inside them hold the expectations. Later tests cut,
 * damage or oversize the input and accept just the known decode messages or a usable picture.
 */
#include "platform/graphics/bmp_decoder.h"
#include "tests/picture_samples.h"
#include "tests/qt_print.h"

#include <QHash>
#include <gtest/gtest.h>
#include <malloc.h>

namespace {

// Ends in a slash because callers append directly to it: a one-letter sample directory such as
// "g", a relative file path, or "html/" for the reference renderings.
const QString kSuite = QStringLiteral("bmp/bmpsuite/");
const QString kInvalid = QStringLiteral("Bitmap image is not valid");

// The reference is read by Qt's own loader, not by the decoder under test. QImage reports an
// unreadable file as a null image instead of throwing.
QImage suiteReference(const QString& name)
{
    return QImage(samplePath(kSuite + "html/" + name));
}

// Gives an empty string when the decode succeeds, so comparing the result with a message also
// fails the test if a file that should be refused decodes.
QString bmpFailure(const QByteArray& file)
{
    return failureOf(decodeBmp, file);
}

// A file header, then a 40-byte info header and what follows it. pixelOffset 0 puts the pixels
// right after `tables`.
QByteArray bmpFile(int width, int height, int bits, const QByteArray& tables, const QByteArray& pixels,
                   quint32 coloursUsed = 0, quint32 compression = 0, qint64 pixelOffset = 0)
{
    // The image size field is left 0, and `tables` (palette or channel masks) follows the 40 bytes
    // directly. With an 8-byte palette `dib` is 48 bytes long, so the pixels start at 14 + 48 =
    // 62.
    QByteArray dib = littleEndian(40, 4) + littleEndian(width, 4) + littleEndian(height, 4) +
                     littleEndian(1, 2) + littleEndian(bits, 2) + littleEndian(compression, 4) +
                     littleEndian(0, 4) + littleEndian(2835, 4) + littleEndian(2835, 4) +
                     littleEndian(coloursUsed, 4) + littleEndian(0, 4) + tables;
    const qint64 offset = pixelOffset ? pixelOffset : 14 + dib.size();
    // A pixelOffset beyond the tables leaves a gap that is filled with zeros. One that points
    // inside the headers adds no padding: the header still states it, while the pixels are stored
    // after the tables.
    dib.append(QByteArray(std::max<qint64>(0, offset - 14 - dib.size()), '\0'));
    // The file size is worked out after the padding, so it counts the gap too. The 14 bytes are
    // the signature, the size, a reserved field and the pixel offset.
    return "BM" + littleEndian(14 + dib.size() + pixels.size(), 4) + littleEndian(0, 4) +
           littleEndian(offset, 4) + dib + pixels;
}

} // namespace

TEST(BmpDecoder, GoodSuiteFilesMatchTheirReferenceRenderings)
{
    // From the suite's index page. pal8nonsquare is compared unstretched: the decoder never scales.
    const QHash<QString, QString> references = {
        {"pal1.bmp", "pal1.png"},
        {"pal1wb.bmp", "pal1.png"},
        {"pal1bg.bmp", "pal1bg.png"},
        {"pal4.bmp", "pal4.png"},
        {"pal4gs.bmp", "pal4gs.png"},
        {"pal4rle.bmp", "pal4.png"},
        {"pal8.bmp", "pal8.png"},
        {"pal8-0.bmp", "pal8.png"},
        {"pal8gs.bmp", "pal8gs.png"},
        {"pal8rle.bmp", "pal8.png"},
        {"pal8w126.bmp", "pal8w126.png"},
        {"pal8w125.bmp", "pal8w125.png"},
        {"pal8w124.bmp", "pal8w124.png"},
        {"pal8topdown.bmp", "pal8.png"},
        {"pal8nonsquare.bmp", "pal8nonsquare-e.png"},
        {"pal8os2.bmp", "pal8.png"},
        {"pal8v4.bmp", "pal8.png"},
        {"pal8v5.bmp", "pal8.png"},
        {"rgb16.bmp", "rgb16.png"},
        {"rgb16bfdef.bmp", "rgb16.png"},
        {"rgb16-565.bmp", "rgb16-565.png"},
        {"rgb16-565pal.bmp", "rgb16-565.png"},
        {"rgb24.bmp", "rgb24.png"},
        {"rgb24pal.bmp", "rgb24.png"},
        {"rgb32.bmp", "rgb24.png"},
        {"rgb32bfdef.bmp", "rgb24.png"},
        {"rgb32bf.bmp", "rgb24.png"},
    };
    // The directory drives the loop, not the table, so a sample added there needs an entry above.
    for (const QString& path : samplesIn(kSuite + "g", ".bmp")) {
        SCOPED_TRACE(path.toStdString());
        const QString name = path.section('/', -1);
        // Stops the test here because operator[] on a const QHash returns an empty string for an
        // unknown key, and the comparison below would then load a path with no file name.
        ASSERT_TRUE(references.contains(name));
        const QImage image = decodeBmp(readSample(path));
        // None of these files is expected to yield transparency, so an ARGB32 result is an error
        // even if the colours agree.
        EXPECT_EQ(image.format(), QImage::Format_RGB32);
        EXPECT_TRUE(samePixels(image, suiteReference(references[name])));
    }
}

TEST(BmpDecoder, QuestionableSuiteFilesMatchTheirReferencesOrFailCleanly)
{
    // The defaults let an entry with just a reference mean an opaque picture that must match
    // exactly.
    struct Expected {
        const char* reference; // nullptr: decodes, with colours not comparable
        // Chooses the QImage format the decoder must return: ARGB32 when true, RGB32 otherwise.
        bool alpha = false;
        int tolerance = 0;
    };
    // Pixels that run-length codes skip are black: the "-b" renderings. rgb32-111110 stores 11 bits
    // of red against an 8-bit reference; a value halfway between two reference levels rounds up
    // here and down there. Colour profiles are not applied, so rgb24prof2 keeps its swapped
    // channels. Files missing from the table must fail.
    const QHash<QString, Expected> expected = {
        {"pal1p1.bmp", {"pal1p1.png"}},
        {"pal2.bmp", {"pal2.png"}},
        {"pal2color.bmp", {"pal2color.png"}},
        {"pal4rletrns.bmp", {"pal4rletrns-b.png"}},
        {"pal4rlecut.bmp", {"pal4rlecut-b.png"}},
        {"pal8rletrns.bmp", {"pal8rletrns-b.png"}},
        {"pal8rlecut.bmp", {"pal8rlecut-b.png"}},
        {"pal8offs.bmp", {"pal8.png"}},
        {"pal8oversizepal.bmp", {"pal8.png"}},
        {"pal8os2-sz.bmp", {"pal8.png"}},
        {"pal8os2-hs.bmp", {"pal8.png"}},
        {"pal8os2sp.bmp", {"pal8.png"}},
        {"pal8os2v2.bmp", {"pal8.png"}},
        {"pal8os2v2-16.bmp", {"pal8.png"}},
        {"pal8os2v2-sz.bmp", {"pal8.png"}},
        {"pal8os2v2-40sz.bmp", {"pal8.png"}},
        {"rgb24rle24.bmp", {"pal8.png"}},
        {"rgb16faketrns.bmp", {"rgb16.png"}},
        {"rgb16-231.bmp", {"rgb16-231.png"}},
        {"rgb16-3103.bmp", {"rgb16-3103.png"}},
        {"rgba16-4444.bmp", {"rgba16-4444.png", true}},
        {"rgba16-5551.bmp", {"rgba16-5551.png", true}},
        {"rgba16-1924.bmp", {"rgba16-1924.png", true}},
        {"rgb24largepal.bmp", {"rgb24.png"}},
        {"rgb24prof.bmp", {"rgb24.png"}},
        {"rgb24prof2.bmp", {nullptr}},
        {"rgb24lprof.bmp", {"rgb24.png"}},
        {"rgb32h52.bmp", {"rgb24.png"}},
        {"rgb32-xbgr.bmp", {"rgb24.png"}},
        {"rgb32fakealpha.bmp", {"rgb24.png"}},
        {"rgb32-111110.bmp", {"rgb24.png", false, 1}},
        {"rgb32-7187.bmp", {"rgb32-7187.png"}},
        {"rgba32-1.bmp", {"rgba32.png", true}},
        {"rgba32-2.bmp", {"rgba32.png", true}},
        {"rgba32-1010102.bmp", {"rgba32-1010102.png", true}},
        {"rgba32-81284.bmp", {"rgba32-81284.png", true}},
        {"rgba32-61754.bmp", {"rgba32-61754.png", true}},
        {"rgba32abf.bmp", {"rgba32.png", true}},
        {"rgba32h56.bmp", {"rgba32.png", true}},
    };
    QStringList paths = samplesIn(kSuite + "q", ".bmp") + samplesIn(kSuite + "x", ".bmp");
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        const QByteArray file = readSample(path);
        // The lookup keeps two cases apart: a name that is absent must fail to decode, while an
        // entry with a null reference must decode.
        const auto found = expected.constFind(path.section('/', -1));
        if (found == expected.constEnd()) {
            EXPECT_EQ(bmpFailure(file), kInvalid);
            continue;
        }
        const QImage image = decodeBmp(file);
        EXPECT_EQ(image.format(), found->alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        // With no reference, the checks are that decoding does not throw and that the format is
        // right.
        if (found->reference) {
            EXPECT_TRUE(samePixels(image, suiteReference(found->reference), found->tolerance));
        }
    }
}

TEST(BmpDecoder, BadSuiteFilesFailWithTheirMessage)
{
    // Lists the exceptions only; any other file in the directory falls back to kInvalid through
    // the default argument of value().
    const QHash<QString, QString> messages = {
        {"shortfile.bmp", "Stream read error"},
        {"reallybig.bmp", "Out of memory"},
    };
    for (const QString& path : samplesIn(kSuite + "b", ".bmp")) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(bmpFailure(readSample(path)), messages.value(path.section('/', -1), kInvalid));
    }
}

TEST(BmpDecoder, FilesFromOtherCollectionsDecodeOrFailAsExpected)
{
    // When `failure` is set, size, format and reference are ignored, which is why those rows leave
    // them empty. Unlike in the suite tables, `reference` is a full sample path, because it may
    // lie in another collection.
    struct Case {
        const char* path;
        QSize size;
        QImage::Format format = QImage::Format_RGB32;
        const char* reference = nullptr;
        const char* failure = nullptr;
    };
    const Case cases[] = {
        {"bmp/pillow/hopper.bmp", {128, 128}},
        {"bmp/pillow/hopper_rle8.bmp", {128, 128}},
        {"bmp/pillow/hopper_rle8_grayscale.bmp", {256, 10}},
        // Runs that cross the end of their row are damage, as in the suite's bad files.
        {"bmp/pillow/hopper_rle8_row_overflow.bmp", {}, {}, nullptr, "Bitmap image is not valid"},
        {"bmp/pillow/l2rgb_read.bmp", {}, {}, nullptr, "Bitmap image is not valid"},
        // Its pixel offset points into the headers, and its last row lacks its padding byte.
        {"bmp/pillow/mmap_error.bmp", {127, 64}, QImage::Format_RGB32, "bmp/bmpsuite/html/pal8.png"},
        // An alpha mask over bytes that are all zero: opaque.
        {"bmp/pillow/rgb32bf-abgr.bmp", {127, 64}, QImage::Format_RGB32, "bmp/bmpsuite/html/rgb24.png"},
        {"bmp/pillow/rgb32bf-rgba.bmp", {127, 64}, QImage::Format_ARGB32},
        {"bmp/libjpeg-turbo/shira_bird8.bmp", {192, 144}},
        {"bmp/libjpeg-turbo/vgl_6434_0018a.bmp", {119, 96}},
        {"bmp/libjpeg-turbo/vgl_6548_0026a.bmp", {128, 95}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const QByteArray file = readSample(c.path);
        if (c.failure) {
            EXPECT_EQ(bmpFailure(file), c.failure);
            continue;
        }
        const QImage image = decodeBmp(file);
        EXPECT_EQ(image.size(), c.size);
        EXPECT_EQ(image.format(), c.format);
        if (c.reference) {
            EXPECT_TRUE(samePixels(image, QImage(samplePath(c.reference))));
        }
    }
}

TEST(BmpDecoder, CutFilesFailWithAMessageOrGiveTheWholePicture)
{
    // Plain, run-length, OS/2 and bitfield files, cut at every length.
    for (const char* name : {"g/pal1.bmp", "g/pal4rle.bmp", "g/pal8os2.bmp", "g/rgb16-565.bmp"}) {
        SCOPED_TRACE(name);
        const QByteArray file = readSample(kSuite + name);
        const QImage whole = decodeBmp(file);
        // Starts at an empty file and stops one byte short of the full one, which `whole` already
        // covers.
        for (qsizetype length = 0; length < file.size(); ++length) {
            QImage cut;
            try {
                // A cut may still decode, for instance when it loses only bytes the picture does
                // not need, such as the padding of the last row. What it must not do is return a
                // picture that differs from the whole one.
                cut = decodeBmp(file.first(length));
            } catch (const Failure& failure) {
                // An assertion, so the first bad length ends the test instead of repeating the
                // report for thousands of others. The length is printed to reproduce the cut.
                ASSERT_TRUE(kDecodeMessages.contains(failure.message())) << length;
                continue;
            }
            ASSERT_TRUE(samePixels(cut, whole)) << length;
        }
    }
    // Half the pixels are missing here, so a success is not accepted, and the message must be the
    // one for a short read.
    const QByteArray rgb24 = readSample(kSuite + "g/rgb24.bmp");
    EXPECT_EQ(bmpFailure(rgb24.first(rgb24.size() / 2)), "Stream read error");
}

TEST(BmpDecoder, DamagedBytesNeverCrash)
{
    for (const char* name :
         {"g/pal4rle.bmp", "g/pal8rle.bmp", "g/rgb16-565.bmp", "q/rgba32-81284.bmp", "g/pal8v5.bmp"}) {
        SCOPED_TRACE(name);
        const QByteArray file = readSample(kSuite + name);
        // Every byte of the headers; then every byte for files whose pixels are codes.
        const qsizetype end =
            QByteArrayView(name).contains("rle") ? file.size() : std::min<qsizetype>(file.size(), 200);
        // The values are the extremes of a byte read as unsigned (0 and 255) and on both sides of
        // the sign change (127 and 128), plus 1. Each position costs five decodes, hence the bound
        // on files with plain pixels.
        for (qsizetype at = 0; at < end; ++at)
            for (const char value : {'\x00', '\x01', '\x7f', '\x80', '\xff'}) {
                // Damage is applied to a fresh copy, so exactly one byte differs from the sample
                // each time. Writing through operator[] detaches the copy and leaves `file`
                // intact.
                QByteArray damaged = file;
                damaged[at] = value;
                const QString message = bmpFailure(damaged);
                // An empty message is fine, since a changed byte can still leave a decodable file.
                // Where char is signed, the value is printed as a negative number for 0x80 and
                // 0xff: -128 and -1.
                ASSERT_TRUE(message.isEmpty() || kDecodeMessages.contains(message))
                    << at << " " << int(value);
            }
    }
}

TEST(BmpDecoder, SizesBeyondTheDecodeLimitFailBeforeAnyPixelIsRead)
{
    struct Case {
        int width;
        int height;
        int bits;
    };
    // 100000 x 100000 and 0x7fffffff x 2 overflow a 32-bit int when multiplied, and the negative
    // height asks for rows stored top down. 20000 x 20000 is 400,000,000, which does fit an int,
    // so the limit itself has to refuse it.
    const Case cases[] = {{100000, 100000, 24}, {1, 0x7fffffff, 1}, {0x7fffffff, -2, 32}, {20000, 20000, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "x" << c.bits);
        // The file holds no pixel bytes. Getting "Out of memory" instead of "Stream read error"
        // shows that the size is checked before the pixels are read.
        EXPECT_EQ(bmpFailure(bmpFile(c.width, c.height, c.bits, {}, {})), "Out of memory");
    }
}

// Found by fuzzing: 71,303,295 x 1 pixels at 4 bits, run-length coded, is within the decode limit
// but too wide for a QImage. Its memory, a mapped block of its own, must be given back.
TEST(BmpDecoder, APictureTooWideForQImageFailsAndLeavesNoMemoryBehind)
{
    const QByteArray file =
        QByteArray::fromHex("424dfc0e0000ffffffff66000000280000007f0040040100000001000400020000"
                            "0096000267ff000000000000000e0000007a0000000067");
    // hblkhd is glibc's count of bytes in blocks malloc mapped separately. Such a block leaves the
    // count as soon as it is freed, so an equal figure afterwards means none was kept. At 32 bits
    // a pixel this row would take 2,281,705,440 bits, more than a 32-bit int can hold.
    const std::size_t mapped = mallinfo2().hblkhd;
    EXPECT_EQ(bmpFailure(file), "Out of memory");
    EXPECT_EQ(mallinfo2().hblkhd, mapped);
}

TEST(BmpDecoder, PaletteEntriesTheFileLacksAreBlackAndIndicesBeyondItsCountAreDamage)
{
    // Entries are stored blue, green, red, then an unused byte, so the first is qRgb(0x30, 0x20,
    // 0x10). The explicit length is needed because the data contains zero bytes, at which a plain
    // C string would end.
    const QByteArray twoColours = QByteArray("\x10\x20\x30\x00\x40\x50\x60\x00", 8);
    struct Case {
        quint32 coloursUsed;
        // The high half is the left pixel: 0x15 gives index 1 on the left and 5 on the right.
        // Index 5 lies within the 16 implied entries but outside a stated count of 2.
        uchar pixel; // two 4-bit indices
        QRgb left, right;
        const char* failure;
    };
    // With no count the depth implies 16 entries, of which the file stores two.
    const Case cases[] = {
        {0, 0x01, qRgb(0x30, 0x20, 0x10), qRgb(0x60, 0x50, 0x40), nullptr},
        {0, 0x15, qRgb(0x60, 0x50, 0x40), qRgb(0, 0, 0), nullptr},
        {2, 0x15, 0, 0, "Bitmap image is not valid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.coloursUsed << " " << int(c.pixel));
        // One byte holds both pixels, and three zeros pad the row to a multiple of four bytes.
        const QByteArray file =
            bmpFile(2, 1, 4, twoColours, QByteArray(1, char(c.pixel)) + QByteArray(3, '\0'), c.coloursUsed);
        if (c.failure) {
            EXPECT_EQ(bmpFailure(file), c.failure);
            continue;
        }
        const QImage image = decodeBmp(file);
        EXPECT_EQ(image.pixel(0, 0), c.left);
        EXPECT_EQ(image.pixel(1, 0), c.right);
    }
}

TEST(BmpDecoder, AlphaMaskGivesTransparencyOnlyWhenSomeAlphaIsSet)
{
    // Bitfields after the 40-byte header: red, green, blue, alpha.
    const QByteArray masks = littleEndian(0x00ff0000, 4) + littleEndian(0x0000ff00, 4) +
                             littleEndian(0x000000ff, 4) + littleEndian(0xff000000, 4);
    // The stored pixels are 32-bit values with alpha in the top byte, matching the masks above and
    // the layout of QRgb.
    struct Case {
        quint32 left, right;
        QImage::Format format;
        QRgb shownLeft, shownRight;
    };
    // Zero alpha throughout is taken as unused, so both pixels become opaque. In the second row
    // the right pixel's 0x80 makes the alpha count for the whole picture: the left one is then
    // fully transparent, yet keeps its colour 0x112233.
    const Case cases[] = {
        {0x00112233, 0x00445566, QImage::Format_RGB32, 0xff112233, 0xff445566},
        {0x00112233, 0x80445566, QImage::Format_ARGB32, 0x00112233, 0x80445566},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.right);
        // The four masks are passed as the tables, and compression 6 tells the decoder to expect
        // them, alpha included. Two 32-bit pixels fill 8 bytes, so this row needs no padding.
        const QImage image =
            decodeBmp(bmpFile(2, 1, 32, masks, littleEndian(c.left, 4) + littleEndian(c.right, 4), 0, 6));
        EXPECT_EQ(image.format(), c.format);
        EXPECT_EQ(image.pixel(0, 0), c.shownLeft);
        EXPECT_EQ(image.pixel(1, 0), c.shownRight);
    }
}
