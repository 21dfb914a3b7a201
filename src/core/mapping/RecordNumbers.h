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
        width = unsigned(record.size());
        ++generation;
        if (entries.size() < width)
            entries.resize(width);
    }

    // The cell's number as read_number reads it: 0 and *ok false for a text that is not a number or a
    // column outside the record.
    double value(int column, bool *ok = nullptr)
    {
        // A negative column wraps around to far beyond any record.
        if (unsigned(column) >= width) {
            if (ok)
                *ok = false;
            return 0;
        }
        Entry &entry = entries[unsigned(column)];
        if (entry.generation != generation)
            read(entry, column);
        if (ok)
            *ok = entry.ok;
        return entry.value;
    }

    // The cell's text; empty for a column outside the record.
    QStringView text(int column) const
    {
        return unsigned(column) < width ? current->field(column) : QStringView();
    }

private:
    struct Entry {
        quint64 generation = 0;
        double value = 0;
        bool ok = false;
    };

    // Out of line, so that the lookups of numbers already read stay small enough to inline everywhere.
    Q_NEVER_INLINE void read(Entry &entry, int column)
    {
        entry.value = read_number(current->field(column), &entry.ok, decimal_point);
        entry.generation = generation;
    }

    QChar decimal_point;
    const CsvRecord *current = nullptr;
    unsigned width = 0; // of the current record; none before the first
    quint64 generation = 0;
    std::vector<Entry> entries;
};
