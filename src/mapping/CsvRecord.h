#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVector>

// The fields of one split line, held in a single buffer so that reading a record allocates nothing once the
// buffer has grown: the record loop of a long log would otherwise spend its time creating small strings.
class CsvRecord final {
public:
    int size() const { return static_cast<int>(field_ends.size()); }
    bool isEmpty() const { return field_ends.isEmpty(); }
    QStringView field(int index) const;
    QStringList to_list() const;

    void clear();
    void append_text(QStringView text) { buffer.append(text.data(), text.size()); }
    void end_field() { field_ends.append(buffer.size()); }
    void append_field(QStringView text);

private:
    QString buffer;
    QVector<int> field_ends;
};

// Splits one line at commas (and at CR and LF). With `quoted`, double quotes group text that may contain
// commas and are never copied; with `escapes`, a backslash makes the next character literal.
void split_csv_line(QStringView line, bool quoted, bool escapes, CsvRecord &fields);
QStringList split_csv_line(QStringView line, bool quoted, bool escapes);
