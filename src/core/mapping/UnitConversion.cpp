/*
 * Picks the factor that turns a logged pressure into kPa or a logged air mass flow into g/s, and
 * words it for display.
 */
#include "core/mapping/UnitConversion.h"

namespace {

// Letter case and spaces do not matter: "In Hg" and "inHg" both become "inhg".
QString unit_key(const QString &unit)
{
    return unit.toLower().remove(QLatin1Char(' '));
}

} // namespace

QString UnitConversion::text() const
{
    if (!changes_values())
        return QStringLiteral("none");
    // Ten digits keep the factor whole; the default six would show 6.894757 as 6.89476.
    return (divides ? QStringLiteral("/ ") : QStringLiteral("x ")) + QString::number(factor, 'g', 10);
}

UnitConversion UnitConversion::to_kilopascal(const QString &unit)
{
    const QString key = unit_key(unit);
    if (key == QLatin1String("psi") || key == QLatin1String("psia"))
        return {6.894757, false};
    if (key == QLatin1String("inhg"))
        return {3.386389, false};
    if (key == QLatin1String("bar"))
        return {100, false};
    if (key == QLatin1String("mbar") || key == QLatin1String("hpa"))
        return {0.1, false};
    // The default factor of 1 covers kPa itself as well as a unit not listed.
    return {};
}

UnitConversion UnitConversion::to_grams_per_second(const QString &unit)
{
    const QString key = unit_key(unit);
    if (key == QLatin1String("lb/min") || key == QLatin1String("lbs/min"))
        return {7.559873, false};
    // The one case that divides: 36 kg/h becomes 10 g/s.
    if (key == QLatin1String("kg/h") || key == QLatin1String("kg/hr"))
        return {3.6, true};
    return {};
}
