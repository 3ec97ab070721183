/*
 * Checks that decodeIco picks the entry nearest 32 by 32, decodes it to ARGB32 with its
 * transparency, and turns damage into one of two known messages. Real sample icons cover the
 * variety of files, while bitmapEntry, pngClaiming and iconFile build files in memory for cases
 * that need exact control. chooseIconEntry is also tested alone, on bare sizes and depths. The
 * last tests cut and overwrite valid icons to show that a failure stays an ordinary message.
 */
#include "platform/graphics/ico_decoder.h"
#include "platform/graphics/icon_entries.h"
#include "tests/picture_samples.h"
#include "tests/qt_print.h"

#include <QBuffer>
#include <QHash>
#include <algorithm>
#include <gtest/gtest.h>
#include <zlib.h>

namespace {

const QString kInvalid = QStringLiteral("Icon image is not valid");

// The text is empty when the icon decodes, so the tests below compare with QString() to mean
// success.
QString icoFailure(const QByteArray& file)
{
    return failureOf(decodeIco, file);
}


QByteArray be32(quint32 value)
{
    // PNG stores its numbers with the highest byte first, the reverse of the icon format.
    QByteArray bytes = littleEndian(value, 4);
    std::reverse(bytes.begin(), bytes.end());
    return bytes;
}

// A square bitmap entry of one colour whose AND mask hides the top-left pixel. Paletted depths
// use entry 0; 32-bit pixels are opaque.
QByteArray bitmapEntry(int size, int bits, QRgb colour)
{
    const QByteArray bgra = littleEndian(colour, 4); // 0xAARRGGBB stored as B, G, R, A
    // A 40-byte bitmap header. The height is doubled because an icon's bitmap counts the rows of
    // colour and the rows of mask together.
    QByteArray entry =
        littleEndian(40, 4) + littleEndian(size, 4) + littleEndian(size * 2, 4) + littleEndian(1, 2) + littleEndian(bits, 2) + QByteArray(24, '\0');
    // A colour table has four bytes an entry, the last one unused. At 4 bits it holds 16 entries:
    // the wanted colour and 15 black ones.
    if (bits <= 8) entry += bgra.first(3) + '\0' + QByteArray(((1 << bits) - 1) * 4, '\0');
    // Rows are padded to whole groups of 32 bits: 32 pixels of 4 bits take 128 bits, or 16 bytes,
    // and 32 pixels of 24 bits take 96 bytes.
    const int rowBytes = (size * bits + 31) / 32 * 4;
    QByteArray row =
        bits <= 8 ? QByteArray(rowBytes, '\0') : (bits == 24 ? bgra.first(3) : bgra).repeated(size);
    row.resize(rowBytes, '\0');
    entry += row.repeated(size);
    // The mask has one bit a pixel with the same padding, so a row takes 4 bytes for 16 pixels as
    // well as for 32.
    const int maskRowBytes = (size + 31) / 32 * 4;
    QByteArray mask(maskRowBytes * size, '\0');
    // For size 32 this is byte 4 * 31 = 124, the start of the last stored row, and 0x80 is its
    // leftmost pixel.
    mask[maskRowBytes * (size - 1)] = char(0x80); // rows are stored bottom-up
    return entry + mask;
}

// An icon file whose directory claims every entry is 32 x 32 with no depth given.
QByteArray iconFile(const QList<QByteArray>& entries)
{
    QByteArray file = littleEndian(0, 2) + littleEndian(1, 2) + littleEndian(entries.size(), 2);
    // The data starts after the 6-byte header and 16 bytes for each directory entry: with four
    // entries, at 70.
    qint64 offset = 6 + 16 * entries.size();
    for (const QByteArray& entry : entries) {
        // Width and height, two zero bytes, planes, depth, then the size and place of the data.
        // The literal needs its length given because it contains zero bytes.
        file += QByteArray("\x20\x20\x00\x00", 4) + littleEndian(1, 2) + littleEndian(0, 2) + littleEndian(entry.size(), 4) + littleEndian(offset, 4);
        offset += entry.size();
    }
    for (const QByteArray& entry : entries)
        file += entry;
    return file;
}

// A real PNG whose header then claims another size, with its CRC put right.
QByteArray pngClaiming(quint32 width, quint32 height)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage(2, 2, QImage::Format_ARGB32).save(&buffer, "PNG");
    // Width and height follow the 8-byte signature and the header chunk's length and type, 4 bytes
    // each, so they start at 16.
    png.replace(16, 8, be32(width) + be32(height));
    // The checksum covers the chunk's type and its 13 bytes of data, 17 in all from offset 12, and
    // is stored right after them at 29. It is computed after the size was replaced; with the old
    // one the file would fail for its checksum instead of its size.
    const auto* typeAndData = reinterpret_cast<const Bytef*>(png.constData() + 12);
    return png.replace(29, 4, be32(quint32(crc32(0, typeAndData, 17))));
}

} // namespace

