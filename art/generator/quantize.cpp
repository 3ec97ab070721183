/*
 * Reduces images to indexed colours, with one index and one opacity flag per pixel, stored row by
 * row from the top. Both mappings end in the same nearest-colour search; one is handed a palette,
 * the other first cuts one from the picture by repeatedly splitting groups of its colours. Palette
 * order matters throughout, because entry 0 is what transparent pixels receive.
 */
#include "quantize.h"

#include "style.h"

#include <algorithm>
#include <array>

namespace {

using Colour = std::array<int, 3>;

Colour channels(QRgb rgb)
{
    return {qRed(rgb), qGreen(rgb), qBlue(rgb)};
}

// Weighted for the eye, so greys and greens keep their steps.
int distance(const Colour& a, const Colour& b)
{
    // Squares are enough for comparing, so no root is taken. A difference of 10 counts 400 in
    // green, 300 in red and 200 in blue; the largest possible sum, 585225, fits an int.
    const int dr = a[0] - b[0], dg = a[1] - b[1], db = a[2] - b[2];
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

QImage straightAlpha(const QImage& image)
{
    // This format stores colour not multiplied by alpha, so a half-transparent edge pixel is
    // matched by its own colour, not a darkened one.
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Holds one entry per pixel, repeats included, so common colours weigh more in both the split and
// the mean.
struct Box {
    QList<Colour> colours;

    int widestChannel() const
    {
        int best = 0, bestRange = -1;
        for (int c = 0; c < 3; ++c) {
            const auto [low, high] = std::minmax_element(colours.begin(), colours.end(),
                                                         [c](auto& a, auto& b) { return a[c] < b[c]; });
            // Only a strictly larger range wins, so ties go to the earlier channel.
            if ((*high)[c] - (*low)[c] > bestRange) bestRange = (*high)[c] - (*low)[c], best = c;
        }
        return best;
    }
    int range() const
    {
        const int c = widestChannel();
        const auto [low, high] = std::minmax_element(colours.begin(), colours.end(),
                                                     [c](auto& a, auto& b) { return a[c] < b[c]; });
        return (*high)[c] - (*low)[c];
    }
    QRgb mean() const
    {
        long sum[3] = {0, 0, 0};
        for (const Colour& colour : colours)
            for (int c = 0; c < 3; ++c)
                sum[c] += colour[c];
        // Adding n / 2 rounds to nearest: a sum of 5 over 2 colours gives 3, not 2.
        const long n = colours.size();
        return qRgb(int((sum[0] + n / 2) / n), int((sum[1] + n / 2) / n), int((sum[2] + n / 2) / n));
    }
};

QList<QRgb> medianCut(QList<Colour> colours, int count)
{
    QList<Box> boxes{Box{std::move(colours)}};
    while (boxes.size() < count) {
        const auto widest = std::max_element(
            boxes.begin(), boxes.end(), [](const Box& a, const Box& b) { return a.range() < b.range(); });
        // Every box now holds a single colour, so the palette may end up shorter than count.
        if (widest->range() == 0) break;
        const int c = widest->widestChannel();
        QList<Colour> sorted = widest->colours;
        std::stable_sort(sorted.begin(), sorted.end(), [c](auto& a, auto& b) { return a[c] < b[c]; });
        // Splits by pixel count, not by value, so equal colours can land on both sides: 0, 0, 0, 9
        // becomes 0, 0 and 0, 9. A range above zero means at least two colours, so neither half is
        // empty.
        const qsizetype half = sorted.size() / 2;
        *widest = Box{sorted.first(half)};
        // Appending may move the list's storage, so `widest` must not be used after this.
        boxes.append(Box{sorted.sliced(half)});
    }
    QList<QRgb> palette;
    for (const Box& box : boxes)
        palette.append(box.mean());
    return palette;
}

} // namespace

const QList<QRgb>& housePalette()
{
    using namespace style;
    // Positions are the stored indices: black must stay first for transparent pixels, and glyphKey
    // sixteenth to match kGlyphKeyIndex.
    static const QList<QRgb> palette = [] {
        QList<QRgb> rgb;
        for (const QColor& c : {QColor(0, 0, 0), paper, silver, steel, graphite, deep, violet, lavender, lime,
                                green, red, amber, brown, blue, cyan, glyphKey})
            rgb.append(c.rgb());
        return rgb;
    }();
    return palette;
}

IndexedImage mapToPalette(const QImage& source, const QList<QRgb>& palette)
{
    const QImage image = straightAlpha(source);
    IndexedImage out{image.width(), image.height(), palette, {}, {}};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            const bool opaque = qAlpha(pixel) >= 128;
            int best = 0;
            // A transparent pixel skips the search and keeps index 0. Equal distances keep the
            // lower index.
            for (int i = 1; opaque && i < palette.size(); ++i)
                if (distance(channels(palette[i]), channels(pixel)) <
                    distance(channels(palette[best]), channels(pixel)))
                    best = i;
            out.indices.append(quint8(best));
            out.opaque.append(opaque);
        }
    return out;
}

IndexedImage mapToOwnPalette(const QImage& source, int colours)
{
    const QImage image = straightAlpha(source);
    QList<Colour> opaqueColours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) >= 128) opaqueColours.append(channels(image.pixel(x, y)));
    QList<QRgb> palette{qRgb(0, 0, 0)};
    // One place is already taken by black: 16 colours leave 15 for the cut.
    palette += medianCut(std::move(opaqueColours), colours - 1);
    return mapToPalette(image, palette);
}
