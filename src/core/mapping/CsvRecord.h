#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVector>

#include <vector>

class CsvRecord;

// Splits one line at the delimiter (and at CR and LF). With `quoted`, double quotes group text that may contain
// the delimiter and are never copied; with `escapes`, a backslash makes the next character literal.
void split_csv_line(QStringView line, bool quoted, bool escapes, CsvRecord &fields,
                    QChar delimiter = QLatin1Char(','));
QStringList split_csv_line(QStringView line, bool quoted, bool escapes, QChar delimiter = QLatin1Char(','));
// The same split for a line of bytes still to be decoded, where that is quick: a line of ASCII bytes without
// a double quote (when quoted) or a backslash (when escapes), cut at a delimiter loggers use. False, and the
// line left to be decoded and split as text, otherwise.
bool split_ascii_csv_line(QLatin1String line, bool quoted, bool escapes, CsvRecord &fields, QChar delimiter);

// The fields of one split line, held in a single buffer so that reading a record allocates nothing once the
// buffer has grown: the record loop of a long log would otherwise spend its time creating small strings.
class CsvRecord final {
public:
    int size() const { return bound_count / 2; }
    bool isEmpty() const { return bound_count == 0; }
    QStringView field(int index) const
    {
        const int begin = bounds[size_t(2 * index)];
        return QStringView(text.data() + begin, bounds[size_t(2 * index + 1)] - begin);
    }
    QStringList to_list() const;

    void clear();
    void append_text(QStringView more);
    void end_field();
    void append_field(QStringView more);
    void drop_last_field();

private:
    friend void split_csv_line(QStringView line, bool quoted, bool escapes, CsvRecord &fields, QChar delimiter);
    friend bool split_ascii_csv_line(QLatin1String line, bool quoted, bool escapes, CsvRecord &fields,
                                     QChar delimiter);

    // Room for a line of `length` characters and every field it could hold, made once and kept: the split of
    // a line writes into it and sets the counts, and changes no container's size.
    void make_room_for_line(int length);
    // The line of `length` characters now in the room, split into fields by the first `count_of_bounds` bounds.
    void hold_whole_line(int length, int count_of_bounds);

    // The record's text is text[0, text_length); the rest is room.
    std::vector<QChar> text;
    int text_length = 0;
    // Start and end in the text of every field, in pairs, in bounds[0, bound_count): a line without quotes is kept
    // whole, commas and all, and its fields are the pieces between them.
    std::vector<int> bounds;
    int bound_count = 0;
    int open_field_start = 0;
};
