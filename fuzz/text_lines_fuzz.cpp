// The text-lines reader on any bytes, and the promise that writing back what it read and reading
// that again gives the same lines in the same encoding.
#include "platform/app/failure.h"
#include "platform/text/text_lines.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray file = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    TextLines text;
    try {
        text = decodeTextLines(file);
    } catch (const Failure&) {
        return 0;
    }
    const EncodedText written = encodeTextLines(text.lines, text.encoding);
    const TextLines reread = decodeTextLines(written.bytes);
    if (written.encoding != text.encoding || reread.encoding != text.encoding || reread.lines != text.lines)
        std::abort();
    return 0;
}
