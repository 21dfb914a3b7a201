#include "core/filtering/FilterChain.h"

#include "core/mapping/CsvRecord.h"

#include <utility>

FilterChain::FilterChain(QVector<FilterRule> rules, const ParameterDictionary &dictionary)
    : rules(std::move(rules))
    , accepted_standings(size_t(this->rules.size()))
    , dictionary(&dictionary)
    , rejected_by_rule(this->rules.size(), 0)
    , states(size_t(this->rules.size()))
{
    for (int index = 0; index < this->rules.size(); ++index)
        accepted_standings[size_t(index)] = filter_comparison::accepted_standings(this->rules.at(index).operation);
}

void FilterChain::reset_counts()
{
    accepted = rejected = 0;
    rejected_by_rule.fill(0);
}

void add_rejections(QVector<quint64> &total, const QVector<quint64> &more)
{
    if (total.size() < more.size())
        total.resize(more.size());
    for (int rule = 0; rule < more.size(); ++rule)
        total[rule] += more[rule];
}

bool FilterChain::passes_filters(const CsvRecord &record, RecordNumbers &numbers)
{
    const unsigned width = unsigned(record.size());
    for (int index = 0; index < rules.size(); ++index) {
        const FilterRule &rule = rules.at(index);
        const quint8 standings = accepted_standings[size_t(index)];
        // The comparisons are made here, with the standings worked out once, where the record loop runs them
        // millions of times; the rule itself judges the rest. A column outside the record leaves the rule inert.
        bool passes = true;
        if (standings != 0 && unsigned(rule.column) < width)
            passes = filter_comparison::cell_accepted(numbers, rule.column, standings, rule.value);
        else
            passes = rule.accepts(record, *dictionary, numbers, states[size_t(index)]);
        if (!passes) {
            ++rejected;
            ++rejected_by_rule[index];
            return false;
        }
    }
    ++accepted;
    return true;
}
