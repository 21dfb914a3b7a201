#pragma once

#include <QStringList>

// Where a log keeps the time of its records and in what unit.
struct TimeColumn {
    int column = -1; // -1: the log has no time column
    double seconds_per_unit = 1;

    bool exists() const { return column >= 0; }
};

// The time column of a header: the first column named "Timestamp", "Offset" or "Time", letter case and blanks
// around ignored, with an optional unit in parentheses ("TIMESTAMP(ms)", "Time (sec)", "Time (msec)"). A name
// without a unit counts seconds. A column whose unit is not one of time is not taken.
TimeColumn find_time_column(const QStringList &header);
