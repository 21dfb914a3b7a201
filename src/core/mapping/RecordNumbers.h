#pragma once

#include "core/mapping/CsvRecord.h"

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
    }

    // The cell's number as read_number reads it: 0 and *ok false for a text that is not a number or a
    // column outside the record.
    double value(int column, bool *ok = nullptr);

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
