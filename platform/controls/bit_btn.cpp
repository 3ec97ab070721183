/*
 * Cuts a built-in bitmap into its images and makes them the button's icon, sized to the first;
 * when no image results, the button's icon is cleared.
 */
#include "platform/controls/bit_btn.h"

#include "platform/graphics/glyph_images.h"
#include "platform/graphics/picture.h"

void TBitBtn::setGlyph(const QString& resourcePath, int images)
{
    const QList<QImage> glyph = glyphImages(builtInPicture(resourcePath), images);
    QIcon icon;
    if (!glyph.isEmpty()) {
        icon.addPixmap(QPixmap::fromImage(glyph[0]), QIcon::Normal);
        if (glyph.size() > 1) icon.addPixmap(QPixmap::fromImage(glyph[1]), QIcon::Disabled);
        setIconSize(glyph[0].size());
    }
    setIcon(icon);
}
