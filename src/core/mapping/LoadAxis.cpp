#include "core/mapping/LoadAxis.h"

#include "core/mapping/UnitConversion.h"

LoadAxis load_axis_of(ColumnSource source)
{
    switch (source) {
    case ColumnSource::EngineLoad: return LoadAxis::EngineLoad;
    case ColumnSource::MafPerRevolution: return LoadAxis::MafPerRevolution;
    default: break;
    }
    return LoadAxis::ManifoldPressure;
}

ColumnSource load_axis_source(LoadAxis axis)
{
    switch (axis) {
    case LoadAxis::EngineLoad: return ColumnSource::EngineLoad;
    case LoadAxis::MafPerRevolution: return ColumnSource::MafPerRevolution;
    case LoadAxis::ManifoldPressure: break;
    }
    return ColumnSource::ChosenByHand;
}

QString load_axis_title(LoadAxis axis)
{
    switch (axis) {
    case LoadAxis::EngineLoad: return QStringLiteral("Engine load");
    case LoadAxis::MafPerRevolution: return QStringLiteral("MAF per revolution");
    case LoadAxis::ManifoldPressure: break;
    }
    return QStringLiteral("MAP");
}

QString load_axis_unit(LoadAxis axis)
{
    switch (axis) {
    case LoadAxis::EngineLoad: return QStringLiteral("%");
    case LoadAxis::MafPerRevolution: return QStringLiteral("mg/rev");
    case LoadAxis::ManifoldPressure: break;
    }
    return QStringLiteral("kPa");
}

QString load_axis_option(LoadAxis axis)
{
    switch (axis) {
    case LoadAxis::EngineLoad: return QStringLiteral("load");
    case LoadAxis::MafPerRevolution: return QStringLiteral("maf");
    case LoadAxis::ManifoldPressure: break;
    }
    return QStringLiteral("map");
}

std::optional<LoadAxis> load_axis_named(const QString &option)
{
    for (const LoadAxis axis : {LoadAxis::ManifoldPressure, LoadAxis::EngineLoad, LoadAxis::MafPerRevolution}) {
        if (load_axis_option(axis) == option)
            return axis;
    }
    return std::nullopt;
}

QString load_axis_layout_name(LoadAxis axis)
{
    switch (axis) {
    case LoadAxis::EngineLoad: return QStringLiteral("$Generic : Engine Load (%)");
    case LoadAxis::MafPerRevolution: return QStringLiteral("$Generic : MAF per Revolution (mg/rev)");
    case LoadAxis::ManifoldPressure: break;
    }
    return QStringLiteral("$Generic : Default");
}

bool is_load_axis_layout(const QString &name)
{
    return name == load_axis_layout_name(LoadAxis::EngineLoad) || name == load_axis_layout_name(LoadAxis::MafPerRevolution);
}

double milligrams_per_revolution(double grams_per_second, double rpm)
{
    // g/s * 60 s/min / (rev/min) = g/rev; * 1000 = mg/rev.
    return rpm > 0 ? grams_per_second * 60000 / rpm : 0;
}

bool is_air_flow(const QString &name, const QString &unit)
{
    const QString lowered = name.toLower();
    for (const char *signal : {"freq", "volt", "hz"}) {
        if (lowered.contains(QLatin1String(signal)))
            return false;
    }
    const QString key = unit.toLower().remove(QLatin1Char(' '));
    for (const char *grams_per_second : {"", "g/s", "g/sec", "gm/s", "gm/sec", "gps", "grams/s", "grams/sec"}) {
        if (key == QLatin1String(grams_per_second))
            return true;
    }
    return UnitConversion::to_grams_per_second(unit).changes_values();
}
