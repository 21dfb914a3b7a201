/*
 * Gives the number in a cell of the current record, converting its text on the first request and
 * answering repeats from the entry kept for that column.
 */
#include "core/mapping/RecordNumbers.h"

#include "core/mapping/ReadNumber.h"

double RecordNumbers::value(int column, bool *ok)
{
    if (!current || column < 0 || column >= current->size()) {
        if (ok)
            *ok = false;
        return 0;
    }
    if (size_t(column) >= entries.size())
        entries.resize(size_t(column) + 1);
    Entry &entry = entries[size_t(column)];
    // A stamp from an earlier record marks the entry as stale, so a new record needs no clearing.
    if (entry.generation != generation) {
        entry.value = read_number(current->field(column), &entry.ok, decimal_point);
        entry.generation = generation;
    }
    if (ok)
        *ok = entry.ok;
    return entry.value;
}
