#include "core/mapping/DetectLogLayout.h"

#include "core/mapping/CsvRecord.h"
#include "core/mapping/ReadNumber.h"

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
    if (header_line + 1 < first_lines.size()) {
        const QStringList next = fields_of(first_lines[header_line + 1], layout.delimiter);
        if (is_units_row(next, layout.header.size())) {
            layout.units = next;
            ++layout.first_record_line;
        }
    }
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
