/*
 * Turns rows of fields into one text, ending each row with a line feed; no rows give an empty
 * text. Only the comma form guards its separator.
 */
#include "cli/DelimitedRows.h"

namespace {

QString csv_field(const QString &field)
{
    // A field with none of these four characters goes out bare; 5" pipe goes out as "5"" pipe".
    if (!field.contains(QLatin1Char(',')) && !field.contains(QLatin1Char('"')) && !field.contains(QLatin1Char('\n'))
        && !field.contains(QLatin1Char('\r')))
        return field;
    return QLatin1Char('"') + QString(field).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

} // namespace

QString tab_separated(const DelimitedRows &rows)
{
    QString text;
    for (const QStringList &row : rows)
        text += row.join(QLatin1Char('\t')) + QLatin1Char('\n');
    return text;
}

QString comma_separated(const DelimitedRows &rows)
{
    QString text;
    for (const QStringList &row : rows) {
        QStringList fields;
        fields.reserve(row.size());
        for (const QString &field : row)
            fields.append(csv_field(field));
        text += fields.join(QLatin1Char(',')) + QLatin1Char('\n');
    }
    return text;
}
