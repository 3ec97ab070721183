// The artwork table of art/README.md against the files themselves, read at the header level the
// shell's own decoders depend on, and against what the program has compiled in.
#include "tests/qt_print.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

struct Image {
    int width;
    int height;
    int bits; // 0 where the table gives none (JPEG)
    bool operator==(const Image&) const = default;
};

// Stands beside Image in the unnamed namespace so that GoogleTest finds it when a list of images
// differs.
void PrintTo(const Image& i, std::ostream* os)
{
    *os << i.width << " x " << i.height << ", " << i.bits << "-bit";
}

// One line of the table. The path is relative to art/, and an icon lists one image for each entry
// it holds.
struct Row {
    QString path;
    QString format;
    QList<Image> images;
};

// Relative paths make the tests depend on being run from the folder that contains art/. A file
// that cannot be read gives no bytes.
QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QList<Row> readmeRows()
{
    QList<Row> rows;
    // "32 x 32, 4-bit" gives 32, 32 and 4. Without the depth the third capture is empty and
    // converts to 0.
    static const QRegularExpression image(R"(^(\d+) x (\d+)(?:, (\d+)-bit)?$)");
    for (const QString& line : QString::fromUtf8(contentsOf("art/README.md")).split('\n')) {
        // Skips the prose, the heading and the rule of the table: only picture rows begin with a
        // name in backquotes.
        if (!line.startsWith("| `")) continue;
        const QStringList cells = line.split('|');
        // The outer bars add an empty piece at each end, so six cells split into eight pieces and
        // the first cell is number 1.
        if (cells.size() != 8) {
            ADD_FAILURE() << "row with " << cells.size() - 2 << " cells: " << line.toStdString();
            continue;
        }
        Row row{cells[1].trimmed().remove('`'), cells[5].trimmed(), {}};
        for (const QString& part : cells[6].split('+')) {
            const QRegularExpressionMatch m = image.match(part.trimmed());
            EXPECT_TRUE(m.hasMatch()) << row.path.toStdString() << ": " << part.toStdString();
            row.images.append({m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()});
        }
        rows.append(row);
    }
    return rows;
}

// Reads from the highest byte down: 28 00 00 00 gives 40. A position outside the data gives
// 0xffffffff, so a truncated file fails the comparisons instead of being read past its end.
quint32 le(const QByteArray& b, qsizetype at, int bytes)
{
    if (at < 0 || at + bytes > b.size()) return 0xffffffff;
    quint32 v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | quint8(b[at + i]);
    return v;
}

// JPEG stores its numbers with the high byte first, unlike BMP and ICO.
quint32 be16(const QByteArray& b, qsizetype at)
{
    return at + 2 > b.size() ? 0xffffffff : quint32(quint8(b[at])) << 8 | quint8(b[at + 1]);
}

// Rows are padded to whole groups of 4 bytes. Ten pixels of 4 bits are 40 bits, which round up to
// 64, or 8 bytes.
int rowBytes(int width, int bits)
{
    return (width * bits + 31) / 32 * 4;
}

// 4 bits give 16 entries and 8 bits give 256; deeper pictures carry their colours directly and
// have no palette.
int paletteEntries(int bits)
{
    return bits <= 8 ? 1 << bits : 0;
}

// A BITMAPINFOHEADER at `at`, uncompressed and bottom-up; the image it declares, the height being
// the picture's (icons declare twice that, for the mask).
Image infoHeader(const QByteArray& b, qsizetype at, int heightFactor, const std::string& where)
{
    EXPECT_EQ(le(b, at, 4), 40u) << where << ": BITMAPINFOHEADER";
    EXPECT_EQ(le(b, at + 12, 2), 1u) << where << ": planes";
    EXPECT_EQ(le(b, at + 16, 4), 0u) << where << ": compression";
    // Read as signed, because a negative height marks a picture stored from the top down.
    const qint32 height = qint32(le(b, at + 8, 4));
    EXPECT_GT(height, 0) << where << ": bottom-up";
    const int bits = int(le(b, at + 14, 2));
    // Zero is the format's way of saying that the palette is full for this depth.
    const quint32 used = le(b, at + 32, 4);
    EXPECT_TRUE(used == 0 || int(used) == paletteEntries(bits)) << where << ": full palette";
    return {int(le(b, at + 4, 4)), height / heightFactor, bits};
}

QList<Image> bmpImages(const QByteArray& b, const std::string& where)
{
    EXPECT_TRUE(b.startsWith("BM")) << where;
    EXPECT_EQ(le(b, 2, 4), quint32(b.size())) << where << ": file size field";
    const Image image = infoHeader(b, 14, 1, where);
    // File header, info header and 4 bytes for each palette entry: an 8-bit picture has its pixels
    // at 14 + 40 + 1024 = 1078.
    const quint32 pixels = 14 + 40 + 4 * paletteEntries(image.bits);
    EXPECT_EQ(le(b, 10, 4), pixels) << where << ": pixel offset";
    // Equality, not a lower bound: nothing may follow the last row.
    EXPECT_EQ(qsizetype(pixels) + rowBytes(image.width, image.bits) * image.height, b.size())
        << where << ": padded rows";
    return {image};
}

