#pragma once

#include "core/analysis/knock/KnockPoint.h"
#include "core/filtering/FilterRule.h"

#include <QVector>

#include <optional>

// How a run reads knock. Left as it is, every rise of the counter (or of the retard) is a knock, at any RPM,
// as the first version read it.
struct KnockReading {
    // Reads a counter as the engine computer keeps it: a wrap of an 8- or 16-bit counter is a rise, a jump no
    // knock can make is a glitch, and knock retard may be logged as negative degrees.
    bool counts_knocks = false;
    double min_rpm = 0; // no knock points below it: the engine is cranking
};

// The knock reading that counts knocks, below the RPM filter's lower limit (the largest among `filters` on
// `rpm_column`), or below the filters' default limit where no filter sets one.
KnockReading counting_knock_reading(const QVector<FilterRule> &filters, int rpm_column);

// Finds knock in a log's records, in record order: a rise of the knock counter since the record before, or,
// in a log without a counter, a rise of the knock retard. A drop of the counter is a reset or a wrap: it only
// sets the new baseline, unless the reading counts knocks and the drop is a wrap.
class KnockRule final {
public:
    KnockRule() = default;
    explicit KnockRule(const KnockReading &reading);

    // A log starts: its first record sets the baseline.
    void start_log();
    // The knock the next record's counter makes, or nothing.
    std::optional<KnockPoint> from_counter(quint32 counter, float rpm, float map);
    // The knock the next record's retard makes, or nothing.
    std::optional<KnockPoint> from_retard(float retard, float rpm, float map);

    // The largest rise of the counter between two records that a knock can make; beyond it, a glitch. Real
    // logs rise by a few hundred at most; glitches set the counter's top bit.
    static constexpr quint32 most_knocks_per_record = 4096;

private:
    std::optional<KnockPoint> counted_rise(quint32 counter, float rpm, float map);
    std::optional<KnockPoint> counted_retard(float retard, float rpm, float map);

    KnockReading reading;
    quint32 last_count = 0;
    float last_retard = 0;
    // For a reading that counts knocks.
    bool has_count = false;
    quint32 highest_count = 0; // glitches left out: tells an 8-bit counter from a 16-bit one
    bool retard_seen_positive = false;
    bool retard_seen_negative = false;
};

// The knock counter's value before the first record of a log: chosen so that a log's first record sets the
// baseline rather than counting as a rise from zero.
constexpr quint32 knock_baseline = 0xFFFF;

// Which rule found a knock point, as the knock map's tooltip and korvane-cli name it.
QString knock_rule_name(KnockSource source);
