#include "core/mapping/DetectLogLayout.h"

#include "core/mapping/CsvRecord.h"
#include "core/mapping/ReadNumber.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

constexpr int fewest_header_fields = 3;
// Records looked at for a trailing delimiter and decimal commas.
constexpr int sampled_records = 32;

const QChar delimiters[] = {QLatin1Char(','), QLatin1Char('\t'), QLatin1Char(';')};

QStringList fields_of(const QString &line, QChar delimiter)
{
    return split_csv_line(line, true, false, delimiter);
}

// The delimiter that splits the line into the most fields; commas win a tie.
QChar best_delimiter(const QString &line)
{
    QChar best = delimiters[0];
    int most = 0;
    for (const QChar delimiter : delimiters) {
        const int count = fields_of(line, delimiter).size();
        if (count > most) {
            most = count;
            best = delimiter;
        }
    }
    return best;
}

bool is_comment(const QString &line)
{
    return line.trimmed().startsWith(QLatin1Char('#'));
}

bool is_number(const QString &text, QChar decimal_point)
{
    bool ok = false;
    read_number(text, &ok, decimal_point);
    return ok;
}

bool all_numbers(const QStringList &fields)
{
    for (const QString &field : fields) {
        if (!is_number(field, QLatin1Char('.')))
            return false;
    }
    return true;
}

// A row of unit texts: as wide as the header, no number in it, and not empty.
bool is_units_row(const QStringList &fields, int width)
{
    if (fields.size() != width)
        return false;
    bool any_text = false;
    for (const QString &field : fields) {
        if (is_number(field, QLatin1Char('.')) || is_number(field, QLatin1Char(',')))
            return false;
        any_text = any_text || !field.trimmed().isEmpty();
    }
    return any_text;
}

// How much a row looks like units: fields that are a unit loggers write, or hold a unit's marks.
int unit_likeness(const QStringList &fields)
{
    static const QStringList known_units{
        "s",    "sec",  "secs", "ms",   "msec", "us",  "min",   "h",     "rpm",  "kpa",  "psi",  "bar",    "mbar",
        "hpa",  "inhg", "pa",   "c",    "f",    "k",   "deg",   "degc",  "degf", "v",    "mv",   "a",      "ma",
        "ohm",  "hz",   "nm",   "kw",   "hp",   "mph", "kph",   "kmh",   "lambda", "afr", ":1",  "count",  "counts",
        "g",    "mg",   "cc",   "ml",   "pct",  "on/off", "bool", "raw", "cyl",  "gear", "ratio"};
    int score = 0;
    for (const QString &field : fields) {
        const QString text = field.trimmed().toLower();
        if (text.isEmpty())
            continue;
        if (known_units.contains(text) || text.contains(QLatin1Char('%')) || text.contains(QChar(0x00B0))
            || text.contains(QLatin1Char('/')))
            ++score;
    }
    return score;
}

// Up to two rows of text under the header (units, or aliases and units) are not records; the one that looks
// more like units gives them, the lower one on a tie. first_record_line moves past them.
QStringList units_of_text_rows(const QVector<QString> &lines, LogLayout &layout)
{
    constexpr int most_text_rows = 2;
    QStringList units;
    int best = -1;
    for (int row = 0; row < most_text_rows && layout.first_record_line < lines.size(); ++row) {
        const QStringList fields = fields_of(lines[layout.first_record_line], layout.delimiter);
        if (!is_units_row(fields, layout.header.size()))
            break;
        const int likeness = unit_likeness(fields);
        if (likeness >= best) {
            best = likeness;
            units = fields;
        }
        ++layout.first_record_line;
    }
    return units;
}

int index_of_line(const QVector<QString> &lines, const QString &text, int from)
{
    for (int i = from; i < lines.size(); ++i) {
        if (lines[i].trimmed() == text)
            return i;
    }
    return -1;
}

