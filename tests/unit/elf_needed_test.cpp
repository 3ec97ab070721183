/*
 * Builds small ELF images in memory, and opens real programs of the machine, to pin down what
 * elfNeededLibraries answers: the names for a dynamically linked file, an empty list for a valid
 * file that needs nothing, and no value for bytes that are not a whole ELF file. elfImage works
 * out the layout first and then writes it through Writer in the word size and byte order of a
 * Format; neededIn hands the bytes over in a QBuffer. The damage tests cut or overwrite these same
 * images.
 */
#include "platform/system/elf_needed.h"
#include "tests/qt_print.h"

#include <QBuffer>
#include <QFile>
#include <QRandomGenerator>
#include <QtEndian>
#include <elf.h>
#include <gtest/gtest.h>

namespace {

struct Format {
    bool is64;
    bool bigEndian;
};
constexpr Format formats[] = {{false, false}, {false, true}, {true, false}, {true, true}};

// Appends numbers in the image's byte order; "word" is an address or an offset.
class Writer {
public:
    explicit Writer(Format format) : format_(format) {}

    void number(quint64 value, int size)
    {
        uchar bytes[8];
        for (int i = 0; i < size; ++i) {
            // Big endian puts the highest byte first: 0x0102 in two bytes shifts by 8, then by 0,
            // giving 01 02; little endian gives 02 01.
            const int shift = 8 * (format_.bigEndian ? size - 1 - i : i);
            bytes[i] = uchar(value >> shift);
        }
        data.append(reinterpret_cast<const char*>(bytes), size);
    }
    void word(quint64 value) { number(value, format_.is64 ? 8 : 4); }

