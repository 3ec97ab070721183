/*
 * Decodes little-endian fields from a bounded span, moving one position forward as it goes. The
 * field reads and take go through need before they touch the data, and a failed check throws
 * Failure. The position stays between zero and the span's size, so the bounds checks can subtract
 * without overflow.
 */
#include "platform/graphics/metafile/byte_reader.h"

#include "platform/app/failure.h"

#include <cstring>

namespace metafile {

void failInvalid()
{
    throw Failure(QStringLiteral("Metafile is not valid"));
}

void ByteReader::need(qint64 bytes) const
{
    // Compares with what is left instead of adding to the position, which a huge count could
    // overflow.
    if (bytes < 0 || bytes > data_.size() - position_) failInvalid();
}

void ByteReader::seek(qint64 at)
{
    if (at < 0 || at > data_.size()) failInvalid();
    position_ = qsizetype(at);
}

std::uint8_t ByteReader::u8()
{
    need(1);
    return std::uint8_t(data_[position_++]);
}

std::uint16_t ByteReader::u16()
{
    need(2);
    const auto* p = reinterpret_cast<const std::uint8_t*>(data_.data()) + position_;
    position_ += 2;
    return std::uint16_t(p[0] | p[1] << 8);
}

std::uint32_t ByteReader::u32()
{
    need(4);
    const auto* p = reinterpret_cast<const std::uint8_t*>(data_.data()) + position_;
    position_ += 4;
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

float ByteReader::f32()
{
    const std::uint32_t bits = u32();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

QByteArrayView ByteReader::take(qint64 bytes)
{
    need(bytes);
    const QByteArrayView part = data_.sliced(position_, bytes);
    position_ += bytes;
    return part;
}

QByteArrayView ByteReader::sliceAt(qint64 at, qint64 bytes) const
{
    if (at < 0 || bytes < 0 || at > data_.size() || bytes > data_.size() - at) failInvalid();
    return data_.sliced(at, bytes);
}

void checkFits(qint64 count, qint64 elementBytes, qint64 available)
{
    // With 10 bytes available and 4-byte elements, 10 / 4 gives 2, so a count of 3 fails. An
    // element size of zero skips the division.
    if (count < 0 || available < 0 || (elementBytes > 0 && count > available / elementBytes)) failInvalid();
}

} // namespace metafile
