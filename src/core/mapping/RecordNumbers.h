#pragma once

#include "core/mapping/CsvRecord.h"
#include "core/mapping/ReadNumber.h"

#include <QChar>

#include <vector>

// The numbers in the cells of one record, each read at most once however many filters and results ask for
// it: a run reads the engine speed for two filters and a trim vector, and reading numbers is most of its work.
class RecordNumbers final {
public:
    explicit RecordNumbers(QChar decimal_point = QLatin1Char('.')) : decimal_point(decimal_point) {}

    // The record the next questions are about; it must stay alive and unchanged until the next start.
    void start(const CsvRecord &record)
    {
        current = &record;
        ++generation;
        if (entries.size() < size_t(record.size()))
            entries.resize(size_t(record.size()));
    }

    // The cell's number as read_number reads it: 0 and *ok false for a text that is not a number or a
    // column outside the record.
    double value(int column, bool *ok = nullptr)
    {
        if (!current || column < 0 || column >= current->size()) {
            if (ok)
                *ok = false;
            return 0;
        }
        Entry &entry = entries[size_t(column)];
        if (entry.generation != generation) {
            entry.value = read_number(current->field(column), &entry.ok, decimal_point);
            entry.generation = generation;
        }
        if (ok)
            *ok = entry.ok;
        return entry.value;
    }

private:
    struct Entry {
        quint64 generation = 0;
        double value = 0;
        bool ok = false;
    };

    QChar decimal_point;
    const CsvRecord *current = nullptr;
    quint64 generation = 0;
    std::vector<Entry> entries;
};