QList<Image> icoImages(const QByteArray& b, const std::string& where)
{
    EXPECT_EQ(le(b, 0, 2), 0u) << where;
    EXPECT_EQ(le(b, 2, 2), 1u) << where << ": icon type";
    QList<Image> images;
    // The limit of 64 keeps a damaged count from causing a very long loop.
    for (quint32 i = 0; i < le(b, 4, 2) && i < 64; ++i) {
        // The directory has a 6-byte head and 16 bytes for each entry, so the second entry starts
        // at 22.
        const qsizetype entry = 6 + 16 * i;
        const std::string at = where + " entry " + std::to_string(i);
        const int bits = int(le(b, entry + 6, 2));
        // The count has one byte: 4-bit images state 16, while 256 does not fit and is written as
        // 0.
        EXPECT_EQ(quint32(quint8(b[entry + 2])), bits < 8 ? 1u << bits : 0u) << at << ": colour count";
        const qsizetype offset = le(b, entry + 12, 4);
        const Image image = infoHeader(b, offset, 2, at);
        EXPECT_EQ(image.bits, bits) << at;
        // A size byte of 0 means 256, for the width as for the height.
        EXPECT_EQ(image.width, le(b, entry, 1) ? int(le(b, entry, 1)) : 256) << at;
        EXPECT_EQ(image.height, le(b, entry + 1, 1) ? int(le(b, entry + 1, 1)) : 256) << at;
        // The mask has 1 bit per pixel, with padded rows of its own. A 32 x 32 image of 4 bits
        // takes 40 + 64 + (16 + 4) * 32 = 744 bytes.
        const quint32 size = 40 + 4 * paletteEntries(bits) +
                             (rowBytes(image.width, bits) + rowBytes(image.width, 1)) * image.height;
        EXPECT_EQ(le(b, entry + 8, 4), size) << at << ": pixels and AND mask";
        EXPECT_LE(offset + qsizetype(size), b.size()) << at;
        images.append(image);
    }
    return images;
}

// Baseline JFIF: the first frame header must be SOF0, in three colour components.
QList<Image> jpegImages(const QByteArray& b, const std::string& where)
{
    EXPECT_EQ(be16(b, 0), 0xffd8u) << where;
    EXPECT_EQ(b.mid(6, 5), QByteArray("JFIF", 5)) << where << ": JFIF marker segment";
    // Starts after the two bytes of the start marker and goes from segment to segment until a
    // frame header turns up.
    for (qsizetype at = 2; at + 4 <= b.size() && quint8(b[at]) == 0xff;) {
        const quint8 marker = quint8(b[at + 1]);
        // C4, C8 and CC lie within the range of the frame markers but do not start a frame.
        if (marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc) {
            EXPECT_EQ(marker, 0xc0) << where << ": baseline frame";
            EXPECT_EQ(quint8(b[at + 9]), 3) << where << ": components";
            // The frame header gives the height before the width. The depth is 0, to match table
            // rows that state none.
            return {{int(be16(b, at + 7)), int(be16(b, at + 5)), 0}};
        }
        // The length counts its own two bytes but not the two of the marker.
        at += 2 + be16(b, at + 2);
    }
    ADD_FAILURE() << where << ": no frame header";
    return {};
}

QSet<QString> qrcFiles()
{
    QSet<QString> files;
    static const QRegularExpression file("<file>([^<]+)</file>");
    for (const auto& m : file.globalMatch(QString::fromUtf8(contentsOf("art/art.qrc"))))
        files.insert(m.captured(1));
    return files;
}

// A QSet has no fixed order, so sets are compared as sorted lists, which also makes a failure
// readable.
QStringList sorted(const QSet<QString>& set)
{
    QStringList list(set.begin(), set.end());
    list.sort();
    return list;
}

TEST(Art, EveryFileHasTheSizeAndFormatItsTableRowStates)
{
    const QList<Row> rows = readmeRows();
    ASSERT_FALSE(rows.isEmpty());
    for (const Row& row : rows) {
        const std::string where = row.path.toStdString();
        const QByteArray bytes = contentsOf("art/" + row.path);
        ASSERT_FALSE(bytes.isEmpty()) << where << " is missing";
        // The table writes JPEG where the files end in .jpg.
        const QString extension = row.path.section('.', -1).toUpper().replace("JPG", "JPEG");
        EXPECT_EQ(extension, row.format) << where;
        const QList<Image> images = row.format == "BMP"   ? bmpImages(bytes, where)
                                    : row.format == "ICO" ? icoImages(bytes, where)
                                                          : jpegImages(bytes, where);
        EXPECT_EQ(images, row.images) << where;
    }
}

TEST(Art, TableResourcesAndFilesListTheSamePictures)
{
    QSet<QString> table;
    for (const Row& row : readmeRows())
        table.insert(row.path);
    // The first four characters, "art/", are cut off so that the paths compare with those of the
    // table.
    QSet<QString> onDisk;
    for (QDirIterator it("art", {"*.bmp", "*.ico", "*.jpg"}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();)
        onDisk.insert(it.next().mid(4));
    EXPECT_EQ(sorted(qrcFiles()), sorted(table));
    EXPECT_EQ(sorted(onDisk), sorted(table));
}

TEST(Art, ProgramCarriesTheFilesAsResources)
{
    for (const QString& path : sorted(qrcFiles())) {
        QFile resource(":/art/" + path);
        ASSERT_TRUE(resource.open(QIODevice::ReadOnly)) << path.toStdString();
        // Compared inside EXPECT_TRUE so that a difference does not print whole pictures.
        EXPECT_TRUE(resource.readAll() == contentsOf("art/" + path)) << path.toStdString() << " differs";
    }
}

} // namespace
