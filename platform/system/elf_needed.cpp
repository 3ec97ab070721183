/*
 * Finds the DT_NEEDED names of an ELF image by following one table to the next: the ident bytes
 * choose a Layout and a byte order, the file header leads to the program headers, those to the
 * dynamic section, and that to the string table. The dynamic section gives the string table as a
 * virtual address, so the PT_LOAD segments are kept to turn it into a file offset. A step that
 * cannot read what it needs returns nothing and the whole call does too, which keeps a damaged
 * image apart from one that needs no libraries.
 */
#include "platform/system/elf_needed.h"

#include <QIODevice>
#include <QList>
#include <QtEndian>
#include <elf.h>
#include <limits>

namespace {

// Where the fields we read sit in the file header and in a program header.
struct Layout {
    int headerSize;
    int phoffAt, phentsizeAt, phnumAt;
    int phdrSize, offsetAt, vaddrAt, fileszAt;
    int word; // an address, an offset, and each half of a dynamic entry
};
// Values follow the member order of Layout. The 64-bit program header has its flags before the
// offset, hence 8, 16, 32 there against 4, 8, 16 here.
constexpr Layout elf32{52, 28, 42, 44, 32, 4, 8, 16, 4};
constexpr Layout elf64{64, 32, 54, 56, 56, 8, 16, 32, 8};

// Caps on what a damaged file can make us read; real programs stay far below them.
constexpr qint64 maxProgramHeaderBytes = 64 * 1024;
// A longer dynamic section is read only up to this size, while too many program headers or needed
// entries refuse the image.
constexpr qint64 maxDynamicBytes = 64 * 1024;
constexpr int maxNeeded = 256;
constexpr qint64 maxNameLength = 4096;

struct Segment {
    quint64 offset = 0;
    quint64 vaddr = 0;
    quint64 filesz = 0;
};

// Keeps references only, so the device and the layout must outlive it. Reads move the device's
// position, and each one seeks first.
class Image {
public:
    Image(QIODevice& device, const Layout& layout, bool bigEndian)
        : device_(device), layout_(layout), bigEndian_(bigEndian)
    {
    }

    const Layout& layout() const { return layout_; }

    // Up to `size` bytes at `offset`; fewer at the end of the file.
    QByteArray bytesUpTo(quint64 offset, qint64 size) const
    {
        // Checked first: some devices complain about seeks past their end.
        if (offset >= quint64(device_.size()) || !device_.seek(qint64(offset))) return {};
        return device_.read(size);
    }

    std::optional<QByteArray> bytes(quint64 offset, qint64 size) const
    {
        QByteArray read = bytesUpTo(offset, size);
        if (read.size() != size) return std::nullopt;
        return read;
    }

    // An unsigned number of `size` bytes at `at`; the caller has checked that it lies in `data`.
    quint64 number(const QByteArray& data, qsizetype at, int size) const
    {
        const uchar* p = reinterpret_cast<const uchar*>(data.constData()) + at;
        switch (size) {
        case 2:
            return bigEndian_ ? qFromBigEndian<quint16>(p) : qFromLittleEndian<quint16>(p);
        case 4:
            return bigEndian_ ? qFromBigEndian<quint32>(p) : qFromLittleEndian<quint32>(p);
        // Any size but 2 and 4 reads eight bytes.
        default:
            return bigEndian_ ? qFromBigEndian<quint64>(p) : qFromLittleEndian<quint64>(p);
        }
    }

