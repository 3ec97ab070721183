/*
 * Turns a file's bytes into lines and lines back into bytes, without touching the disk. Decoding
 * checks the byte size, cuts at the first NUL, counts the lines on the raw bytes, and only then
 * picks an encoding and splits. Encoding goes the other way and reports which encoding it really
 * used.
 */
#include "platform/text/text_lines.h"

#include "platform/app/failure.h"
#include "platform/text/windows_1252.h"

#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace {

[[noreturn]] void tooLarge()
{
    throw Failure(u"Text exceeds memo capacity"_s);
}

// The part of a file that is text: up to its first NUL byte.
QByteArrayView textPart(const QByteArray& file)
{
    // The view borrows the array's bytes, so the array must outlive it.
    const qsizetype nul = file.indexOf('\0');
    return QByteArrayView(file).first(nul < 0 ? file.size() : nul);
}

// Counted on the bytes, before anything is allocated for the lines.
qsizetype lineCount(QByteArrayView text)
{
    // Has to agree with splitLines: CR LF counts at its LF only, so "a\r\nb\r" gives 3 here and
    // the lines "a", "b" and "" there.
    if (text.isEmpty()) return 0;
    qsizetype count = 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) ++count;
    }
    return count;
}

QStringList splitLines(const QString& text)
{
    QStringList lines;
    if (text.isEmpty()) return lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n') continue;
        lines += text.sliced(start, i - start);
        // Steps over the LF of a pair, which would otherwise end a second, empty line.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    lines += text.sliced(start);
    return lines;
}

// QString::fromUtf8 would drop a byte-order mark, which is content here.
QString fromUtf8(QByteArrayView text)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder(text);
}

} // namespace

TextLines decodeTextLines(const QByteArray& file)
{
    if (file.size() > kMaxTextFileBytes) tooLarge();
    const QByteArrayView text = textPart(file);
    if (lineCount(text) > kMaxTextLines) tooLarge();
    // Plain ASCII passes this test, so a file without high bytes is reported as Utf8.
    if (text.isValidUtf8()) return {splitLines(fromUtf8(text)), TextEncoding::Utf8};
    return {splitLines(fromWindows1252(text)), TextEncoding::Windows1252};
}

EncodedText encodeTextLines(const QStringList& lines, TextEncoding wanted)
{
    return encodeText(lines.join(u"\r\n"_s), wanted);
}

EncodedText encodeText(const QString& text, TextEncoding wanted)
{
    if (wanted == TextEncoding::Windows1252) {
        if (std::optional<QByteArray> bytes = toWindows1252(text)) return {*bytes, TextEncoding::Windows1252};
    }
    return {text.toUtf8(), TextEncoding::Utf8};
}
