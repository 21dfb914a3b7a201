/*
 * Takes CPU time from getrusage and the peak resident set from Linux's /proc; a peak belongs to
 * one stretch of work when reset_peak_memory() runs just before it.
 */
#include "ProcessMeasures.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <malloc.h>
#include <sys/resource.h>

double cpu_seconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec
        + usage.ru_stime.tv_usec / 1e6;
}

void reset_peak_memory()
{
    malloc_trim(0); // what earlier runs freed would otherwise stay resident and count again
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    // If this cannot be opened, the old peak stands.
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

double peak_memory_mib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // `VmHWM:  20480 kB` loses its six-character label and its unit and gives 20.
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024; // in kB
    }
    return 0;
}
