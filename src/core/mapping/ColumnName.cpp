/*
 * Peels bracketed groups off the end of a column name one at a time, from the right, then
 * normalises what remains into words. Only the rightmost group can supply the unit.
 */
#include "core/mapping/ColumnName.h"

namespace {

bool names_no_unit(const QString &group)
{
    return group.isEmpty() || group.compare(QLatin1String("SAE"), Qt::CaseInsensitive) == 0;
}

} // namespace

int ColumnName::opening_of_last_group(QStringView text)
{
    if (text.isEmpty())
        return -1;
    const QChar close = text.back();
    QChar open;
    if (close == QLatin1Char(')'))
        open = QLatin1Char('(');
    else if (close == QLatin1Char(']'))
        open = QLatin1Char('[');
    else
        return -1;
    // Only brackets of the closing one's kind are counted: in "a (b (c))" the depth goes 1, 2, 1,
    // 0 from the right, and the outer opening is returned.
    int depth = 0;
    for (int i = int(text.size()) - 1; i >= 0; --i) {
        if (text.at(i) == close)
            ++depth;
        else if (text.at(i) == open && --depth == 0)
            return i;
    }
    return -1;
}

ColumnName ColumnName::read(const QString &name)
{
    ColumnName result;
    QString text = name.trimmed();
    bool last_group = true;
    // A group that opens at position 0 stays, because it is the whole name.
    for (int open = opening_of_last_group(text); open > 0; open = opening_of_last_group(text)) {
        const QString group = text.mid(open + 1, text.size() - open - 2).trimmed();
        const QString rest = text.left(open).trimmed();
        if (rest.isEmpty())
            break;
        if (last_group && !names_no_unit(group))
            result.unit = group;
        last_group = false;
        text = rest;
    }
    result.words = text.toLower().replace(QLatin1Char('_'), QLatin1Char(' ')).simplified();
    return result;
}
