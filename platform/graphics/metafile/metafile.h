#pragma once

#include <QByteArray>
#include <QRectF>
#include <QSize>
#include <memory>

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
    // outside the target.
    void draw(QPainter& painter, const QRectF& target) const;

private:
    explicit Metafile(std::unique_ptr<metafile::Content> content);

    std::unique_ptr<metafile::Content> content_;
};
