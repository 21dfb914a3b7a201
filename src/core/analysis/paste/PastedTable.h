#pragma once

#include <QChar>
#include <QString>
#include <QVector>

// Where one field of a pasted table sits in the pasted text, blanks around it left out.
struct PastedField {
    int start = 0;
    int length = 0;
};

// How the fields of a pasted line are told apart.
enum class PastedSeparator {
    Blanks,    // runs of tabs, blanks or non-breaking spaces, as spreadsheets and most editors copy
    Semicolon, // each semicolon, as spreadsheets that write a decimal comma save
    Comma,     // each comma; the decimal mark is then the point
};

// A table of numbers as it was pasted, read so that it can be written back in the same form. Its cells are
// given as places in the text: writing it back replaces those places and keeps every other character (the
// title line, the axes, the separators, the blanks and the line ends).
struct PastedTable {
    QString text;
    PastedSeparator separator = PastedSeparator::Blanks;
    QChar decimal_mark = QLatin1Char('.');
    // The cells row by row, axes left out. Without axes the rows are taken as pasted and may differ in length;
    // with axes every row has one cell per breakpoint of the first row.
    QVector<QVector<PastedField>> cells;

    // With axes: the breakpoints of the first row and of the first column, as written.
    bool has_axes = false;
    QVector<double> column_axis;
    QVector<double> row_axis;
    bool rpm_down = true; // the first column holds the RPM breakpoints and the first row the load breakpoints

    QStringView field_text(const PastedField &field) const { return QStringView(text).mid(field.start, field.length); }
    // The field read with the table's decimal mark; *ok false for anything that is not a finite number.
    double value(const PastedField &field, bool *ok) const;
    // The digits after the decimal mark (before an exponent), which the answer writes again.
    int decimals(const PastedField &field) const;
};

// What reading a paste found: the table, or why it could not be understood (a message for the user that says
// what was expected). A table without axes is only read here; whether it fits a layout is for its user to say.
struct PastedTableReading {
    PastedTable table;
    QString problem;
};

// Reads a pasted table. Title lines (leading lines without a number, such as "[Table3D]") and blank lines are
// kept but not read. When the first row holds one number fewer than the rows below it (after a corner field
// that is empty or text), the first row and the first column are the axes, and which of them is RPM is told
// from their values.
PastedTableReading read_pasted_table(const QString &text);

// The pasted text with each cell replaced by the matching value of `values` (the cells row by row), written
// with that cell's own decimals and the table's decimal mark. `values` must hold one finite value per cell.
QString write_pasted_table(const PastedTable &table, const QVector<double> &values);
