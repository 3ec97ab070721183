#include "platform/system/disk_names.h"

#include "platform/text/windows_1252.h"

#include <algorithm>
#include <sys/stat.h>

namespace {

constexpr char16_t kKeptByte = 0xDC00;

// A kept byte is a lone surrogate: the same code unit after a high surrogate is the second half
// of a character beyond U+FFFF.
bool isKeptByte(const QString& name, qsizetype at)
{
    const char16_t c = name[at].unicode();
    return c >= kKeptByte + 0x80 && c <= kKeptByte + 0xFF && (at == 0 || !name[at - 1].isHighSurrogate());
}

bool hasKeptBytes(const QString& name)
{
    for (qsizetype at = 0; at < name.size(); ++at)
        if (isKeptByte(name, at)) return true;
    return false;
}

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence starting at `at`, or 0. Overlong forms, surrogates and
// code points past U+10FFFF are not valid, so no two byte strings decode alike.
qsizetype validSequence(QByteArrayView bytes, qsizetype at)
{
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    qsizetype length = 0;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (at + length > bytes.size() || byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (qsizetype i = at + 2; i < at + length; ++i)
        if (!isContinuation(byte(i))) return 0;
    return length;
}

} // namespace

QString nameFromDisk(QByteArrayView bytes)
{
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return QString::fromLatin1(bytes);
    // Qt's decoder takes only valid UTF-8 as text, so a name it decodes whole is the same text; but
    // it drops a leading byte order mark.
    if (!bytes.startsWith("\xef\xbb\xbf")) {
        QString text = QString::fromUtf8(bytes);
        if (!text.contains(QChar::ReplacementCharacter)) return text;
    }
    QString name;
    name.reserve(bytes.size());
    for (qsizetype at = 0; at < bytes.size();) {
        const unsigned char byte = static_cast<unsigned char>(bytes[at]);
        if (byte < 0x80) {
            name += QChar(byte);
            ++at;
        } else if (const qsizetype length = validSequence(bytes, at)) {
            char32_t point = byte & (0xFF >> (length + 1));
            for (qsizetype i = at + 1; i < at + length; ++i)
                point = point << 6 | (static_cast<unsigned char>(bytes[i]) & 0x3F);
            name += QChar::fromUcs4(point);
            at += length;
        } else {
            name += QChar(char16_t(kKeptByte + byte));
            ++at;
        }
    }
    return name;
}

QByteArray nameOnDisk(const QString& name)
{
    if (!hasKeptBytes(name)) return name.toUtf8();
    QByteArray bytes;
    qsizetype from = 0;
    for (qsizetype at = 0; at < name.size(); ++at) {
        if (!isKeptByte(name, at)) continue;
        bytes += name.sliced(from, at - from).toUtf8();
        bytes += char(name[at].unicode() - kKeptByte);
        from = at + 1;
    }
    return bytes + name.sliced(from).toUtf8();
}

QString shownName(const QString& name)
{
    if (!hasKeptBytes(name)) return name;
    QString shown = name;
    for (qsizetype at = 0; at < name.size(); ++at)
        if (isKeptByte(name, at))
            shown[at] = fromWindows1252(QByteArray(1, char(name[at].unicode() - kKeptByte)))[0];
    return shown;
}

bool isFolderOnDisk(const QString& path)
{
    struct stat status {};
    return stat(nameOnDisk(path).constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool isFileOnDisk(const QString& path)
{
    struct stat status {};
    return stat(nameOnDisk(path).constData(), &status) == 0 && S_ISREG(status.st_mode);
}
