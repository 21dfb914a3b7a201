#include "core/filtering/FilterChain.h"

#include <utility>

FilterChain::FilterChain(QVector<FilterRule> rules, const ParameterDictionary &dictionary)
    : rules(std::move(rules))
    , dictionary(&dictionary)
{
}

bool FilterChain::passes_filters(const CsvRecord &record, RecordNumbers &numbers)
{
    for (const FilterRule &rule : std::as_const(rules)) {
        if (!rule.accepts(record, *dictionary, numbers)) {
            ++rejected;
            return false;
        }
    }
    ++accepted;
    return true;
}
