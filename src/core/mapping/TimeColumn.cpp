#include "core/mapping/TimeColumn.h"

#include "core/mapping/ColumnName.h"
#include "core/mapping/ReadNumber.h"

#include <QDate>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Seconds per unit of a unit text, 0 when it is not a unit of time.
double seconds_per(const QString &unit)
{
    static const QStringList seconds{"", "s", "sec", "secs", "second", "seconds"};
    static const QStringList milliseconds{"ms", "msec", "msecs", "millisecond", "milliseconds"};
    if (seconds.contains(unit))
        return 1;
    if (milliseconds.contains(unit))
        return 0.001;
    return 0;
}

const QString clock_pattern = QStringLiteral("(\\d{1,2}):(\\d{2}):(\\d{2}(?:\\.\\d+)?)(?:\\s*([AaPp][Mm]))?");

// Seconds since midnight of the clock groups starting at `first`; -1 where they name no time of day.
double clock_seconds(const QRegularExpressionMatch &match, int first)
{
    int hours = match.captured(first).toInt();
    const int minutes = match.captured(first + 1).toInt();
    const double seconds = match.captured(first + 2).toDouble();
    const QString half = match.captured(first + 3).toUpper();
    if (!half.isEmpty()) {
        if (hours < 1 || hours > 12)
            return -1;
        hours = hours % 12 + (half == QLatin1String("PM") ? 12 : 0);
    }
    if (hours > 23 || minutes > 59 || seconds >= 60)
        return -1;
    return hours * 3600.0 + minutes * 60.0 + seconds;
}

bool read_clock_time(QStringView text, double &seconds)
{
    static const QRegularExpression clock(QStringLiteral("^") + clock_pattern + QStringLiteral("$"));
    const QRegularExpressionMatch match = clock.match(text.trimmed().toString());
    seconds = match.hasMatch() ? clock_seconds(match, 1) : -1;
    return seconds >= 0;
}

// The month of an English month name's first three letters, 0 where it names none.
int month_of_name(const QString &name)
{
    static const QStringList months{"jan", "feb", "mar", "apr", "may", "jun",
                                    "jul", "aug", "sep", "oct", "nov", "dec"};
    return int(months.indexOf(name.left(3).toLower())) + 1;
}

// "2023-05-05 16:17:36.182", "05/05/2023 04:17:36.1827 PM" (month first) or "23-Feb-2022 06:34:27.403".
bool read_date_time(QStringView text, double &seconds)
{
    static const QRegularExpression date_time(
        QStringLiteral("^(?:(\\d{4})-(\\d{1,2})-(\\d{1,2})|(\\d{1,2})/(\\d{1,2})/(\\d{4})|(\\d{1,2})-([A-Za-z]{3,9})-(\\d{4}))[ T]+")
        + clock_pattern + QStringLiteral("$"));
    const QRegularExpressionMatch match = date_time.match(text.trimmed().toString());
    if (!match.hasMatch())
        return false;
    QDate date;
    if (!match.captured(1).isEmpty())
        date = QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    else if (!match.captured(4).isEmpty())
        date = QDate(match.captured(6).toInt(), match.captured(4).toInt(), match.captured(5).toInt());
    else
        date = QDate(match.captured(9).toInt(), month_of_name(match.captured(8)), match.captured(7).toInt());
    const double clock = clock_seconds(match, 10);
    if (!date.isValid() || clock < 0)
        return false;
    // Counted from a recent day, so that a double keeps the fractions of a millisecond.
    static const qint64 first_day = QDate(2000, 1, 1).toJulianDay();
    seconds = double(date.toJulianDay() - first_day) * 86400 + clock;
    return true;
}

bool all_read(const QStringList &values, bool (*read)(QStringView, double &))
{
    double seconds = 0;
    for (const QString &value : values) {
        if (!read(value, seconds))
            return false;
    }
    return !values.isEmpty();
}

// The column's cells that hold a digit: loggers write "-" or nothing where they have no reading.
QStringList cells_with_digits(const QVector<QStringList> &records, int column)
{
    QStringList cells;
    for (const QStringList &record : records) {
        const QString cell = record.value(column).trimmed();
        if (std::any_of(cell.cbegin(), cell.cend(), [](QChar c) { return c.isDigit(); }))
            cells.append(cell);
    }
    return cells;
}

