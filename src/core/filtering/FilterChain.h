#pragma once

#include "core/filtering/FilterRule.h"

#include <QVector>

class CsvRecord;
class RecordNumbers;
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
    void reset_counts() { accepted = rejected = 0; }

private:
    QVector<FilterRule> rules;
    const ParameterDictionary *dictionary = nullptr;
    quint64 accepted = 0;
    quint64 rejected = 0;
};
