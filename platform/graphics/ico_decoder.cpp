/*
 * Turns an icon file into one image. The entries are read, one is chosen, and its bytes go to the
 * PNG or the bitmap decoder. One message covers all damage, while running out of memory passes
 * through unchanged.
 */
#include "platform/graphics/ico_decoder.h"

#include "platform/app/failure.h"
#include "platform/graphics/decode_limits.h"
#include "platform/graphics/icon_bitmap.h"
#include "platform/graphics/icon_entries.h"
#include "platform/graphics/png_chunks.h"

namespace {

QImage decodePngEntry(const IconEntry& entry)
{
    const QImage image = decodePng(entry.bytes, entry.width, entry.height);
    if (image.isNull()) throw Failure(QStringLiteral("Icon image is not valid"));
    return image;
}

QImage decodeEntry(const IconEntry& entry)
{
    if (entry.png) return decodePngEntry(entry);
    // The directory's size stands in when the bitmap's own header gives 0 x 0.
    return decodeIconBitmap(readIconBitmap(entry.bytes, entry.directoryWidth, entry.directoryHeight));
}

} // namespace

QImage decodeIco(const QByteArray& file)
{
    const DecodeBudget budget;
    try {
        const QList<IconEntry> entries = readIconEntries(file);
        return decodeEntry(entries[chooseIconEntry(entries)]);
    } catch (const Failure& failure) {
        // Within an icon, any damage to its parts is damage to the icon.
        if (isOutOfMemory(failure)) throw;
        throw Failure(QStringLiteral("Icon image is not valid"));
    }
}
