// A decoder (ORVIK_DECODER, declared in ORVIK_DECODER_HEADER) given each input as a whole file.
// Failure is how it refuses damage; anything else escaping it is a fault and crashes the run.
#include "platform/app/failure.h"
#include ORVIK_DECODER_HEADER

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Raw data without a copy: a read past the input's end reaches the sanitizer.
    const QByteArray file = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        ORVIK_DECODER(file);
    } catch (const Failure&) {
    }
    return 0;
}