TEST(IcoDecoder, IconsDecodeToTheEntryNearest32By32)
{
    struct Expected {
        QSize size;
        const char* reference = nullptr; // relative to the samples
    };
    // image-rs's references show the entry it picks; where it picks another, only the size is
    // checked. bmp_v5_with_icc was made from the suite's rgb24prof.bmp.
    const QHash<QString, Expected> expected = {
        {"ico/generated/mixed_depths_png256.ico", {{32, 32}}},
        {"ico/generated/pal1_16_32_48.ico", {{32, 32}}},
        {"ico/generated/pal4_16_32_48.ico", {{32, 32}}},
        {"ico/generated/pal8_16_32_48.ico", {{32, 32}}},
        {"ico/generated/rgb24_16_32_48.ico", {{32, 32}}},
        {"ico/image-rs/images/bmp-24bpp-mask.ico", {{32, 32}, "ico/image-rs/images/bmp-24bpp-mask.ico.png"}},
        {"ico/image-rs/images/bmp-32bpp-alpha.ico",
         {{32, 32}, "ico/image-rs/images/bmp-32bpp-alpha.ico.png"}},
        {"ico/image-rs/images/bmp-32bpp-conflicting-and-mask.ico", {{16, 16}}},
        {"ico/image-rs/images/bmp_v5_with_icc.ico", {{127, 64}, "bmp/bmpsuite/html/rgb24.png"}},
        {"ico/image-rs/images/lenient-bpp.ico", {{256, 256}, "ico/image-rs/images/lenient-bpp.ico.png"}},
        {"ico/image-rs/images/multiple_entries_with_different_bit_depth.ico", {{32, 32}}},
        {"ico/image-rs/images/png-32bpp-alpha.ico",
         {{32, 32}, "ico/image-rs/images/png-32bpp-alpha.ico.png"}},
        {"ico/image-rs/images/png_l8.ico", {{32, 32}, "ico/image-rs/images/png_l8.ico.png"}},
        {"ico/image-rs/images/png_rgb8.ico", {{32, 32}, "ico/image-rs/images/png_rgb8.ico.png"}},
        {"ico/image-rs/images/smile.ico", {{32, 32}, "ico/image-rs/images/smile.ico.png"}},
        {"ico/image-rs/images/truncated_mask_32bpp.ico", {{64, 64}}},
        {"ico/image-rs/images/two-entry-order-test.ico",
         {{48, 48}, "ico/image-rs/images/two-entry-order-test.ico.png"}},
        {"ico/image-rs/inline/dimension_mismatch_strict_vs_lenient.ico", {{2, 2}}},
        {"ico/image-rs/pr/bmp-32bpp-biWidth=biHeight=0.ico",
         {{16, 16}, "ico/image-rs/pr/bmp-32bpp-biWidth=biHeight=0.ico.png"}},
        {"ico/image-rs/pr/bmp-32bpp-conflicting-and-mask-reported-as-8bpp.ico",
         {{16, 16}, "ico/image-rs/pr/bmp-32bpp-conflicting-and-mask-reported-as-8bpp.ico.png"}},
        {"ico/image-rs/pr/bmp-biHeight=1.ico", {{1, 1}, "ico/image-rs/pr/bmp-biHeight=1.ico.png"}},
        {"ico/image-rs/pr/bmp_0rgb_with_and_mask.ico",
         {{16, 16}, "ico/image-rs/pr/bmp_0rgb_with_and_mask.ico.png"}},
        {"ico/imagemagick/ImageMagick.ico", {{32, 32}}},
        {"ico/imagemagick/input.ico", {{32, 32}}},
        {"ico/pillow/black_and_white.ico", {{16, 16}}},
        {"ico/pillow/hopper.ico", {{16, 16}}},
        {"ico/pillow/hopper_256x256.ico", {{256, 256}}},
        {"ico/pillow/hopper_draw.ico", {{16, 16}}},
        {"ico/pillow/hopper_mask.ico", {{16, 16}}},
        {"ico/pillow/hopper_unexpected.ico", {{16, 16}}},
        {"ico/pillow/pillow.ico", {{32, 32}}},
        {"ico/pillow/python.ico", {{32, 32}}},
        {"ico/serenityos/malformed_maskless.ico", {{16, 16}}},
        {"ico/serenityos/multiple-sizes-with-same-bpp.ico", {{32, 32}}},
        {"ico/serenityos/serenity.ico", {{16, 16}}},
        {"ico/twelvemonkeys/JavaCup.ico", {{32, 32}}},
        {"ico/twelvemonkeys/colors.ico", {{32, 32}}},
        {"ico/twelvemonkeys/down.ico", {{32, 32}}},
        {"ico/twelvemonkeys/favicon.ico", {{32, 32}}},
        {"ico/twelvemonkeys/joypad.ico", {{32, 32}}},
        {"ico/twelvemonkeys/rgb24bitmask.ico", {{32, 32}}},
    };
    QStringList paths;
    for (const char* folder : {"generated", "image-rs/images", "image-rs/inline", "image-rs/pr",
                               "imagemagick", "pillow", "serenityos", "twelvemonkeys"})
        paths += samplesIn(QStringLiteral("ico/") + folder, ".ico");
    int decoded = 0;
    for (const QString& path : paths) {
        const auto found = expected.constFind(path);
        // Files that are not in the table are passed over, so a new sample is not checked until it
        // gets an entry there.
        if (found == expected.constEnd()) continue; // a damaged one, see below
        SCOPED_TRACE(path.toStdString());
        const QImage image = decodeIco(readSample(path));
        EXPECT_EQ(image.format(), QImage::Format_ARGB32);
        EXPECT_EQ(image.size(), found->size);
        if (found->reference) {
            EXPECT_TRUE(samePixels(image, QImage(samplePath(found->reference))));
        }
        ++decoded;
    }
    // Without this count, a sample that went missing or was renamed would drop out of the test
    // unnoticed.
    EXPECT_EQ(decoded, expected.size());
}

