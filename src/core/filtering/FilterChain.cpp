#include "core/filtering/FilterChain.h"

#include <utility>

FilterChain::FilterChain(QVector<FilterRule> rules, const ParameterDictionary &dictionary)
    : rules(std::move(rules))
    , dictionary(&dictionary)
    , rejected_by_rule(this->rules.size(), 0)
    , states(size_t(this->rules.size()))
{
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
    for (int index = 0; index < rules.size(); ++index) {
        if (!rules.at(index).accepts(record, *dictionary, numbers, states[size_t(index)])) {
            ++rejected;
            ++rejected_by_rule[index];
            return false;
        }
    }
    ++accepted;
    return true;
}
