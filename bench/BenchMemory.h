#pragma once

// What the memory benchmarks read of the process: resident memory and its
// peak, in megabytes.

#include <QByteArray>
#include <QFile>

#include <sys/resource.h>

#include <cstring>

// The process's resident and peak resident memory in megabytes.
inline double statusMegabytes(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0.0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(static_cast<qsizetype>(std::strlen(field))).trimmed().split(' ').front().toDouble() / 1024.0;
    }
    return 0.0;
}

// Page faults served without reading a file so far: mostly pages of fresh
// allocations touched for the first time.
inline long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Starts the peak resident count afresh from what is resident now.
inline void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}
