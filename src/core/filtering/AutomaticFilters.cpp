#include "core/filtering/AutomaticFilters.h"

#include "core/mapping/ParameterDictionary.h"

namespace {

struct AutomaticRule {
    ParameterId parameter;
    FilterOperation operation;
    float value;
};

constexpr AutomaticRule automatic_rules[] = {
    {ParameterId::Rpm, FilterOperation::GreaterThan, 500},
    {ParameterId::Rpm, FilterOperation::LessThan, 6500},
    {ParameterId::TpsPercent, FilterOperation::GreaterThan, 1},
    {ParameterId::CoolantTemp, FilterOperation::GreaterOrEqual, 60},
    {ParameterId::ClosedLoop, FilterOperation::IsTrue, 0},
    {ParameterId::Wot, FilterOperation::IsFalse, 0},
};

} // namespace

QVector<FilterRule> automatic_filters(const ParameterDictionary &dictionary)
{
    QVector<FilterRule> rules;
    for (const AutomaticRule &rule : automatic_rules) {
        if (!dictionary.is_mapped(rule.parameter))
            continue;
        rules.append({dictionary.mapped_column(rule.parameter), rule.operation, held_filter_value(rule.value)});
    }
    return rules;
}
