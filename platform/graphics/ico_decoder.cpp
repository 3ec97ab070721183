/*
 * Turns an icon file into one ARGB32 picture: the directory is read and its entries checked, one
 * entry is chosen, and only that one has its pixels decoded, as a PNG or as an icon bitmap.
 */
#include "platform/graphics/ico_decoder.h"

#include "platform/app/failure.h"
#include "platform/graphics/decode_limits.h"
#include "platform/graphics/icon_bitmap.h"
#include "platform/graphics/icon_entries.h"

namespace {

QImage decodePngEntry(const IconEntry& entry)
{
    // Claimed before Qt decodes, so the size counts against the budget before the pixels take
    // memory.
    claimDecodedSize(entry.width, entry.height);
    const QImage image = QImage::fromData(entry.bytes, "PNG");
    if (image.isNull()) throw Failure(QStringLiteral("Icon image is not valid"));
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage decodeEntry(const IconEntry& entry)
{
    if (entry.png) return decodePngEntry(entry);
    return decodeIconBitmap(readIconBitmap(entry.bytes, entry.directoryWidth, entry.directoryHeight));
}

} // namespace

QImage decodeIco(const QByteArray& file)
{
    const DecodeBudget budget;
    try {
        const QList<IconEntry> entries = readIconEntries(file);
        // The index is valid because readIconEntries fails on a directory without entries.
        return decodeEntry(entries[chooseIconEntry(entries)]);
    } catch (const Failure& failure) {
        // Within an icon, any damage to its parts is damage to the icon.
        if (isOutOfMemory(failure)) throw;
        throw Failure(QStringLiteral("Icon image is not valid"));
    }
}
