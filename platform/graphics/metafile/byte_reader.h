#pragma once

#include <QByteArrayView>
#include <cstdint>

namespace metafile {

// Fails the whole load with "Metafile is not valid".
[[noreturn]] void failInvalid();

// Little-endian fields of a bounded span. Every read is checked against the span: a file's sizes and
// offsets arrive unchecked, so a read past the end fails the load instead of touching memory.
class ByteReader {
public:
    explicit ByteReader(QByteArrayView data) : data_(data) {}

    qsizetype size() const { return data_.size(); }
    qsizetype position() const { return position_; }
    qsizetype remaining() const { return data_.size() - position_; }
    QByteArrayView data() const { return data_; }

    void seek(qint64 at);
    void skip(qint64 bytes) { seek(position_ + bytes); }

    std::uint8_t u8();
    std::uint16_t u16();
    std::int16_t i16() { return std::int16_t(u16()); }
    std::uint32_t u32();
    std::int32_t i32() { return std::int32_t(u32()); }
    float f32();

    // The next `bytes` bytes, failing when fewer remain.
    QByteArrayView take(qint64 bytes);
    // `bytes` bytes from `at`, without moving.
    QByteArrayView sliceAt(qint64 at, qint64 bytes) const;

private:
    void need(qint64 bytes) const;

    QByteArrayView data_;
    qsizetype position_ = 0;
};

// Fails unless count elements of elementBytes each fit in `available` bytes. Counts come from files,
// so the product is formed only after the division shows it cannot overflow.
void checkFits(qint64 count, qint64 elementBytes, qint64 available);

} // namespace metafile
