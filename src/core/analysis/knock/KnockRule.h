#pragma once

#include "core/analysis/knock/KnockPoint.h"

#include <optional>

// Finds knock in a log's records, in record order: a rise of the knock counter since the record before, or,
// in a log without a counter, a rise of the knock retard. A drop of the counter is a reset or a wrap: it only
// sets the new baseline.
class KnockRule final {
public:
    // A log starts: its first record sets the baseline.
    void start_log();
    // The knock the next record's counter makes, or nothing.
    std::optional<KnockPoint> from_counter(quint32 counter, float rpm, float map);
    // The knock the next record's retard makes, or nothing.
    std::optional<KnockPoint> from_retard(float retard, float rpm, float map);

private:
    quint32 last_count = 0;
    float last_retard = 0;
};

// The knock counter's value before the first record of a log: chosen so that a log's first record sets the
// baseline rather than counting as a rise from zero.
constexpr quint32 knock_baseline = 0xFFFF;
