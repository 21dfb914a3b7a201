/*
 * Ties each load axis to its texts, and tells air flow columns from other signals. Lookups by axis
 * and the reverse search by option read one constant table, so they cannot disagree. No function
 * keeps state between calls.
 */
#include "core/mapping/LoadAxis.h"

#include "core/mapping/UnitConversion.h"

namespace {

// What the program says of each axis, in one place.
struct AxisFacts {
    LoadAxis axis;
    const char *title;
    const char *unit;
    const char *option;
    const char *layout_name;
};

constexpr AxisFacts axis_facts[] = {
    {LoadAxis::ManifoldPressure, "MAP", "kPa", "map", "$Generic : Default"},
    {LoadAxis::EngineLoad, "Engine load", "%", "load", "$Generic : Engine Load (%)"},
    {LoadAxis::MafPerRevolution, "MAF per revolution", "mg/rev", "maf", "$Generic : MAF per Revolution (mg/rev)"},
};

// A linear search; an axis without a row gets the first one, so manifold pressure has to stay at
// the top of the table.
const AxisFacts &facts_of(LoadAxis axis)
{
    for (const AxisFacts &facts : axis_facts) {
        if (facts.axis == axis)
            return facts;
    }
    return axis_facts[0];
}

} // namespace

LoadAxis load_axis_of(ColumnSource source)
{
    switch (source) {
    case ColumnSource::EngineLoad: return LoadAxis::EngineLoad;
    case ColumnSource::MafPerRevolution: return LoadAxis::MafPerRevolution;
    default: break;
    }
    return LoadAxis::ManifoldPressure;
}

QString load_axis_title(LoadAxis axis)
{
    return QLatin1String(facts_of(axis).title);
}

QString load_axis_unit(LoadAxis axis)
{
    return QLatin1String(facts_of(axis).unit);
}

QString load_axis_option(LoadAxis axis)
{
    return QLatin1String(facts_of(axis).option);
}

// The match is exact and case-sensitive: "maf" finds an axis, "MAF" gives nullopt.
std::optional<LoadAxis> load_axis_named(const QString &option)
{
    for (const AxisFacts &facts : axis_facts) {
        if (option == QLatin1String(facts.option))
            return facts.axis;
    }
    return std::nullopt;
}

QString load_axis_layout_name(LoadAxis axis)
{
    return QLatin1String(facts_of(axis).layout_name);
}

// True for the two layouts not based on manifold pressure; "$Generic : Default" gives false.
bool is_load_axis_layout(const QString &name)
{
    return name == load_axis_layout_name(LoadAxis::EngineLoad) || name == load_axis_layout_name(LoadAxis::MafPerRevolution);
}

QString load_axis_layout_note(const QString &layout_name, LoadAxis axis)
{
    return QStringLiteral("Table layout: ") + layout_name + QStringLiteral(", its load breakpoints in ")
        + load_axis_unit(axis) + QLatin1Char('.');
}

// 10 g/s at 3000 rpm gives 200 mg/rev. Zero or negative rpm gives 0 instead of a division by zero.
double milligrams_per_revolution(double grams_per_second, double rpm)
{
    // g/s * 60 s/min / (rev/min) = g/rev; * 1000 = mg/rev.
    return rpm > 0 ? grams_per_second * 60000 / rpm : 0;
}

bool is_air_flow(const QString &name, const QString &unit)
{
    // The name is checked first, so a frequency or voltage column is refused whatever its unit.
    const QString lowered = name.toLower();
    for (const char *signal : {"freq", "volt", "hz"}) {
        if (lowered.contains(QLatin1String(signal)))
            return false;
    }
    const QString key = unit.toLower().remove(QLatin1Char(' '));
    // The empty entry accepts a column without a unit; with case and spaces dropped, "G / s"
    // matches too.
    for (const char *grams_per_second : {"", "g/s", "g/sec", "gm/s", "gm/sec", "gps", "grams/s", "grams/sec"}) {
        if (key == QLatin1String(grams_per_second))
            return true;
    }
    return UnitConversion::to_grams_per_second(unit).changes_values();
}
