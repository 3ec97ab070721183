/*
 * Converts between Windows-1252 bytes and UTF-16 one unit at a time, with one table for both
 * directions: indexed by byte when reading, searched by character when writing. No character
 * stands in it twice and the other bytes map to their own number, so the way back is unambiguous.
 */
#include "platform/text/windows_1252.h"

#include <algorithm>
#include <array>

namespace {

// The characters of bytes 0x80 to 0x9F; the rest of the code page is Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {
    u'\u20AC', u'\u0081', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
    u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u008D', u'\u017D', u'\u008F',
    u'\u0090', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
    u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u009D', u'\u017E', u'\u0178',
};

char16_t characterOf(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : char16_t(byte);
}

std::optional<char> byteOf(char16_t character)
{
    // U+201C is found at index 19, which gives byte 0x93.
    const auto found = std::find(kHighControls.begin(), kHighControls.end(), character);
    if (found != kHighControls.end()) return char(0x80 + (found - kHighControls.begin()));
    // U+0080 is refused here, since byte 0x80 already stands for U+20AC.
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF)) return char(character);
    return std::nullopt;
}

} // namespace

QString fromWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    std::transform(bytes.begin(), bytes.end(), text.begin(),
                   [](char byte) { return QChar(characterOf(static_cast<unsigned char>(byte))); });
    return text;
}

std::optional<QByteArray> toWindows1252(const QString& text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A character beyond U+FFFF is two surrogates, neither of which has a byte, so it fails
        // too.
        const std::optional<char> byte = byteOf(text[i].unicode());
        if (!byte) return std::nullopt;
        bytes[i] = *byte;
    }
    return bytes;
}
