#include "platform/graphics/metafile/emf_records.h"

namespace metafile {

namespace {

constexpr quint32 kComment = 70;
constexpr quint32 kEmfPlusTag = 0x2B464D45; // "EMF+"
constexpr quint16 kFirstPlusType = 0x4001;
constexpr quint16 kLastPlusType = 0x403A;
constexpr quint16 kPlusObject = 0x4008;
constexpr int kLastPlusObjectType = 9;
constexpr qint64 kPlusHeaderBytes = 12;

// EMF+ records ride in comments and are not drawn: the ordinary records beside them draw the same
// picture. Their framing is still checked, as damage there is damage to the file.
void checkEmfPlus(ByteReader& r)
{
    while (r.remaining() > 0) {
        const quint16 type = r.u16();
        const quint16 flags = r.u16();
        const qint64 size = r.u32();
        const qint64 dataSize = r.u32();
        if (type < kFirstPlusType || type > kLastPlusType || size < kPlusHeaderBytes ||
            size - kPlusHeaderBytes > r.remaining() || dataSize > size - kPlusHeaderBytes)
            failInvalid();
        const int objectType = flags >> 8 & 0x7F;
        if (type == kPlusObject && (objectType == 0 || objectType > kLastPlusObjectType)) failInvalid();
        r.skip(size - kPlusHeaderBytes);
    }
}

} // namespace

bool readEmfCommentRecord(EmfParse&, quint32 type, ByteReader& r)
{
    if (type != kComment) return false;
    const qint64 bytes = r.u32();
    ByteReader data(r.take(bytes));
    if (data.size() >= 4 && data.u32() == kEmfPlusTag) checkEmfPlus(data);
    return true;
}

} // namespace metafile