// A section block whose channel list names the columns: a line of channel numbers, the names, the units,
// and the records after the data section's title.
bool read_channel_sections(const QVector<QString> &lines, LogLayout &layout)
{
    const int information = index_of_line(lines, QStringLiteral("[Channel Information]"), 0);
    if (information < 0)
        return false;
    int line = information + 1;
    while (line < lines.size() && lines[line].trimmed().isEmpty())
        ++line;
    if (line < lines.size() && all_numbers(fields_of(lines[line], QLatin1Char(','))))
        ++line;
    if (line >= lines.size())
        return false;
    layout.header_line = line;
    layout.header = fields_of(lines[line], QLatin1Char(','));
    int next = line + 1;
    if (next < lines.size() && !lines[next].trimmed().startsWith(QLatin1Char('['))) {
        const QStringList units = fields_of(lines[next], QLatin1Char(','));
        if (units.size() == layout.header.size()) {
            layout.units = units;
            ++next;
        }
    }
    const int data = index_of_line(lines, QStringLiteral("[Channel Data]"), next);
    layout.first_record_line = data >= 0 ? data + 1 : next;
    return true;
}

// The first line, after any comment lines, that splits into enough fields to be a header; -1 if none does.
int header_after_preamble(const QVector<QString> &lines, int start)
{
    for (int line = start; line < lines.size(); ++line) {
        if (fields_of(lines[line], best_delimiter(lines[line])).size() >= fewest_header_fields)
            return line;
    }
    return -1;
}

// Decimal commas where the sampled records hold numbers written with a comma and none with a point.
QChar decimal_point_of(const QVector<QString> &lines, const LogLayout &layout)
{
    if (layout.delimiter == QLatin1Char(','))
        return QLatin1Char('.');
    bool comma_numbers = false;
    const int end = qMin(int(lines.size()), layout.first_record_line + sampled_records);
    for (int line = layout.first_record_line; line < end; ++line) {
        for (const QString &field : fields_of(lines[line], layout.delimiter)) {
            if (field.contains(QLatin1Char('.')) && is_number(field, QLatin1Char('.')))
                return QLatin1Char('.');
            comma_numbers = comma_numbers || is_number(field, QLatin1Char(','));
        }
    }
    return comma_numbers ? QLatin1Char(',') : QLatin1Char('.');
}

// A channel list's line: "Channel 3: Engine RPM (rpm)", "3 = MAP, kPa, 0.1" or just "RPM;rpm". Its name, and
// its unit where the line gives one in a field of its own.
void read_channel_line(const QString &line, QString &name, QString &unit)
{
    static const QRegularExpression numbering(QStringLiteral("^\\s*(?:#|ch(?:annel)?\\s*)?\\d+\\s*[:=.)-]\\s*"),
                                              QRegularExpression::CaseInsensitiveOption);
    QString text = line;
    text.remove(numbering);
    const QStringList fields = fields_of(text, best_delimiter(text));
    name = fields.value(0).trimmed();
    unit = fields.size() > 1 && !is_number(fields[1], QLatin1Char('.')) ? fields[1].trimmed() : QString();
}