// The seconds per unit of numbers that never fall and rise at least `fewest_rises` times: whole rises of 10 to
// 999 count milliseconds, rises of at most 5 seconds; 0 for anything else. A number written twice is no rise: a
// fast logger stamps two records with one millisecond now and then.
double counting_unit(const QStringList &cells, QChar decimal_point, int fewest_rises)
{
    constexpr double most_seconds_between_records = 5;
    bool milliseconds = true;
    bool seconds = true;
    int rises = 0;
    for (int i = 0; i < cells.size(); ++i) {
        bool ok = false;
        const double value = read_number(cells.at(i), &ok, decimal_point);
        if (!ok || value < 0)
            return 0;
        if (i == 0)
            continue;
        const double rise = value - read_number(cells.at(i - 1), &ok, decimal_point);
        if (rise < 0)
            return 0;
        if (rise == 0)
            continue;
        ++rises;
        milliseconds = milliseconds && rise == std::floor(rise) && rise >= 10 && rise < 1000;
        seconds = seconds && rise <= most_seconds_between_records;
    }
    if (rises < fewest_rises)
        return 0;
    return milliseconds ? 0.001 : seconds ? 1 : 0;
}

} // namespace

bool TimeColumn::seconds_of_text(QStringView text, double &seconds) const
{
    if (format == TimeFormat::ClockTime)
        return read_clock_time(text, seconds);
    if (format == TimeFormat::DateTime)
        return read_date_time(text, seconds);
    return false;
}

QString TimeColumn::inferred_unit() const
{
    if (!inferred)
        return QString();
    if (format == TimeFormat::ClockTime)
        return QStringLiteral("clock time");
    if (format == TimeFormat::DateTime)
        return QStringLiteral("date and time");
    return seconds_per_unit < 1 ? QStringLiteral("ms") : QStringLiteral("s");
}

TimeColumn find_time_column(const QStringList &header)
{
    static const QRegularExpression name(QStringLiteral("^(?:timestamp|offset|time)\\s*(?:\\(\\s*(\\w*)\\s*\\))?$"),
                                         QRegularExpression::CaseInsensitiveOption);
    for (int column = 0; column < header.size(); ++column) {
        const QRegularExpressionMatch match = name.match(header.at(column).trimmed());
        if (!match.hasMatch())
            continue;
        const QString unit = match.captured(1).toLower();
        const double seconds = seconds_per(unit);
        if (seconds > 0) {
            TimeColumn time{column, seconds};
            time.unit_named = !unit.isEmpty();
            return time;
        }
    }
    return TimeColumn();
}

TimeColumn infer_time_unit(TimeColumn time, const QStringList &first_values, QChar decimal_point)
{
    if (!time.exists() || time.unit_named)
        return time;
    // A column named for time needs one rise to tell milliseconds.
    if (counting_unit(first_values, decimal_point, 1) == 0.001) {
        time.seconds_per_unit = 0.001;
        time.inferred = true;
    } else if (all_read(first_values, read_clock_time)) {
        time.format = TimeFormat::ClockTime;
        time.inferred = true;
    } else if (all_read(first_values, read_date_time)) {
        time.format = TimeFormat::DateTime;
        time.inferred = true;
    }
    return time;
}

TimeColumn time_column_from_values(const QStringList &header, const QVector<QStringList> &first_records,
                                   const QVector<bool> &taken, QChar decimal_point)
{
    constexpr int fewest_times = 2;
    TimeColumn time;
    time.inferred = true;
    for (int column = 0; column < header.size(); ++column) {
        if (taken.value(column))
            continue;
        const QStringList cells = cells_with_digits(first_records, column);
        if (cells.size() < fewest_times)
            continue;
        for (const auto &[format, read] : {std::make_pair(TimeFormat::ClockTime, &read_clock_time),
                                           std::make_pair(TimeFormat::DateTime, &read_date_time)}) {
            if (all_read(cells, read)) {
                time.column = column;
                time.format = format;
                return time;
            }
        }
    }
    if (header.isEmpty() || taken.value(0) || !ColumnName::read(header.first()).unit.isEmpty())
        return TimeColumn();
    // A column is taken for time on the strength of its values alone: two rises at least.
    time.seconds_per_unit = counting_unit(cells_with_digits(first_records, 0), decimal_point, 2);
    if (time.seconds_per_unit <= 0)
        return TimeColumn();
    time.column = 0;
    return time;
}
