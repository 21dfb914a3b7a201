#include "core/mapping/LongExport.h"

#include "core/mapping/CsvRecord.h"
#include "core/mapping/ReadNumber.h"

#include <QHash>

namespace {

// Time, item, value, unit and perhaps a status.
constexpr int widest_long_export = 5;

int index_of_any(const QStringList &header, std::initializer_list<const char *> names)
{
    for (int column = 0; column < header.size(); ++column) {
        const QString name = header[column].trimmed().toLower();
        for (const char *wanted : names) {
            if (name == QLatin1String(wanted))
                return column;
        }
    }
    return -1;
}

// A field as a comma-separated record holds it: quoted where it holds a comma, a quote or a line end.
QString csv_field(const QString &text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// A number written with a decimal comma is rewritten with a point; any other text stays as it is.
QString with_decimal_point(const QString &text, QChar decimal_point)
{
    if (decimal_point == QLatin1Char('.'))
        return text.trimmed();
    bool ok = false;
    read_number(text, &ok, decimal_point);
    if (!ok)
        return text.trimmed();
    QString written = text.trimmed();
    written.replace(decimal_point, QLatin1Char('.'));
    return written;
}

struct Tick {
    QString time;
    QVector<QString> values; // one per item, in the order the items first appear
};

} // namespace

std::optional<LongExport> LongExport::from_header(const QStringList &header)
{
    if (header.size() > widest_long_export)
        return std::nullopt;
    LongExport shape;
    shape.value = index_of_any(header, {"value"});
    shape.item = index_of_any(header, {"item", "item name", "name", "parameter", "pid", "sensor", "channel"});
    if (shape.value < 0 || shape.item < 0)
        return std::nullopt;
    shape.unit = index_of_any(header, {"unit", "units"});
    shape.time = index_of_any(header, {"time", "timestamp", "time stamp", "seconds", "device time", "date time"});
    // Otherwise the time is the column that is none of the others, where there is one.
    for (int column = 0; shape.time < 0 && column < header.size(); ++column) {
        if (column != shape.item && column != shape.value && column != shape.unit)
            shape.time = column;
    }
    return shape;
}

QByteArray LongExport::wide_log(const QVector<QString> &lines, const LogLayout &layout) const
{
    QStringList names;
    QStringList units;
    QHash<QString, int> column_of_name;
    QVector<Tick> ticks;
    QVector<bool> read_this_tick;
    const QString header_line = lines.value(layout.header_line);
    for (int line = layout.header_line + 1; line < lines.size(); ++line) {
        if (lines[line] == header_line)
            continue; // the app started a new export into the same file
        const QStringList fields = split_csv_line(lines[line], true, false, layout.delimiter);
        const QString name = fields.value(item).trimmed();
        if (fields.size() <= std::max({time, item, value, unit}) || name.isEmpty())
            continue;
        int column = column_of_name.value(name, -1);
        if (column < 0) {
            column = int(names.size());
            column_of_name.insert(name, column);
            names.append(name);
            units.append(unit >= 0 ? fields[unit].trimmed() : QString());
            read_this_tick.append(false);
            for (Tick &tick : ticks)
                tick.values.append(QString());
        }
        if (ticks.isEmpty() || read_this_tick[column]) {
            Tick next;
            next.time = time >= 0 ? with_decimal_point(fields[time], layout.decimal_point) : QString();
            next.values = ticks.isEmpty() ? QVector<QString>(names.size()) : ticks.last().values;
            ticks.append(next);
            read_this_tick.fill(false);
        }
        ticks.last().values[column] = with_decimal_point(fields[value], layout.decimal_point);
        read_this_tick[column] = true;
    }

    // The title line keeps the header on the second line and the records from the third, as every reader
    // of ordinary logs expects.
    QString text = QStringLiteral("Long export turned into one column per item\n");
    QStringList header;
    if (time >= 0)
        header.append(csv_field(layout.header.value(time).trimmed()));
    for (int column = 0; column < names.size(); ++column) {
        const QString named = units[column].isEmpty() ? names[column]
                                                      : names[column] + QStringLiteral(" (") + units[column] + QLatin1Char(')');
        header.append(csv_field(named));
    }
    text += header.join(QLatin1Char(',')) + QLatin1Char('\n');
    for (const Tick &tick : ticks) {
        QStringList record;
        if (time >= 0)
            record.append(csv_field(tick.time));
        for (const QString &reading : tick.values)
            record.append(csv_field(reading));
        text += record.join(QLatin1Char(',')) + QLatin1Char('\n');
    }
    return text.toUtf8();
}
