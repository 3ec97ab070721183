/*
 * Reads each file into its images, paints them on a tile, and sets the tiles left to right in
 * rows. Places are worked out before anything is painted on the sheet, because its height is known
 * only after the last tile.
 */
#include "contact_sheet.h"

#include <QFont>
#include <QImageReader>
#include <QPainter>

namespace {

// A file that cannot be read gives an empty list, and its tile then shows the name alone.
QList<QImage> imagesOf(const QString& path)
{
    QList<QImage> images;
    QImageReader reader(path);
    do {
        const QImage image = reader.read();
        if (!image.isNull()) images.append(image);
    } while (reader.jumpToNextImage());
    return images;
}

int zoomFor(const QImage& image)
{
    return image.width() <= 48 ? 4 : image.width() <= 100 ? 3 : 1;
}

// One file: its name, then each image at its own size and enlarged; icons twice, on the dark
// desktop and on the light button face.
QImage tile(const QString& path, const QList<QImage>& images, bool icon)
{
    const QList<QColor> grounds =
        icon ? QList<QColor>{Qt::black, QColor(212, 208, 200)} : QList<QColor>{Qt::black};
    int width = 8, height = 0;
    // This sum must match the steps of the drawing loop. A 32-wide icon at zoom 4 needs 32 * 5 +
    // 12 = 172 columns on each ground; below, w is 164 and x moves on by w + 8 = 172.
    for (const QImage& image : images) {
        const int zoom = zoomFor(image);
        width += (image.width() * (zoom > 1 ? zoom + 1 : 1) + 12) * int(grounds.size());
        height = qMax(height, image.height() * zoom);
    }
    QImage out(qMax(width, 260), height + 30, QImage::Format_RGB32);
    out.fill(QColor(40, 40, 48));
    QPainter p(&out);
    p.setPen(QColor(0, 255, 0));
    p.setFont(QFont("DejaVu Sans", 9));
    p.drawText(6, 14, path);
    int x = 6;
    for (const QColor& ground : grounds)
        for (const QImage& image : images) {
            const int zoom = zoomFor(image);
            const int w = image.width() * (zoom > 1 ? zoom + 1 : 1) + 4;
            p.fillRect(x - 2, 20, w + 2, image.height() * zoom + 6, ground);
            p.drawImage(x, 22, image);
            if (zoom > 1)
                p.drawImage(QRect(x + image.width() + 4, 22, image.width() * zoom, image.height() * zoom),
                            image);
            x += w + 8;
        }
    return out;
}

} // namespace

QImage contactSheet(const QDir& art, const QList<ArtFile>& files)
{
    const int width = 1800, gap = 8;
    QList<QImage> tiles;
    for (const ArtFile& file : files)
        tiles.append(tile(file.path, imagesOf(art.filePath(file.path)), file.type == FileType::Ico));
    QList<QPoint> places;
    int x = gap, y = gap, rowHeight = 0;
    for (const QImage& t : tiles) {
        // A tile at x = 1500 that is 308 wide would end at 1808, past 1800, so it starts a new row
        // below the tallest tile of this one.
        if (x + t.width() > width) x = gap, y += rowHeight + gap, rowHeight = 0;
        places.append({x, y});
        x += t.width() + gap;
        rowHeight = qMax(rowHeight, t.height());
    }
    QImage sheet(width, y + rowHeight + gap, QImage::Format_RGB32);
    sheet.fill(QColor(24, 24, 30));
    QPainter p(&sheet);
    for (qsizetype i = 0; i < tiles.size(); ++i)
        p.drawImage(places[i], tiles[i]);
    return sheet;
}
