#pragma once

#include "core/mapping/TrimFormat.h"

#include <QString>

#include <QtGlobal>

// How a generated log is written; the drive itself depends on the seed alone.
struct GeneratedLogOptions {
    qint64 records = 100000;
    quint32 seed = 1;
    bool title_line = false;                // a one-field line above the header, as some loggers write
    TrimFormat trim_format = TrimFormat::Raw; // how the BLM and INT columns are written
};

// Writes a datalog shaped like a real drive: a header of twelve columns that the dictionary recognises, then
// records of a car warming up, idling, cruising and accelerating, with trims wandering around no correction
// and a knock counter that now and then rises or resets. The same options always give the same file, and the
// trim format changes only how the trims are written, never the drive.
// Returns the size of the file in bytes, or -1 when it cannot be written.
qint64 write_generated_log(const QString &path, const GeneratedLogOptions &options);

// Raw trims, no title line.
qint64 write_generated_log(const QString &path, qint64 records, quint32 seed);
