#include "core/mapping/RecognisedColumn.h"

#include "core/mapping/ColumnName.h"
#include "core/mapping/LogLayout.h"

RecognisedColumn RecognisedColumn::describe(ParameterId id, int column, ColumnSource source, const LogLayout &layout)
{
    RecognisedColumn recognised;
    recognised.column = column;
    recognised.source = source;
    recognised.unit = layout.units.value(column).trimmed();
    if (recognised.unit.isEmpty())
        recognised.unit = ColumnName::read(layout.header.value(column)).unit;
    if (id == ParameterId::Map)
        recognised.conversion = UnitConversion::to_kilopascal(recognised.unit);
    else if (id == ParameterId::Maf)
        recognised.conversion = UnitConversion::to_grams_per_second(recognised.unit);
    return recognised;
}

QString RecognisedColumn::description() const
{
    QString how;
    switch (source) {
    case ColumnSource::Dictionary: how = QStringLiteral("Found by its dictionary name"); break;
    case ColumnSource::CloseName: how = QStringLiteral("Found by a close name"); break;
    case ColumnSource::Remembered: how = QStringLiteral("Remembered from a log with the same header"); break;
    case ColumnSource::ChosenByHand: how = QStringLiteral("Chosen by hand"); break;
    }
    return how + QStringLiteral("\nUnit: ") + (unit.isEmpty() ? QStringLiteral("not given") : unit)
        + QStringLiteral("\nConversion: ") + conversion.text();
}
