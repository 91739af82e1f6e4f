#pragma once

#include <QFile>
#include <QString>

// The most memory the benchmark's process has held so far (its peak resident set, VmHWM of
// /proc/self/status), in megabytes; -1 where the system does not tell it.
namespace bench {

inline double PeakMemoryMb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

}  // namespace bench
