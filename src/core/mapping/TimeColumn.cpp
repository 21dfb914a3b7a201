#include "core/mapping/TimeColumn.h"

#include <QRegularExpression>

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

} // namespace

TimeColumn find_time_column(const QStringList &header)
{
    static const QRegularExpression name(QStringLiteral("^(?:timestamp|offset|time)\\s*(?:\\(\\s*(\\w*)\\s*\\))?$"),
                                         QRegularExpression::CaseInsensitiveOption);
    for (int column = 0; column < header.size(); ++column) {
        const QRegularExpressionMatch match = name.match(header.at(column).trimmed());
        if (!match.hasMatch())
            continue;
        const double seconds = seconds_per(match.captured(1).toLower());
        if (seconds > 0)
            return TimeColumn{column, seconds};
    }
    return TimeColumn();
}
