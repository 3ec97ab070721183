/*
 * Turns the text bytes of a metafile into QString, from single bytes or UTF-16 units. The field
 * readers find the end of the text first, then decode and trim it, so white space at either end is
 * lost.
 */
#include "platform/graphics/metafile/text_codec.h"

#include "platform/graphics/metafile/byte_reader.h"

namespace metafile {

namespace {

// 0x80..0x9F of the Western code page; 0 where it defines no character.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

} // namespace

QString decodeAnsi(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        const char16_t mapped = byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : char16_t(byte);
        // Bytes without a character keep their own value: 0x80 becomes U+20AC, but 0x81 stays
        // U+0081.
        text.append(QChar(mapped ? mapped : char16_t(byte)));
    }
    return text;
}

QString decodeUtf16(QByteArrayView bytes, qsizetype units)
{
    QString text;
    text.reserve(units);
    // Ends early when the bytes run out, dropping an odd last one. The quint8 casts keep bytes
    // from 0x80 up from being sign-extended.
    for (qsizetype i = 0; i < units && 2 * i + 1 < bytes.size(); ++i)
        text.append(QChar(char16_t(quint8(bytes[2 * i]) | quint8(bytes[2 * i + 1]) << 8)));
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            failInvalid();
    }
    return text;
}

QString ansiField(QByteArrayView bytes)
{
    const qsizetype nul = bytes.indexOf('\0');
    return decodeAnsi(nul < 0 ? bytes : bytes.first(nul)).trimmed();
}

QString utf16Field(QByteArrayView bytes)
{
    qsizetype units = 0;
    // Only a zero pair at an even offset ends the text; without one the whole field is read.
    while (2 * units + 1 < bytes.size() && (bytes[2 * units] != 0 || bytes[2 * units + 1] != 0))
        ++units;
    return decodeUtf16(bytes, units).trimmed();
}

} // namespace metafile
