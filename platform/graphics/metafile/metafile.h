#pragma once

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <memory>
#include <mutex>

class QPainter;

namespace metafile {
struct Content;
}

// A Windows metafile (placeable or plain WMF) or an enhanced metafile (EMF), read completely and
// checked, ready to draw at any size.
class Metafile {
public:
    // Reads a file of either kind. Fails with "Metafile is not valid" for anything else, and for
    // any damage: records that run past the end, counts the records cannot hold, objects or saved
    // states that were never made.
    static std::shared_ptr<const Metafile> read(const QByteArray& file);

    ~Metafile();

    // The picture's size at 96 pixels to the inch.
    QSize size() const;
    // Draws the picture onto the painter, its frame stretched over `target`; nothing falls
    // outside the target. The picture is drawn into a page of the target's size in device pixels
    // and the page kept, so drawing again at that size plays no record.
    void draw(QPainter& painter, const QRectF& target) const;
    // The picture drawn over a transparent page of this many pixels. The last page drawn is kept
    // (safe to ask from any thread), and asking again for its size gives it back as it is. Its
    // pixels are taken from the picture memory; short of it, the page comes smaller, or null.
    QImage page(QSize pixels) const;
    // The same records with a page of their own, for another window to draw at its own size without
    // drawing them again for this one.
    std::shared_ptr<const Metafile> withOwnPage() const;

private:
    explicit Metafile(std::shared_ptr<const metafile::Content> content);

    QImage play(QSize pixels) const;

    std::shared_ptr<const metafile::Content> content_;
    mutable std::mutex pageLock_;
    mutable QImage page_;
};
