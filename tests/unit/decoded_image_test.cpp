#include "platform/graphics/decoded_image.h"

#include <gtest/gtest.h>

// Small images come from Qt; large ones live in memory of their own, which copies must share and
// a copy being changed must leave alone.
TEST(DecodedImage, ImagesOfAnySizeBehaveAlike)
{
    for (const QSize size : {QSize(3, 2), QSize(3000, 2000)}) {
        SCOPED_TRACE(testing::Message() << size.width() << 'x' << size.height());
        QImage image = allocateDecodedImage(size.width(), size.height(), QImage::Format_RGB32);
        ASSERT_EQ(image.size(), size);
        EXPECT_EQ(image.format(), QImage::Format_RGB32);
        EXPECT_EQ(image.bytesPerLine(), size.width() * 4);
        image.fill(qRgb(10, 20, 30));

        QImage copy = image;
        EXPECT_EQ(copy.constBits(), image.constBits());
        copy.setPixel(size.width() - 1, size.height() - 1, qRgb(1, 2, 3));
        EXPECT_EQ(image.pixel(size.width() - 1, size.height() - 1), qRgb(10, 20, 30));
        EXPECT_EQ(copy.pixel(size.width() - 1, size.height() - 1), qRgb(1, 2, 3));
        EXPECT_EQ(copy.pixel(0, 0), qRgb(10, 20, 30));
    }
}