    QByteArray data;

private:
    Format format_;
};

// A small dynamically linked image: header, a PT_LOAD mapping the whole file, a PT_DYNAMIC, the
// dynamic entries, and the string table last.
QByteArray elfImage(Format format, const QByteArrayList& needed)
{
    const int word = format.is64 ? 8 : 4;
    const int headerSize = format.is64 ? 64 : 52;
    const int phdrSize = format.is64 ? 56 : 32;
    // Addresses differ from file offsets by this much, so a reader that took DT_STRTAB for an
    // offset would miss the table.
    const quint64 base = 0x400000;
    const int dynamicAt = headerSize + 2 * phdrSize;
    // Three entries follow the names: DT_STRTAB, DT_STRSZ and DT_NULL. Each is a tag and a value,
    // one word apiece. For two names in 64 bits that is 5 * 2 * 8 = 80 bytes from offset 176, so
    // the strings start at 256.
    const int dynamicSize = (needed.size() + 3) * 2 * word;
    const int strtabAt = dynamicAt + dynamicSize;
    // Offset 0 holds the empty string, so the first name starts at 1 and, after "libX11.so.6" with
    // its terminator, the second at 13.
    QByteArray strtab(1, '\0');
    QList<int> nameAt;
    for (const QByteArray& name : needed) {
        nameAt.append(strtab.size());
        strtab += name + '\0';
    }
    const int fileSize = strtabAt + strtab.size();

    Writer w(format);
    // The identification takes 16 bytes: four of magic, class, byte order, version and nine of
    // padding.
    w.data = QByteArray(ELFMAG) + char(format.is64 ? ELFCLASS64 : ELFCLASS32) +
             char(format.bigEndian ? ELFDATA2MSB : ELFDATA2LSB) + char(EV_CURRENT) + QByteArray(9, '\0');
    w.number(ET_DYN, 2);
    w.number(EM_NONE, 2);
    w.number(EV_CURRENT, 4);
    w.word(0);          // entry
    w.word(headerSize); // phoff
    w.word(0);          // shoff
    w.number(0, 4);     // flags
    for (int field : {headerSize, phdrSize, 2, 0, 0, 0})
        w.number(field, 2);

    const auto programHeader = [&](quint32 type, quint64 offset, quint64 size) {
        w.number(type, 4);
        // The flags follow the type in a 64-bit program header but come after memsz in a 32-bit
        // one.
        if (format.is64) w.number(PF_R, 4);
        w.word(offset);
        w.word(base + offset); // vaddr
        w.word(base + offset); // paddr
        w.word(size);          // filesz
        w.word(size);          // memsz
        if (!format.is64) w.number(PF_R, 4);
        w.word(8); // align
    };
    programHeader(PT_LOAD, 0, fileSize);
    programHeader(PT_DYNAMIC, dynamicAt, dynamicSize);

    for (int at : nameAt) {
        w.word(DT_NEEDED);
        w.word(at);
    }
    for (quint64 value : {quint64(DT_STRTAB), base + strtabAt, quint64(DT_STRSZ), quint64(strtab.size()),
                          quint64(DT_NULL), quint64(0)})
        w.word(value);
    return w.data + strtab;
}

std::optional<QByteArrayList> neededIn(QByteArray image)
{
    QBuffer buffer(&image);
    buffer.open(QIODevice::ReadOnly);
    return elfNeededLibraries(buffer);
}

const QByteArrayList someLibraries = {"libX11.so.6", "libc.so.6"};

TEST(ElfNeeded, ReadsEveryClassAndByteOrder)
{
    for (const Format& format : formats) {
        SCOPED_TRACE(testing::Message() << "64-bit " << format.is64 << ", big endian " << format.bigEndian);
        EXPECT_EQ(neededIn(elfImage(format, someLibraries)), someLibraries);
        // An image that needs nothing must give a list that is present but empty, which differs
        // from no value.
        EXPECT_EQ(neededIn(elfImage(format, {})), QByteArrayList{});
    }
}

TEST(ElfNeeded, RealProgramsOfThisMachine)
{
    // The test needs this program installed: a missing file fails it rather than skipping it.
    QFile xterm("/usr/bin/xterm");
    ASSERT_TRUE(xterm.open(QIODevice::ReadOnly));
    const std::optional<QByteArrayList> needed = elfNeededLibraries(xterm);
    ASSERT_TRUE(needed);
    EXPECT_TRUE(needed->contains("libX11.so.6")) << needed->join(' ').constData();

    QFile ldconfig("/sbin/ldconfig"); // statically linked
    ASSERT_TRUE(ldconfig.open(QIODevice::ReadOnly));
    EXPECT_EQ(elfNeededLibraries(ldconfig), QByteArrayList{});
}

TEST(ElfNeeded, NotElf)
{
    // The literal "\x7f" "EL" is split because E would be read as another hex digit. The last
    // image is long enough for a header of either class, but its class byte is 3, which is neither
    // 32-bit nor 64-bit.
    for (const QByteArray& image : {QByteArray(), QByteArray("#!/bin/sh\n"),
                                    QByteArray("\x7f"
                                               "EL"),
                                    QByteArray(ELFMAG "\x03\x01") + QByteArray(60, '\0')})
        EXPECT_FALSE(neededIn(image)) << image.toHex().constData();
}

TEST(ElfNeeded, CutImageIsNeverTakenForWhole)
{
    for (const Format& format : formats) {
        const QByteArray image = elfImage(format, someLibraries);
        // The string table ends the image, so even the longest cut, which loses just the
        // terminator of the last name, must be noticed.
        for (qsizetype length = 0; length < image.size(); ++length)
            EXPECT_FALSE(neededIn(image.left(length))) << "cut at " << length;
    }
}

// Damaged files must neither crash nor hang the reader; what it answers does not matter.
TEST(ElfNeeded, SurvivesDamage)
{
    for (const Format& format : formats) {
        const QByteArray image = elfImage(format, someLibraries);
        for (qsizetype at = 0; at < image.size(); ++at) {
            for (char value : {'\x00', '\x01', '\x7f', '\x80', '\xff'}) {
                QByteArray damaged = image;
                damaged[at] = value;
                neededIn(damaged);
            }
        }
    }

    QFile xterm("/usr/bin/xterm");
    ASSERT_TRUE(xterm.open(QIODevice::ReadOnly));
    const QByteArray program = xterm.readAll();
    // The fixed seed repeats the same damage on every run, so a crash can be reproduced. The
    // indexes below need a program of at least 16384 bytes.
    QRandomGenerator random(20261222);
    for (int round = 0; round < 2000; ++round) {
        QByteArray damaged = program;
        // Headers first, then anywhere up to past the dynamic string table.
        for (int hit = 0; hit < 8; ++hit)
            damaged[random.bounded(hit < 4 ? 1024 : 16384)] = char(random.bounded(256));
        neededIn(damaged);
    }
}

} // namespace
