/*
 * Splits a line into fields stored back to back in one buffer, with the end offset of each kept in
 * field_ends. The splitter copies runs of plain text and closes a field at each separator.
 */
#include "mapping/CsvRecord.h"

namespace {

constexpr int minimum_capacity = 256;

} // namespace

QStringView CsvRecord::field(int index) const
{
    // A field starts where the one before it ends: "ab" and "c" give the buffer "abc" and the ends
    // 2 and 3, so field 1 is one character from offset 2. The index is not checked, and the view
    // holds only until the buffer changes.
    const int begin = index == 0 ? 0 : field_ends[index - 1];
    return QStringView(buffer).mid(begin, field_ends[index] - begin);
}

QStringList CsvRecord::to_list() const
{
    QStringList list;
    list.reserve(size());
    for (int i = 0; i < size(); ++i)
        list.append(field(i).toString());
    return list;
}

void CsvRecord::clear()
{
    // A string gives its memory back on resize(0) unless its capacity is marked as reserved; the record loop
    // reuses one record for every line, so keep it.
    buffer.reserve(qMax(buffer.capacity(), minimum_capacity));
    buffer.resize(0);
    field_ends.resize(0);
}

void CsvRecord::append_field(QStringView text)
{
    append_text(text);
    end_field();
}

void split_csv_line(QStringView line, bool quoted, bool escapes, CsvRecord &fields)
{
    // The record is emptied first, so line must not be a view into this same record.
    fields.clear();
    bool in_quotes = false;
    bool escape_pending = false;
    const QChar *chars = line.data();
    const qsizetype length = line.size();
    qsizetype run_start = 0; // characters since run_start are copied in one piece
    for (qsizetype i = 0; i < length; ++i) {
        const QChar c = chars[i];
        if (in_quotes) {
            // A doubled quote closes and reopens the group, and neither quote is copied: "a""b" in
            // quotes gives ab.
            if (c == QLatin1Char('"')) {
                fields.append_text(line.mid(run_start, i - run_start));
                run_start = i + 1;
                in_quotes = false;
            }
        } else if (escape_pending) {
            // The escaped character is not examined; it already lies in the new run and is copied
            // with it, so a\,b gives the single field a,b.
            escape_pending = false;
        } else if (quoted && c == QLatin1Char('"')) {
            fields.append_text(line.mid(run_start, i - run_start));
            run_start = i + 1;
            in_quotes = true;
        } else if (escapes && c == QLatin1Char('\\')) {
            fields.append_text(line.mid(run_start, i - run_start));
            run_start = i + 1;
            escape_pending = true;
        } else if (c == QLatin1Char(',') || c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            fields.append_text(line.mid(run_start, i - run_start));
            fields.end_field();
            run_start = i + 1;
        }
    }
    // The last field has no separator after it, so an empty line still gives one empty field.
    fields.append_text(line.mid(run_start, length - run_start));
    fields.end_field();
}

QStringList split_csv_line(QStringView line, bool quoted, bool escapes)
{
    CsvRecord fields;
    split_csv_line(line, quoted, escapes, fields);
    return fields.to_list();
}
