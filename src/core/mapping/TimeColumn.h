#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVector>

// How the cells of a time column write the time.
enum class TimeFormat {
    Number,    // a count of the column's unit
    ClockTime, // hh:mm:ss with an optional fraction: seconds since midnight
    DateTime,  // a date and a clock time: seconds since the start of 2000
};

// Where a log keeps the time of its records and in what unit.
struct TimeColumn {
    int column = -1; // -1: the log has no time column
    double seconds_per_unit = 1;
    TimeFormat format = TimeFormat::Number;
    bool unit_named = false; // the header names the unit
    bool inferred = false;   // the unit was read from the first values, the header naming none

    bool exists() const { return column >= 0; }
    // The cell's time in seconds for a clock or date-time column; false where the text is not one.
    bool seconds_of_text(QStringView text, double &seconds) const;
    // The unit for the user where it was inferred ("ms", "s", "clock time", "date and time"); empty otherwise.
    QString inferred_unit() const;
};

// The time column of a header: the first column named "Timestamp", "Offset" or "Time", letter case and blanks
// around ignored, with an optional unit in parentheses ("TIMESTAMP(ms)", "Time (sec)", "Time (msec)"). A name
// without a unit counts seconds. A column whose unit is not one of time is not taken.
TimeColumn find_time_column(const QStringList &header);

// The column with its unit read from the log's first values where the header names none: whole numbers rising
// by tens to hundreds a record count milliseconds, clock times and date-times are read as such; anything else
// stays as read.
TimeColumn infer_time_unit(TimeColumn time, const QStringList &first_values, QChar decimal_point);

// Where no column is named for time, the log's first records tell one, its unit inferred: the first column not
// taken for another parameter whose cells are all clock times or all date-times (a phone logger's "Device
// Time"), cells without a digit ("-") left out; else the log's first column, untaken and with no unit in its
// name, whose numbers never fall and rise at least twice, by at most 5 a record (seconds, as an engine run time
// under a misspelt name) or by whole 10 to 999 (milliseconds). No column where none fits. `taken` is indexed by column.
TimeColumn time_column_from_values(const QStringList &header, const QVector<QStringList> &first_records,
                                   const QVector<bool> &taken, QChar decimal_point);
