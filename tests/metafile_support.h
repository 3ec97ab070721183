#pragma once

#include "platform/graphics/metafile/metafile.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <gtest/gtest.h>

// Drawing metafiles in unit tests: text needs a font database, so an offscreen application runs
// for the whole program.
class OffscreenApplication : public testing::Environment {
public:
    void SetUp() override
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "metafile_test";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QGuiApplication>(argc, argv);
    }
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<QGuiApplication> app_;
};

inline const testing::Environment* const kOffscreen =
    testing::AddGlobalTestEnvironment(new OffscreenApplication);

// The metafile drawn over the whole of a white picture of the given size.
inline QImage render(const Metafile& metafile, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    metafile.draw(painter, QRectF(QPointF(0, 0), size));
    return image;
}

inline int colourDistance(QRgb a, QRgb b)
{
    return std::max(
        {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// How closely two drawings of the same size agree, from 0 to 1: the share of "ink" pixels (those
// not near white in either picture) whose colour the other picture has within `reach` pixels, in
// both directions. Blank paper does not count, so a drawing that misses shapes scores low however
// much white the two share; the slack forgives antialiasing, rounding of edges and other fonts.
inline double inkAgreement(const QImage& oursIn, const QImage& theirsIn, int reach = 2,
                           int colourTolerance = 60)
{
    const QImage ours = oursIn.convertToFormat(QImage::Format_RGB32);
    const QImage theirs = theirsIn.convertToFormat(QImage::Format_RGB32);
    const QRgb white = qRgb(255, 255, 255);
    const auto hasNear = [&](const QImage& image, int x, int y, QRgb colour) {
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx) {
                const int px = x + dx, py = y + dy;
                if (px >= 0 && py >= 0 && px < image.width() && py < image.height() &&
                    colourDistance(image.pixel(px, py), colour) <= colourTolerance)
                    return true;
            }
        return false;
    };
    qint64 ink = 0, agreeing = 0;
    for (int y = 0; y < ours.height(); ++y)
        for (int x = 0; x < ours.width(); ++x) {
            const QRgb a = ours.pixel(x, y), b = theirs.pixel(x, y);
            if (colourDistance(a, white) <= colourTolerance && colourDistance(b, white) <= colourTolerance)
                continue;
            ++ink;
            if (hasNear(theirs, x, y, a) && hasNear(ours, x, y, b)) ++agreeing;
        }
    return ink == 0 ? 1.0 : double(agreeing) / double(ink);
}
