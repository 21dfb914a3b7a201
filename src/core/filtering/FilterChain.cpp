#include "core/filtering/FilterChain.h"

#include <utility>

FilterChain::FilterChain(QVector<FilterRule> rules, const ParameterDictionary &dictionary, QChar decimal_point)
    : rules(std::move(rules))
    , dictionary(&dictionary)
    , decimal_point(decimal_point)
{
}

bool FilterChain::passes_filters(const CsvRecord &record)
{
    for (const FilterRule &rule : std::as_const(rules)) {
        if (!rule.accepts(record, *dictionary, decimal_point)) {
            ++rejected;
            return false;
        }
    }
    ++accepted;
    return true;
}
