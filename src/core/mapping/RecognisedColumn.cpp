/*
 * Describes the column found for a parameter: its unit, the conversion that unit calls for, and
 * the text that tells the user about both. The unit comes from the log's units or else from the
 * column's name, and may later be replaced by one inferred from the values, which selects the
 * conversion anew.
 */
#include "core/mapping/RecognisedColumn.h"

#include "core/mapping/ColumnName.h"
#include "core/mapping/LogLayout.h"

namespace {

// Only MAP and MAF have a conversion; any other parameter gets the default one, whatever its unit.
UnitConversion conversion_of(ParameterId id, const QString &unit)
{
    if (id == ParameterId::Map)
        return UnitConversion::to_kilopascal(unit);
    if (id == ParameterId::Maf)
        return UnitConversion::to_grams_per_second(unit);
    return UnitConversion();
}

} // namespace

RecognisedColumn RecognisedColumn::describe(ParameterId id, int column, ColumnSource source, const LogLayout &layout)
{
    RecognisedColumn recognised;
    recognised.column = column;
    recognised.source = source;
    // A column without an entry gives an empty text here, which leads to the name's own unit
    // below.
    recognised.unit = layout.units.value(column).trimmed();
    if (recognised.unit.isEmpty())
        recognised.unit = ColumnName::read(layout.header.value(column)).unit;
    // The air per revolution is worked out from the MAF in g/s.
    recognised.conversion
        = conversion_of(source == ColumnSource::MafPerRevolution ? ParameterId::Maf : id, recognised.unit);
    return recognised;
}

void RecognisedColumn::take_unit_from_values(ParameterId id, const QString &inferred_unit, const QString &note)
{
    unit = inferred_unit;
    unit_note = note;
    // Must follow the change of unit, or the values would still be converted from the old one.
    conversion = conversion_of(id, unit);
}

QString RecognisedColumn::shown_unit() const
{
    // "kPa" with the note "inferred from the values" shows as "kPa (inferred from the values)"; a
    // note without a unit isn't shown.
    return unit_note.isEmpty() || unit.isEmpty() ? unit : unit + QStringLiteral(" (") + unit_note + QLatin1Char(')');
}

QString RecognisedColumn::description() const
{
    QString how;
    switch (source) {
    case ColumnSource::Dictionary: how = QStringLiteral("Found by its dictionary name"); break;
    case ColumnSource::CloseName: how = QStringLiteral("Found by a close name"); break;
    case ColumnSource::Remembered: how = QStringLiteral("Remembered from a log with the same header"); break;
    case ColumnSource::ChosenByHand: how = QStringLiteral("Chosen by hand"); break;
    case ColumnSource::EngineLoad:
        how = QStringLiteral("The engine load (percent), the table's load axis: the log holds no manifold pressure, "
                             "or the load axis was chosen so");
        break;
    case ColumnSource::MafPerRevolution:
        how = QStringLiteral("The MAF, read with RPM as the air per revolution (mg/rev), the table's load axis: the "
                             "log holds neither manifold pressure nor engine load, or the load axis was chosen so");
        break;
    }
    return how + QStringLiteral("\nUnit: ") + (unit.isEmpty() ? QStringLiteral("not given") : shown_unit())
        + QStringLiteral("\nConversion: ") + conversion.text();
}