TEST(IcoDecoder, DamagedIconsFailWithTheIconMessage)
{
    QStringList paths = {"ico/pillow/decompression_bomb.ico",
                         "ico/image-rs/inline/bmp_16_with_missing_alpha_channel.ico"};
    paths += samplesIn("ico/serenityos", ".ico").filter("oss-fuzz");
    for (const char* folder : {"broken", "image-rs/bad", "image-rs/regression"})
        paths += samplesIn(QStringLiteral("ico/") + folder, ".ico");
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        const QString message = icoFailure(readSample(path));
        // A damaged size may be refused as too large before anything else is found wrong, so both
        // messages are accepted. An empty one, meaning that the icon decoded, fails.
        EXPECT_TRUE(message == kInvalid || message == "Out of memory") << message.toStdString();
    }
}

TEST(IcoDecoder, PixelsAsTheSamplesMakersDescribeThem)
{
    // A 32-bit entry's own alpha wins over its mask, with or without a mask stored.
    for (const char* path : {"ico/serenityos/serenity.ico", "ico/serenityos/malformed_maskless.ico"}) {
        SCOPED_TRACE(path);
        const QImage image = decodeIco(readSample(path));
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
        // qRgb gives full alpha, so this also checks that the pixel is opaque.
        EXPECT_EQ(image.pixel(7, 4), qRgb(161, 0, 0));
    }
    const QImage halfClear = decodeIco(readSample("ico/image-rs/images/bmp-32bpp-conflicting-and-mask.ico"));
    // ASSERT stops at the first wrong pixel; EXPECT could report all 256 of them.
    for (int y = 0; y < halfClear.height(); ++y)
        for (int x = 0; x < halfClear.width(); ++x)
            ASSERT_EQ(qAlpha(halfClear.pixel(x, y)), 128) << x << "," << y;
    // The same picture under a directory that misstates its height.
    EXPECT_TRUE(samePixels(decodeIco(readSample("ico/pillow/hopper_unexpected.ico")),
                           decodeIco(readSample("ico/pillow/hopper.ico"))));
}

TEST(IcoDecoder, ChoosesTheNearestSizeThenTheMostColoursThenTheFirst)
{
    struct Case {
        QList<QList<int>> entries; // width, height, bits a pixel
        qsizetype chosen;
    };
    // Size comes first: 32 x 32 with 8 bits beats 48 x 48 with 32. Sizes 24 and 40 are both 8
    // away, so the greater depth wins. Sizes 16 and 48 are both 16 away with equal depth, so the
    // earlier entry wins, as it does between two identical ones.
    const Case cases[] = {
        {{{16, 16, 8}, {32, 32, 4}, {32, 32, 8}, {48, 48, 32}}, 2},
        {{{32, 32, 32}, {32, 32, 32}}, 0},
        {{{16, 16, 32}, {48, 48, 32}}, 0},
        {{{24, 24, 8}, {40, 40, 32}}, 1},
        {{{256, 256, 32}, {64, 64, 32}, {16, 16, 4}}, 2},
        {{{32, 16, 32}, {24, 24, 8}}, 0},
        {{{1, 1, 1}}, 0},
    };
    for (const Case& c : cases) {
        QList<IconEntry> entries;
        for (const QList<int>& e : c.entries) {
            IconEntry entry;
            entry.width = e[0];
            entry.height = e[1];
            entry.bitsPerPixel = e[2];
            entries << entry;
        }
        SCOPED_TRACE(testing::Message() << "first " << c.entries[0][0] << "x" << c.entries[0][1]);
        EXPECT_EQ(chooseIconEntry(entries), c.chosen);
    }
}

