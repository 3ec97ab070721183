/*
 * Reads an icon's directory and picks the entry to show. A first pass only locates the entries'
 * bytes, then their total is checked, and a second pass parses the header inside each entry for
 * its real size and depth, which the choice rests on. The entries are views into the file, so its
 * bytes must outlive the list.
 */
#include "platform/graphics/icon_entries.h"

#include "platform/app/failure.h"
#include "platform/graphics/icon_bitmap.h"
#include "platform/graphics/little_endian.h"
#include "platform/graphics/png_chunks.h"

#include <tuple>

namespace {

constexpr qint64 kDirectoryHeaderBytes = 6;
constexpr qint64 kDirectoryEntryBytes = 16;
constexpr int kIconType = 1;
constexpr qint64 kPreferredSize = 32;

[[noreturn]] void failIcon()
{
    throw Failure(QStringLiteral("Icon image is not valid"));
}

// The directory stores 256 as 0.
int directorySize(QByteArrayView file, qint64 at)
{
    const int size = quint8(file[at]);
    return size == 0 ? 256 : size;
}

IconEntry locateEntry(QByteArrayView file, qint64 at)
{
    IconEntry entry;
    entry.directoryWidth = directorySize(file, at);
    entry.directoryHeight = directorySize(file, at + 1);
    const qint64 size = readLe32(file, at + 8);
    const qint64 offset = readLe32(file, at + 12);
    // The offset is checked before the subtraction, which therefore can't go negative: in a
    // 100-byte file, offset 90 leaves room for 10 bytes.
    if (size == 0 || offset > file.size() || size > file.size() - offset) failIcon();
    entry.bytes = file.sliced(offset, size);
    return entry;
}

void describeEntry(IconEntry& entry)
{
    entry.png = startsWithPngSignature(entry.bytes);
    if (entry.png) {
        const PngHeader png = checkPngChunks(entry.bytes);
        entry.width = png.width;
        entry.height = png.height;
        entry.bitsPerPixel = png.bitsPerPixel;
    } else {
        // The directory's size is passed along for bitmaps whose own header says 0 x 0.
        const IconBitmap bitmap = readIconBitmap(entry.bytes, entry.directoryWidth, entry.directoryHeight);
        entry.width = bitmap.header.width;
        entry.height = bitmap.header.height;
        entry.bitsPerPixel = bitmap.header.bitCount;
    }
}

} // namespace

QList<IconEntry> readIconEntries(QByteArrayView file)
{
    if (file.size() < kDirectoryHeaderBytes) failIcon();
    const qint64 count = readLe16(file, 4);
    if (readLe16(file, 0) != 0 || readLe16(file, 2) != kIconType || count == 0) failIcon();
    // Two entries need 6 + 2 * 16 = 38 bytes. Past this check locateEntry can read its 16 bytes
    // without testing the bounds again.
    if (file.size() < kDirectoryHeaderBytes + count * kDirectoryEntryBytes) failIcon();
    QList<IconEntry> entries;
    qint64 totalBytes = 0;
    for (qint64 i = 0; i < count; ++i) {
        entries << locateEntry(file, kDirectoryHeaderBytes + i * kDirectoryEntryBytes);
        totalBytes += entries.last().bytes.size();
    }
    // Entries holding more bytes together than the file count bytes over and over; checking
    // their chunks could take almost without end.
    if (totalBytes > file.size()) failIcon();
    for (IconEntry& entry : entries)
        describeEntry(entry);
    return entries;
}

qsizetype chooseIconEntry(const QList<IconEntry>& entries)
{
    // Lower is better, with depth negated so that more bits win a tie in size: 32 x 32 at 4 bits
    // ranks (0, -4) and beats 48 x 48 at 32 bits, (32, -32).
    const auto rank = [](const IconEntry& e) {
        return std::tuple(std::abs(e.width - kPreferredSize) + std::abs(e.height - kPreferredSize),
                          -e.bitsPerPixel);
    };
    qsizetype best = 0;
    for (qsizetype i = 1; i < entries.size(); ++i)
        if (rank(entries[i]) < rank(entries[best])) best = i;
    return best;
}
