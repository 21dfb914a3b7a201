/*
 * Turns a fixed table into the filter rules for one log. Each row's parameter is looked up in the
 * column mapping, and the rows that find a column come out in table order. The coolant and
 * loop-state rows take their threshold or state reading from the AutomaticFilterReading, so the
 * table alone does not settle them.
 */
#include "core/filtering/AutomaticFilters.h"

#include "core/mapping/ColumnMapping.h"

namespace {

struct AutomaticRule {
    ParameterId parameter;
    FilterOperation operation;
    float value;
};

// Row order decides which rule a rejection is counted under, since FilterChain stops at the first
// failure. The 0 of the two state rows is compared with nothing.
constexpr AutomaticRule automatic_rules[] = {
    {ParameterId::Rpm, FilterOperation::GreaterThan, 500},
    {ParameterId::Rpm, FilterOperation::LessThan, 6500},
    {ParameterId::TpsPercent, FilterOperation::GreaterThan, 1},
    {ParameterId::CoolantTemp, FilterOperation::GreaterOrEqual, 60},
    {ParameterId::ClosedLoop, FilterOperation::IsTrue, 0},
    {ParameterId::Wot, FilterOperation::IsFalse, 0},
};

// The unit text without blanks, degree marks and "deg": "°F", "deg F", "*F" and "F" all give "f".
QString temperature_key(const QString &unit)
{
    QString key = unit.toLower();
    key.remove(QLatin1String("deg"));
    key.remove(QChar(0x00B0));
    key.remove(QLatin1Char('*'));
    key.remove(QLatin1Char(' '));
    return key;
}

} // namespace

float warm_coolant_threshold(const QString &unit)
{
    const QString key = temperature_key(unit);
    return key == QLatin1String("f") || key == QLatin1String("fahrenheit") ? 140 : 60;
}

QVector<FilterRule> automatic_filters(const ColumnMapping &columns, const AutomaticFilterReading &reading)
{
    QVector<FilterRule> rules;
    for (const AutomaticRule &rule : automatic_rules) {
        const int column = columns.column(rule.parameter);
        if (column < 0)
            continue;
        if (!reading.loop_state_filters
            && (rule.parameter == ParameterId::ClosedLoop || rule.parameter == ParameterId::Wot))
            continue;
        FilterRule filter{column, rule.operation, held_filter_value(rule.value)};
        // Replaces the table's 60: the unit "Deg F" shrinks to "f" and gives 140, while "C" keeps
        // 60.
        if (rule.parameter == ParameterId::CoolantTemp)
            filter.value = held_filter_value(warm_coolant_threshold(reading.coolant_unit));
        else if (rule.parameter == ParameterId::ClosedLoop)
            filter.states = reading.closed_loop_states;
        else if (rule.parameter == ParameterId::Wot)
            filter.states = reading.power_enrichment_states;
        rules.append(filter);
    }
    return rules;
}