// Records with no header line, after a preamble that lists one channel per line: the list's last lines name
// the columns. The first line of three or more numbers is the first record; it takes as many channel lines
// as it has fields. No line before it may split as widely (that would be a header), and a channel line names
// its channel first and holds at most a unit and a scaling besides.
bool read_channel_list(const QVector<QString> &lines, int start, LogLayout &layout)
{
    int record = start;
    while (record < lines.size()) {
        const QStringList fields = fields_of(lines[record], best_delimiter(lines[record]));
        if (fields.size() >= fewest_header_fields && all_numbers(fields))
            break;
        ++record;
    }
    if (record >= lines.size() || record == start)
        return false;
    const QChar delimiter = best_delimiter(lines[record]);
    const int width = int(fields_of(lines[record], delimiter).size());
    constexpr int widest_channel_line = 3;
    for (int line = start; line < record; ++line) {
        if (fields_of(lines[line], delimiter).size() >= width)
            return false;
    }
    QVector<int> channel_lines;
    for (int line = record - 1; line >= start && channel_lines.size() < width; --line) {
        if (lines[line].trimmed().isEmpty() || is_comment(lines[line]))
            continue;
        QString name;
        QString unit;
        read_channel_line(lines[line], name, unit);
        if (name.isEmpty() || is_number(name, QLatin1Char('.'))
            || fields_of(lines[line], best_delimiter(lines[line])).size() > widest_channel_line)
            return false;
        channel_lines.prepend(line);
    }
    if (channel_lines.size() < width)
        return false;
    layout.header.clear();
    layout.units.clear();
    for (const int line : channel_lines) {
        QString name;
        QString unit;
        read_channel_line(lines[line], name, unit);
        layout.header.append(name);
        layout.units.append(unit);
    }
    if (std::all_of(layout.units.cbegin(), layout.units.cend(), [](const QString &unit) { return unit.isEmpty(); }))
        layout.units.clear();
    layout.delimiter = delimiter;
    layout.header_line = record - 1;
    layout.first_record_line = record;
    return true;
}

bool has_trailing_empty_field(const QVector<QString> &lines, const LogLayout &layout)
{
    const int end = qMin(int(lines.size()), layout.first_record_line + sampled_records);
    for (int line = layout.first_record_line; line < end; ++line) {
        const QStringList fields = fields_of(lines[line], layout.delimiter);
        if (fields.size() == layout.header.size() + 1 && fields.last().trimmed().isEmpty())
            return true;
    }
    return false;
}

} // namespace

LogLayout classic_log_layout(const QVector<QString> &first_lines)
{
    LogLayout layout;
    layout.header = fields_of(first_lines.value(0), QLatin1Char(','));
    if (layout.header.size() < fewest_header_fields) {
        // A title line: the column names are on the next line.
        layout.header_line = 1;
        layout.header = fields_of(first_lines.value(1), QLatin1Char(','));
    }
    return layout;
}

LogLayoutDetection detect_log_layout(const QVector<QString> &first_lines)
{
    LogLayoutDetection detection;
    LogLayout &layout = detection.layout;
    const LogLayout classic = classic_log_layout(first_lines);
    // Whatever the shape, a line that repeats the header (a logger that restarted) is not a record.
    layout.skips_repeated_header = true;
    if (read_channel_sections(first_lines, layout))
        return detection;

    int start = 0;
    while (start < first_lines.size() && is_comment(first_lines[start]))
        ++start;
    if (read_channel_list(first_lines, start, layout)) {
        layout.decimal_point = decimal_point_of(first_lines, layout);
        return detection;
    }
    const int header_line = header_after_preamble(first_lines, start);
    if (header_line < 0) {
        layout = classic;
        layout.skips_repeated_header = true;
        return detection;
    }
    layout.delimiter = best_delimiter(first_lines[header_line]);
    layout.header_line = header_line;
    layout.header = fields_of(first_lines[header_line], layout.delimiter);
    layout.first_record_line = header_line + 1;
    detection.long_export = LongExport::from_header(layout.header);
    if (detection.long_export) {
        layout.decimal_point = decimal_point_of(first_lines, layout);
        return detection;
    }
    layout.units = units_of_text_rows(first_lines, layout);
    layout.decimal_point = decimal_point_of(first_lines, layout);
    layout.accepts_trailing_empty_field = has_trailing_empty_field(first_lines, layout);

    const bool classic_shape = start == 0 && layout.delimiter == QLatin1Char(',')
        && header_line == classic.header_line && layout.units.isEmpty() && !layout.accepts_trailing_empty_field;
    if (classic_shape) {
        layout = classic;
        layout.skips_repeated_header = true;
    }
    return detection;
}
