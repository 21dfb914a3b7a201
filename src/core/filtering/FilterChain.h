#pragma once

#include "core/filtering/FilterRule.h"

#include <QVector>

#include <vector>

class CsvRecord;
class ParameterDictionary;

// The filters of one run, in evaluation order, with the count of records they let through and held back.
class FilterChain final {
public:
    FilterChain(QVector<FilterRule> rules, const ParameterDictionary &dictionary);

    // Stops at the first rule that fails; an empty chain accepts every record.
    // `numbers` reads the record's numbers, started on `record`.
    bool passes_filters(const CsvRecord &record, RecordNumbers &numbers);
    quint64 records_accepted() const { return accepted; }
    quint64 records_rejected() const { return rejected; }
    // Per rule, in evaluation order: the records that rule was the first to reject.
    const QVector<quint64> &rejections() const { return rejected_by_rule; }
    void reset_counts();

private:
    QVector<FilterRule> rules;
    std::vector<quint8> accepted_standings; // per rule; none for a rule that compares no number
    const ParameterDictionary *dictionary = nullptr;
    quint64 accepted = 0;
    quint64 rejected = 0;
    QVector<quint64> rejected_by_rule;
    std::vector<RememberedState> states; // per rule
};

// Adds the per-rule counts of `more` to `total`, rule by rule; an empty total takes them as they are.
void add_rejections(QVector<quint64> &total, const QVector<quint64> &more);
