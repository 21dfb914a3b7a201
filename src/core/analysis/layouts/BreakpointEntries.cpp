/*
 * Turns the texts of one breakpoint list into integers, stopping at the first problem and handing
 * back the values read so far with the message to show.
 */
#include "core/analysis/layouts/BreakpointEntries.h"

#include "core/analysis/layouts/TableLayoutRules.h"

namespace {

BreakpointEntries failed(QVector<qint32> values, const char *problem)
{
    return BreakpointEntries{false, std::move(values), QString::fromLatin1(problem)};
}

} // namespace

BreakpointEntries read_breakpoint_entries(const QStringList &texts)
{
    QVector<qint32> values;
    values.reserve(texts.size());
    for (const QString &text : texts) {
        const std::optional<qint32> value = read_breakpoint(text);
        if (!value)
            return failed(std::move(values), "Non-numerical value entered");
        values.append(*value);
    }
    if (values.size() < 2)
        return failed(std::move(values), "Not enough values");
    // Order is checked only after every text has been read, so this failure returns the whole
    // list, the offending value included. Starting from -1 refuses a first value of -2, and 10,
    // 10, 20 passes while 10, 5 does not.
    qint32 previous = -1;
    for (const qint32 value : values) {
        if (value < previous)
            return failed(std::move(values), "Out-of-order value entered");
        previous = value;
    }
    return BreakpointEntries{true, std::move(values), QString()};
}
