#pragma once

#include <QFile>
#include <QString>

// A memory figure of a running process in MB, from its /proc status line ("VmHWM:", "VmRSS:");
// negative when unreadable.
inline double processMemoryMb(qint64 pid, const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').first().toDouble() / 1024;
    return -1;
}
