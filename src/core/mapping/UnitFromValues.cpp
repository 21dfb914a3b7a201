/*
 * Guesses the unit of a MAP or coolant column from the span of its readings, with a note for the
 * user on how sure the guess is.
 */
#include "core/mapping/UnitFromValues.h"

#include "core/mapping/ColumnSample.h"

const QString &UnitFromValues::inferred_note()
{
    static const QString note = QStringLiteral("inferred from the values");
    return note;
}

// Readings of 0.3 to 2.1 give bar, 30 to 101 kPa, 300 to 1013 mbar, and 101 to 250 kPa with the
// note on mbar. A MAP reading of 0 or less, or a span such as 50 to 1000, gives no unit.
UnitFromValues UnitFromValues::of_range(ParameterId id, double lowest, double highest)
{
    if (id == ParameterId::Map) {
        if (lowest > 0 && highest <= 4)
            return {QStringLiteral("bar"), inferred_note()};
        if (lowest < 100 && highest <= 400 && lowest > 0)
            return {QStringLiteral("kPa"), inferred_note()};
        if (lowest >= 100 && highest > 400 && highest <= 4000)
            return {QStringLiteral("mbar"), inferred_note()};
        if (lowest >= 100 && highest <= 400)
            return {QStringLiteral("kPa"), QStringLiteral("read as kPa; between 100 and 400 throughout, it could "
                                                          "be mbar")};
    } else if (id == ParameterId::CoolantTemp) {
        // Coolant that peaks at 130 or less gets no unit, as it could be either scale.
        if (highest > 130 && highest <= 260)
            return {QStringLiteral("°F"), inferred_note()};
    }
    return {};
}

UnitFromValues UnitFromValues::of_column(ParameterId id, LogFile &log, int column)
{
    if (!tells(id))
        return {};
    const ColumnSample sample = ColumnSample::of(log, column);
    return sample.count > 0 ? of_range(id, sample.lowest, sample.highest) : UnitFromValues();
}
