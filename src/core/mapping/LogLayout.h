#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// Where a log's header and records are and how its lines split into fields: everything a reader needs besides
// the bytes. The defaults are the classic rule: commas, decimal points, records from the third line on.
struct LogLayout {
    QChar delimiter = QLatin1Char(',');
    // The character numbers are written with: ',' in logs that separate fields with semicolons.
    QChar decimal_point = QLatin1Char('.');
    // Lines counted from 0. Every line before first_record_line is skipped, wherever the header was.
    int header_line = 0;
    int first_record_line = 2;
    QStringList header;
    // One text per column where the log names its units (a units row or line), else empty.
    QStringList units;
    // A record may carry one empty field more than the header at its end (a trailing delimiter): it is dropped.
    bool accepts_trailing_empty_field = false;
    // A line that repeats the header (a logger that restarted) is skipped rather than counted as malformed.
    bool skips_repeated_header = false;
};
