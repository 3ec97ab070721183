#pragma once

#include <QByteArrayView>

// Fields of files, least significant byte first. The caller has checked that they lie inside data.
inline quint16 readLe16(QByteArrayView data, qint64 at)
{
    return quint16(quint8(data[at]) | quint8(data[at + 1]) << 8);
}

inline quint32 readLe32(QByteArrayView data, qint64 at)
{
    return quint32(readLe16(data, at)) | quint32(readLe16(data, at + 2)) << 16;
}

// The part of data from `from` to `to`, cut to what data holds.
inline QByteArrayView clampedSpan(QByteArrayView data, qint64 from, qint64 to)
{
    const qint64 start = qBound<qint64>(0, from, data.size());
    const qint64 end = qBound<qint64>(start, to, data.size());
    return data.sliced(start, end - start);
}
