/*
 * Converts axes between text and numbers and holds the rules a layout is checked against. Reading
 * is lenient and checking is separate: make_layout accepts whatever the text gives,
 * hold_to_size_limit shortens long axes, and is_valid_layout only reports, leaving the caller to
 * decide what to do with a bad layout.
 */
#include "core/analysis/layouts/TableLayoutRules.h"

#include "core/mapping/CsvRecord.h"

#include <QStringList>

std::optional<qint32> read_breakpoint(const QString &text)
{
    // toInt also returns 0 when it fails, so only this flag tells "0" from a text that is no
    // number.
    bool ok = false;
    const qint32 value = text.toInt(&ok, 10); // blanks around the digits are allowed by toInt itself
    if (!ok)
        return std::nullopt;
    return value;
}

QString axis_to_text(const QVector<qint32> &axis)
{
    QStringList pieces;
    pieces.reserve(axis.size());
    for (const qint32 value : axis)
        pieces.append(QString::number(value));
    return pieces.join(QLatin1Char(','));
}

QVector<qint32> read_axis_text(QStringView text)
{
    CsvRecord pieces;
    split_csv_line(text, false, false, pieces);
    QVector<qint32> axis;
    axis.reserve(pieces.size());
    // Putting 0 in place of a bad piece keeps the later breakpoints at their positions: "10,x,30"
    // reads as 10, 0, 30, which is_valid_layout then refuses because 0 does not rise above 10.
    for (int i = 0; i < pieces.size(); ++i)
        axis.append(read_breakpoint(pieces.field(i).toString()).value_or(0));
    return axis;
}

TableLayout make_layout(const QString &name, QStringView map_axis_text, QStringView rpm_axis_text, bool flipped)
{
    TableLayout layout;
    layout.map_axis = read_axis_text(map_axis_text);
    layout.rpm_axis = read_axis_text(rpm_axis_text);
    layout.name = name;
    layout.flipped = flipped;
    return layout;
}

QString hold_to_size_limit(TableLayout &layout)
{
    const int map_count = layout.map_axis.size();
    const int rpm_count = layout.rpm_axis.size();
    if (map_count <= max_breakpoints_per_axis && rpm_count <= max_breakpoints_per_axis)
        return QString();
    // The counts were taken before the cut, so the message gives the original sizes: axes of 500
    // and 20 end as 300 and 20, yet are reported as 500 and 20. qMin keeps the shorter axis from
    // being padded with zeros.
    layout.map_axis.resize(qMin(map_count, max_breakpoints_per_axis));
    layout.rpm_axis.resize(qMin(rpm_count, max_breakpoints_per_axis));
    return QStringLiteral("Table layout \"") + layout.name + QStringLiteral("\" has ") + QString::number(map_count)
        + QStringLiteral(" MAP and ") + QString::number(rpm_count)
        + QStringLiteral(" RPM breakpoints; only the first ") + QString::number(max_breakpoints_per_axis)
        + QStringLiteral(" of each axis are used.");
}

namespace {

bool is_valid_axis(const QVector<qint32> &axis)
{
    if (axis.isEmpty())
        return true;
    // Checking the first value is enough to keep negatives out, since the strict rise below makes
    // each later value larger.
    if (axis.first() < 0)
        return false;
    for (int i = 1; i < axis.size(); ++i) {
        if (axis[i] <= axis[i - 1])
            return false;
    }
    return true;
}

} // namespace

bool is_valid_layout(const TableLayout &layout)
{
    return is_valid_axis(layout.map_axis) && is_valid_axis(layout.rpm_axis);
}