TEST(IcoDecoder, ChoiceGoesByTheEntriesOwnHeadersAndTheMaskHidesPixels)
{
    const QRgb chosen = qRgb(10, 200, 30);
    // The directory describes all four entries alike, so a choice made from it could not tell them
    // apart and would not lead to the third. By their own headers two are 32 x 32, and the one
    // with 24 bits beats the one with 4. Each entry has its own colour, so the pixels below show
    // which was taken.
    const QByteArray file = iconFile({bitmapEntry(16, 8, qRgb(1, 1, 1)), bitmapEntry(32, 4, qRgb(2, 2, 2)),
                                      bitmapEntry(32, 24, chosen), bitmapEntry(48, 32, qRgb(3, 3, 3))});
    const QImage image = decodeIco(file);
    ASSERT_EQ(image.size(), QSize(32, 32));
    EXPECT_EQ(image.format(), QImage::Format_ARGB32);
    // The mask bit set by bitmapEntry hides this pixel alone; its neighbour must keep the colour.
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(image.pixel(1, 0), chosen);
    EXPECT_EQ(image.pixel(31, 31), chosen);
}

TEST(IcoDecoder, PngEntryBeyondTheDecodeLimitFailsBeforeDecoding)
{
    // The first line is the control: a rewritten header that tells the truth still decodes, so the
    // failure below is due to the size claimed. At four bytes a pixel, 100000 x 100000 would need
    // 40 GB, while the file holds data for just 2 x 2.
    EXPECT_EQ(icoFailure(iconFile({pngClaiming(2, 2)})), QString());
    EXPECT_EQ(icoFailure(iconFile({pngClaiming(100000, 100000)})), "Out of memory");
}

TEST(IcoDecoder, DirectoryCountingTheSameBytesOverAndOverIsDamage)
{
    const QByteArray png = pngClaiming(2, 2);
    QByteArray file = iconFile({png});
    EXPECT_EQ(icoFailure(file), QString());
    // A second entry over the same PNG: together they hold more bytes than the file.
    file[4] = 2;
    file.insert(22, file.mid(6, 16));
    // The offset is the last field of an entry, 12 bytes in, so the two lie at 6 + 12 = 18 and 22
    // + 12 = 34. Each entry is valid taken alone; just the sum of their sizes is too large.
    file.replace(18, 4, littleEndian(38, 4)).replace(34, 4, littleEndian(38, 4));
    EXPECT_EQ(icoFailure(file), kInvalid);
}

TEST(IcoDecoder, CutOrDamagedIconsNeverCrash)
{
    const QByteArray pal4 = readSample("ico/generated/pal4_16_32_48.ico");
    // Each shorter length must fail, down to a file that lacks a single byte at its end, whichever
    // entry that byte belongs to.
    for (qsizetype length = 0; length < pal4.size(); ++length)
        ASSERT_EQ(icoFailure(pal4.first(length)), kInvalid) << length;

    // The directory and the headers and colour tables of the first entries, PNG entry included.
    const QByteArray mixed = readSample("ico/generated/mixed_depths_png256.ico");
    // Both ranges are tied to the layout of this one sample and have to be chosen anew if the
    // sample is replaced.
    QList<qsizetype> places;
    for (qsizetype at = 0; at < 400; ++at)
        places << at;
    for (qsizetype at = 14398; at < 14398 + 64; ++at)
        places << at;
    for (const qsizetype at : places)
        for (const char value : {'\x00', '\x01', '\x7f', '\x80', '\xff'}) {
            // Each round changes one byte of a fresh copy, so damage does not add up and a failure
            // names its place and value.
            QByteArray damaged = mixed;
            damaged[at] = value;
            const QString message = icoFailure(damaged);
            // Some bytes do not matter to the result, and some already hold the value written, so
            // success is allowed as well as either message.
            ASSERT_TRUE(message.isEmpty() || message == kInvalid || message == "Out of memory")
                << at << " " << int(value);
        }
}
