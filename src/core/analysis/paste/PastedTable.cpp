/*
 * Reads pasted text into a table whose cells are positions in that text, and writes new numbers
 * back into those positions. Reading goes from lines to separator to decimal mark to fields, and
 * each step needs the one before it: a comma can only be a decimal mark once it is known not to
 * separate cells. The shape of the first two rows then decides whether there are axes, and the
 * range of the values decides which axis is RPM. Writing relies on the fields standing in text
 * order.
 */
#include "core/analysis/paste/PastedTable.h"

#include "core/mapping/ReadNumber.h"

#include <algorithm>

namespace {

// The content of one line, its line end left out.
struct Line {
    int start = 0;
    int end = 0;
};

// Lines end at CR LF, CR or LF alike, so a paste from any system reads the same.
QVector<Line> text_lines(const QString &text)
{
    QVector<Line> lines;
    int start = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append({start, i});
        // CR LF counts as one line end; without the skip each such line would be followed by an
        // empty one.
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    // A last line without a line end still counts, while a line end at the very end of the text
    // opens no further line.
    if (start < text.size())
        lines.append({start, int(text.size())});
    return lines;
}

// Blanks before the first word or after the last do not count: " 12,5 " gives false, "12,5 13,0"
// gives true.
bool has_blank_between_words(const QString &text, const Line &line)
{
    bool word_seen = false;
    bool blank_after_word = false;
    for (int i = line.start; i < line.end; ++i) {
        if (text.at(i).isSpace()) {
            blank_after_word = word_seen;
        } else {
            if (blank_after_word)
                return true;
            word_seen = true;
        }
    }
    return false;
}

// A tab or a semicolon anywhere decides. Commas separate unless every one of them stands between two digits
// in lines whose words blanks separate: then they are decimal commas ("12,5 13,0"). A table of one column
// written with decimal commas and no blanks ("12,5" alone on each line) cannot be told from two columns of
// whole numbers; it is read as two columns.
PastedSeparator choose_separator(const QString &text, const QVector<Line> &lines)
{
    if (text.contains(QLatin1Char('\t')))
        return PastedSeparator::Blanks;
    if (text.contains(QLatin1Char(';')))
        return PastedSeparator::Semicolon;
    bool blanks_between_words = false;
    bool comma_seen = false;
    for (const Line &line : lines) {
        bool line_has_comma = false;
        for (int i = line.start; i < line.end; ++i) {
            if (text.at(i) != QLatin1Char(','))
                continue;
            line_has_comma = true;
            const bool digit_before = i > line.start && text.at(i - 1).isDigit();
            const bool digit_after = i + 1 < line.end && text.at(i + 1).isDigit();
            // One comma without a digit on both sides settles it for the whole text, as in "1, 2"
            // or "rpm,20".
            if (!digit_before || !digit_after)
                return PastedSeparator::Comma;
        }
        comma_seen = comma_seen || line_has_comma;
        if (line_has_comma && has_blank_between_words(text, line))
            blanks_between_words = true;
    }
    // Here every comma stands between digits. "12,5 13,0" has a blank between words and is split
    // at blanks; "12,5,13" has none and is split at its commas into three fields.
    return comma_seen && !blanks_between_words ? PastedSeparator::Comma : PastedSeparator::Blanks;
}

QChar choose_decimal_mark(const QString &text, PastedSeparator separator)
{
    if (separator == PastedSeparator::Comma)
        return QLatin1Char('.');
    // The first and last characters are left out because a decimal comma needs a neighbour on each
    // side. One such comma sets the mark for the whole table.
    for (int i = 1; i + 1 < text.size(); ++i) {
        if (text.at(i) == QLatin1Char(',') && text.at(i - 1).isDigit() && text.at(i + 1).isDigit())
            return QLatin1Char(',');
    }
    return QLatin1Char('.');
}

QVector<PastedField> line_fields(const QString &text, const Line &line, PastedSeparator separator)
{
    QVector<PastedField> fields;
    // A run of blanks is one separator, so this branch makes no empty fields and an empty corner
    // before a tab simply disappears.
    if (separator == PastedSeparator::Blanks) {
        for (int i = line.start; i < line.end;) {
            if (text.at(i).isSpace()) {
                ++i;
                continue;
            }
            const int start = i;
            while (i < line.end && !text.at(i).isSpace())
                ++i;
            fields.append({start, i - start});
        }
        return fields;
    }
    const QChar mark = separator == PastedSeparator::Comma ? QLatin1Char(',') : QLatin1Char(';');
    int start = line.start;
    // The loop runs one step past the last character so that the end of the line closes the last
    // field as a separator would.
    for (int i = line.start; i <= line.end; ++i) {
        if (i != line.end && text.at(i) != mark)
            continue;
        int first = start;
        int last = i;
        while (first < last && text.at(first).isSpace())
            ++first;
        while (last > first && text.at(last - 1).isSpace())
            --last;
        // An empty field between separators is kept with length 0, so "1;;3" has three fields and
        // the 3 stays in the third column.
        fields.append({first, last - first});
        start = i + 1;
    }
    // A separator at the end of a line opens no cell.
    while (!fields.isEmpty() && fields.last().length == 0)
        fields.removeLast();
    return fields;
}

// Counts from 1 over the rows that were kept, so the first row with the breakpoints is row 1;
// title and blank lines are not counted.
QString row_number(int row)
{
    return QString::number(row + 1);
}

// Equal neighbours fail both directions, so a repeated breakpoint is refused. A single breakpoint
// has no neighbours and passes.
bool rises_or_falls(const QVector<double> &axis)
{
    const auto strictly = [&axis](auto before) {
        for (int i = 1; i < axis.size(); ++i) {
            if (!before(axis[i - 1], axis[i]))
                return false;
        }
        return true;
    };
    return strictly(std::less<double>()) || strictly(std::greater<double>());
}

// RPM: nothing below 0 or above 12000, and above the load range somewhere. Load: MAP in kPa (10-400), load in
// percent (0-100) or pressure in bar, so nothing below 0 or above 400.
bool looks_like_rpm(const QVector<double> &axis)
{
    // The axis must hold at least one value, since the result is dereferenced; the axis test in
    // read_pasted_table ensures it.
    const auto [low, high] = std::minmax_element(axis.cbegin(), axis.cend());
    // The highest value must lie above 400 here and at or below 400 for a load axis, so no axis
    // passes both tests. 400, 800, 1200 is RPM although it starts within the load range.
    return *low >= 0 && *high > 400 && *high <= 12000;
}

bool looks_like_load(const QVector<double> &axis)
{
    const auto [low, high] = std::minmax_element(axis.cbegin(), axis.cend());
    return *low >= 0 && *high <= 400;
}

const QString expected_table = QStringLiteral(
    "Expected the cells of the selected layout, or a table whose first row holds the load breakpoints and "
    "whose first column holds the RPM breakpoints (or the other way round), cells separated by tabs, blanks, "
    "semicolons or commas.");

} // namespace