    quint64 word(const QByteArray& data, qsizetype at) const { return number(data, at, layout_.word); }

private:
    QIODevice& device_;
    const Layout& layout_;
    bool bigEndian_;
};

struct Segments {
    QList<Segment> loads;
    std::optional<Segment> dynamic;
};

std::optional<Segments> readSegments(const Image& image)
{
    const Layout& layout = image.layout();
    const std::optional<QByteArray> header = image.bytes(0, layout.headerSize);
    if (!header) return std::nullopt;
    const quint64 phoff = image.word(*header, layout.phoffAt);
    const qint64 phentsize = qint64(image.number(*header, layout.phentsizeAt, 2));
    const qint64 phnum = qint64(image.number(*header, layout.phnumAt, 2));
    // Comes before the size check because an image without program headers may give their size as
    // 0.
    if (phnum == 0) return Segments{};
    // Entries may be larger than the part we know; the loop steps by the stated size. The lower
    // bound also keeps that step from being 0.
    if (phentsize < layout.phdrSize || phentsize * phnum > maxProgramHeaderBytes) return std::nullopt;
    const std::optional<QByteArray> table = image.bytes(phoff, phentsize * phnum);
    if (!table) return std::nullopt;

    Segments segments;
    for (qint64 at = 0; at < table->size(); at += phentsize) {
        const Segment segment{image.word(*table, at + layout.offsetAt),
                              image.word(*table, at + layout.vaddrAt),
                              image.word(*table, at + layout.fileszAt)};
        // The type is the first four bytes in both classes. Of several PT_DYNAMIC headers the
        // first counts.
        const quint64 type = image.number(*table, at, 4);
        if (type == PT_LOAD)
            segments.loads.append(segment);
        else if (type == PT_DYNAMIC && !segments.dynamic)
            segments.dynamic = segment;
    }
    return segments;
}

// The file offset of a virtual address, through the loaded segment holding it.
std::optional<quint64> fileOffset(const QList<Segment>& loads, quint64 vaddr)
{
    for (const Segment& load : loads) {
        // Subtracting after the first test avoids an overflow in vaddr + filesz. With vaddr
        // 0x401000, filesz 0x500 and offset 0x1000, address 0x401200 gives 0x1200, while 0x401500
        // lies outside.
        if (vaddr < load.vaddr || vaddr - load.vaddr >= load.filesz) continue;
        const quint64 delta = vaddr - load.vaddr;
        if (load.offset > std::numeric_limits<quint64>::max() - delta) return std::nullopt;
        return load.offset + delta;
    }
    return std::nullopt;
}

// strtab is still a virtual address here; fileOffset() converts it.
struct DynamicEntries {
    QList<quint64> needed; // offsets into the string table
    std::optional<quint64> strtab;
    std::optional<quint64> strsz;
};

std::optional<DynamicEntries> readDynamic(const Image& image, const Segment& dynamic)
{
    const int entrySize = 2 * image.layout().word;
    // Rounded down to whole entries, so tag and value are both inside the table: 40 bytes of
    // 16-byte entries become 32.
    const qint64 size = qint64(qMin<quint64>(dynamic.filesz, maxDynamicBytes)) / entrySize * entrySize;
    const std::optional<QByteArray> table = image.bytes(dynamic.offset, size);
    if (!table) return std::nullopt;

    DynamicEntries entries;
    for (qint64 at = 0; at < size; at += entrySize) {
        const quint64 tag = image.word(*table, at);
        const quint64 value = image.word(*table, at + image.layout().word);
        if (tag == DT_NULL) break;
        if (tag == DT_NEEDED) {
            if (entries.needed.size() == maxNeeded) return std::nullopt;
            entries.needed.append(value);
        } else if (tag == DT_STRTAB) {
            entries.strtab = value;
        } else if (tag == DT_STRSZ) {
            entries.strsz = value;
        }
    }
    return entries;
}

std::optional<QByteArray> stringAt(const Image& image, quint64 strtab, std::optional<quint64> strsz,
                                   quint64 index)
{
    // The index test also keeps the subtraction below from wrapping around.
    if ((strsz && index >= *strsz) || strtab > std::numeric_limits<quint64>::max() - index)
        return std::nullopt;
    // The terminating zero must lie within this room: strsz 100 and index 90 leave 10 bytes, so a
    // name of 9 at most.
    const qint64 room = strsz ? qint64(qMin<quint64>(*strsz - index, maxNameLength)) : maxNameLength;
    // A short read is fine here, as the table may end close to the end of the file.
    const QByteArray read = image.bytesUpTo(strtab + index, room);
    const qsizetype end = read.indexOf('\0');
    if (end < 0) return std::nullopt;
    return read.left(end);
}

} // namespace

std::optional<QByteArrayList> elfNeededLibraries(QIODevice& device)
{
    if (!device.seek(0)) return std::nullopt;
    const QByteArray ident = device.read(EI_NIDENT);
    if (ident.size() != EI_NIDENT || !ident.startsWith(ELFMAG)) return std::nullopt;
    const char elfClass = ident[EI_CLASS];
    const char data = ident[EI_DATA];
    if ((elfClass != ELFCLASS32 && elfClass != ELFCLASS64) || (data != ELFDATA2LSB && data != ELFDATA2MSB))
        return std::nullopt;

    const Image image(device, elfClass == ELFCLASS64 ? elf64 : elf32, data == ELFDATA2MSB);
    const std::optional<Segments> segments = readSegments(image);
    if (!segments) return std::nullopt;
    if (!segments->dynamic) return QByteArrayList{};
    const std::optional<DynamicEntries> entries = readDynamic(image, *segments->dynamic);
    if (!entries) return std::nullopt;
    // Tested before strtab, since an image that needs nothing may do without a string table.
    if (entries->needed.isEmpty()) return QByteArrayList{};
    if (!entries->strtab) return std::nullopt;
    const std::optional<quint64> strtab = fileOffset(segments->loads, *entries->strtab);
    if (!strtab) return std::nullopt;

    QByteArrayList libraries;
    for (quint64 index : entries->needed) {
        std::optional<QByteArray> name = stringAt(image, *strtab, entries->strsz, index);
        // One unreadable name voids the list, so a caller never gets a partial one.
        if (!name) return std::nullopt;
        libraries.append(std::move(*name));
    }
    return libraries;
}
