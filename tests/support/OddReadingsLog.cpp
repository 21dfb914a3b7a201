/*
 * Builds a fixed CSV log, the same on every call.
 */
#include "support/OddReadingsLog.h"

QByteArray odd_readings_log()
{
    QByteArray log = "RPM,MAP,BLM,KNOCK\n";
    for (int i = 0; i < 40; ++i) {
        // For i = 5 the pair reads 925,40,125,1 and 1925,90,135,1; the knock count rises every
        // third round.
        log += QByteArray::number(900 + 25 * (i % 4)) + ",40," + QByteArray::number(120 + i % 9) + ','
            + QByteArray::number(i / 3) + '\n';
        log += QByteArray::number(1900 + 25 * (i % 4)) + ",90," + QByteArray::number(130 + i % 7) + ','
            + QByteArray::number(i / 3) + '\n';
    }
    log += "1950,1e39,128,100\n1950,90,1e39,101\n1950,90,128,102\n";
    return log;
}
