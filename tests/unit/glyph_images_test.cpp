/*
 * Checks how glyphImages cuts a bitmap strip into images of equal width and makes the colour of
 * its bottom-left pixel transparent. imageOf builds the strip from a flat list of pixels, and
 * pixelsOf turns each result back into such a list for comparison.
 */
#include "platform/graphics/glyph_images.h"
#include "tests/qt_print.h"

#include <gtest/gtest.h>

namespace {

constexpr QRgb key = 0xff00ff00; // the bottom-left pixel
constexpr QRgb red = 0xffff0000;
constexpr QRgb grey = 0xff808080;
// Transparent pixels must be zero in every channel, not just in alpha, to compare equal.
constexpr QRgb clear = 0x00000000;

// Pixels run row by row from the top; the height follows from their number, so it must be a
// multiple of the width.
QImage imageOf(int width, const QList<QRgb>& pixels, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(width, int(pixels.size()) / width, format);
    for (int i = 0; i < pixels.size(); ++i)
        image.setPixel(i % width, i / width, pixels[i]);
    return image;
}

QList<QRgb> pixelsOf(const QImage& image)
{
    QList<QRgb> pixels;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            pixels.append(image.pixel(x, y));
    return pixels;
}

} // namespace

TEST(GlyphImages, CutsTheBitmapIntoEqualImagesWithTheBottomLeftColourTransparentInEach)
{
    // Two images side by side; the key colour also lies inside the second image and at its top.
    const QImage strip = imageOf(4, {red, key, key, grey, //
                                     key, red, grey, key});
    // The key comes from the strip as a whole: the second of two images has grey at its own bottom
    // left, and that grey stays. Asked for three, a strip 4 pixels wide gives 4 / 3 = 1 column
    // each and drops the fourth; asked for five, it gives 0 columns and no images.
    const struct {
        int count;
        QList<QList<QRgb>> images;
    } cases[] = {
        {2, {{red, clear, clear, red}, {clear, grey, grey, clear}}},
        {1, {{red, clear, clear, grey, clear, red, grey, clear}}},
        {3, {{red, clear}, {clear, red}, {clear, grey}}}, // the leftover column is no image
        {4, {{red, clear}, {clear, red}, {clear, grey}, {grey, clear}}},
        {5, {}}, // narrower than the images asked for
        {0, {}},
    };
    for (const auto& c : cases) {
        const QList<QImage> images = glyphImages(strip, c.count);
        ASSERT_EQ(images.size(), c.images.size()) << c.count;
        for (qsizetype i = 0; i < images.size(); ++i) {
            EXPECT_EQ(images[i].height(), 2);
            EXPECT_EQ(pixelsOf(images[i]), c.images[i]) << c.count << " images, image " << i;
        }
    }
}

TEST(GlyphImages, ReadsTheKeyColourFromAnIndexedBitmapAndGivesNothingForANullOne)
{
    QImage indexed(2, 2, QImage::Format_Indexed8);
    indexed.setColorTable({red, key});
    // For an indexed image setPixel takes a place in the colour table, so the bottom-left pixel
    // holds 1, which stands for the key colour.
    indexed.setPixel(0, 0, 0);
    indexed.setPixel(1, 0, 1);
    indexed.setPixel(0, 1, 1);
    indexed.setPixel(1, 1, 0);
    const QList<QImage> images = glyphImages(indexed, 2);
    ASSERT_EQ(images.size(), 2);
    EXPECT_EQ(pixelsOf(images[0]), (QList<QRgb>{red, clear}));
    EXPECT_EQ(pixelsOf(images[1]), (QList<QRgb>{clear, red}));
    EXPECT_TRUE(glyphImages(QImage(), 2).isEmpty());
}