double PastedTable::value(const PastedField &field, bool *ok) const
{
    return read_number(field_text(field), ok, decimal_mark);
}

// With a decimal comma "12,50" has 2 decimals and "12" has 0; the count stops at the first
// character that is not a digit, so "1,5e3" has 1.
int PastedTable::decimals(const PastedField &field) const
{
    const QStringView number = field_text(field);
    const int mark = int(number.indexOf(decimal_mark));
    if (mark < 0)
        return 0;
    int digits = 0;
    for (int i = mark + 1; i < number.size() && number.at(i).isDigit(); ++i)
        ++digits;
    return digits;
}

PastedTableReading read_pasted_table(const QString &text)
{
    PastedTableReading reading;
    PastedTable &table = reading.table;
    // The text has to be in place before any field is read, because fields are only offsets into
    // it.
    table.text = text;
    const QVector<Line> lines = text_lines(text);
    table.separator = choose_separator(text, lines);
    table.decimal_mark = choose_decimal_mark(text, table.separator);

    QVector<QVector<PastedField>> rows;
    for (const Line &line : lines) {
        QVector<PastedField> fields = line_fields(text, line, table.separator);
        if (fields.isEmpty())
            continue;
        const bool any_number = std::any_of(fields.cbegin(), fields.cend(), [&table](const PastedField &field) {
            bool ok = false;
            table.value(field, &ok);
            return ok;
        });
        // Only lines above the first row are dropped as titles. A later line without a number
        // stays a row, so it is reported or counted instead of silently vanishing.
        if (rows.isEmpty() && !any_number)
            continue; // a title line
        rows.append(fields);
    }
    if (rows.isEmpty()) {
        reading.problem = QStringLiteral("The clipboard holds no table of numbers.\n") + expected_table;
        return reading;
    }

    const auto is_number = [&table](const PastedField &field) {
        bool ok = false;
        table.value(field, &ok);
        return ok;
    };
    const QVector<PastedField> &first = rows.first();
    const bool corner = !is_number(first.first());
    const int breakpoints = int(first.size()) - (corner ? 1 : 0);
    // "20 40 60" over "800 1 2 3" gives 3 breakpoints, and 3 + 1 matches the 4 fields below, so
    // there are axes; a text corner before the 20 is subtracted and gives the same 3. "1 2 3" over
    // "4 5 6" fails, as 3 + 1 is not 3. Only the second row is compared here; later rows are
    // checked in the loop below.
    if (rows.size() < 2 || breakpoints < 1 || breakpoints + 1 != rows.at(1).size()) {
        table.cells = rows; // no axes: the cells as pasted
        return reading;
    }

    // Set before the checks that can fail: a bad breakpoint in the first row returns with no
    // cells, and this flag keeps rewrite_pasted_table from taking that for an empty paste.
    table.has_axes = true;
    for (int i = corner ? 1 : 0; i < first.size(); ++i) {
        bool ok = false;
        table.column_axis.append(table.value(first.at(i), &ok));
        if (!ok) {
            reading.problem = QStringLiteral("The first row of the pasted table holds \"")
                + table.field_text(first.at(i)).toString() + QStringLiteral("\" where a breakpoint was expected.");
            return reading;
        }
    }
    for (int row = 1; row < rows.size(); ++row) {
        const QVector<PastedField> &fields = rows.at(row);
        if (fields.size() != breakpoints + 1) {
            reading.problem = QStringLiteral("Row ") + row_number(row) + QStringLiteral(" of the pasted table has ")
                + QString::number(fields.size()) + QStringLiteral(" fields; expected a breakpoint and ")
                + QString::number(breakpoints) + QStringLiteral(" cells, one for each breakpoint of the first row.");
            return reading;
        }
        // The breakpoint is checked along with the cells, so the row can be stored below without
        // testing ok again.
        for (const PastedField &field : fields) {
            if (!is_number(field)) {
                reading.problem = QStringLiteral("Row ") + row_number(row) + QStringLiteral(" of the pasted table holds \"")
                    + table.field_text(field).toString() + QStringLiteral("\" where a number was expected (read with ")
                    + (table.decimal_mark == QLatin1Char(',') ? QStringLiteral("a decimal comma")
                                                               : QStringLiteral("a decimal point"))
                    + QStringLiteral(").");
                return reading;
            }
        }
        bool ok = false;
        table.row_axis.append(table.value(fields.first(), &ok));
        table.cells.append(fields.mid(1));
    }

    // When both axes fail, the message names the first row.
    if (!rises_or_falls(table.column_axis) || !rises_or_falls(table.row_axis)) {
        reading.problem = QStringLiteral("The breakpoints of the pasted %1 neither rise nor fall steadily.")
                              .arg(rises_or_falls(table.column_axis) ? QStringLiteral("first column")
                                                                     : QStringLiteral("first row"));
        return reading;
    }
    if (looks_like_rpm(table.row_axis) && looks_like_load(table.column_axis)) {
        table.rpm_down = true;
    } else if (looks_like_rpm(table.column_axis) && looks_like_load(table.row_axis)) {
        table.rpm_down = false;
    } else {
        reading.problem = QStringLiteral(
            "The pasted axes could not be told apart: expected one axis of RPM breakpoints (up to 12000, some "
            "above 400) and one of load breakpoints (MAP 10-400 kPa, load 0-100 % or bar), none below 0.");
    }
    return reading;
}

// copied is the end of the last replaced field, so each step adds the untouched text up to the
// next cell and then the new number. "800 1.5 2" with axes and the values 1.62 and 2.4 becomes
// "800 1.6 2": the 800 is no cell and is copied along.
QString write_pasted_table(const PastedTable &table, const QVector<double> &values)
{
    QString text;
    text.reserve(table.text.size() + values.size() * 2);
    int copied = 0;
    int next = 0;
    for (const QVector<PastedField> &row : table.cells) {
        for (const PastedField &field : row) {
            text += QStringView(table.text).mid(copied, field.start - copied);
            // QVector::value gives 0 past the end, so too short a list would write zeros into the
            // remaining cells.
            QString number = QString::number(values.value(next++), 'f', table.decimals(field));
            // QString::number writes a point in any locale, so a table with decimal commas needs
            // the exchange.
            if (table.decimal_mark != QLatin1Char('.'))
                number.replace(QLatin1Char('.'), table.decimal_mark);
            text += number;
            copied = field.start + field.length;
        }
    }
    text += QStringView(table.text).mid(copied);
    return text;
}
