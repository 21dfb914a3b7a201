#include "core/analysis/knock/KnockRule.h"

#include "core/analysis/reading/RecordArithmetic.h"

#include <cmath>
#include <limits>

namespace {

// The RPM filter's default lower limit: below it the engine cranks.
constexpr double cranking_rpm = 500;

KnockPoint point_at(float rpm, float map, KnockSource source)
{
    KnockPoint point;
    point.rpm = rpm;
    point.map = map;
    point.source = source;
    return point;
}

} // namespace

KnockReading counting_knock_reading(const QVector<FilterRule> &filters, int rpm_column)
{
    KnockReading reading;
    reading.counts_knocks = true;
    bool limited = false;
    for (const FilterRule &rule : filters) {
        const bool lower_limit = rule.operation == FilterOperation::GreaterThan
            || rule.operation == FilterOperation::GreaterOrEqual;
        if (rpm_column >= 0 && rule.column == rpm_column && lower_limit) {
            reading.min_rpm = limited ? qMax(reading.min_rpm, rule.value) : rule.value;
            limited = true;
        }
    }
    if (!limited)
        reading.min_rpm = cranking_rpm;
    return reading;
}

KnockRule::KnockRule(const KnockReading &reading)
    : reading(reading)
{
}

void KnockRule::start_log()
{
    last_count = knock_baseline;
    // Nothing compares higher than NaN: neither a log's first record nor one after a blank retard is a knock.
    last_retard = std::numeric_limits<float>::quiet_NaN();
    has_count = false;
    highest_count = 0;
    retard_seen_positive = retard_seen_negative = false;
}

std::optional<KnockPoint> KnockRule::from_counter(quint32 counter, float rpm, float map)
{
    if (reading.counts_knocks)
        return counted_rise(counter, rpm, map);
    const quint32 previous = last_count;
    last_count = counter;
    if (!(counter > previous))
        return std::nullopt;
    KnockPoint point = point_at(rpm, map, KnockSource::Counter);
    point.count = knock_rise(counter, previous);
    return point;
}

std::optional<KnockPoint> KnockRule::counted_rise(quint32 counter, float rpm, float map)
{
    const quint32 previous = last_count;
    const bool had_count = has_count;
    last_count = counter;
    has_count = true;
    if (!had_count) {
        highest_count = counter;
        return std::nullopt;
    }
    KnockSource source = KnockSource::Counter;
    quint32 rise = 0;
    if (counter > previous) {
        rise = counter - previous;
        // A glitch sets no new highest count: the counter's width is judged on what it really counts.
        if (rise > most_knocks_per_record)
            return std::nullopt;
    } else if (counter < previous && highest_count <= 0xFFFF) {
        // A drop is a wrap where the counter went round its top by less than a quarter of its range: a reset
        // drops to near zero from anywhere.
        const quint32 range = highest_count <= 0xFF ? 0x100 : 0x10000;
        const quint32 wrapped = counter + range - previous;
        if (previous < range && wrapped <= qMin(range / 4, most_knocks_per_record)) {
            rise = wrapped;
            source = KnockSource::CounterWrap;
        }
    }
    highest_count = qMax(highest_count, counter);
    if (rise == 0 || double(rpm) < reading.min_rpm)
        return std::nullopt;
    KnockPoint point = point_at(rpm, map, source);
    point.count = qint32(rise);
    return point;
}

std::optional<KnockPoint> KnockRule::from_retard(float retard, float rpm, float map)
{
    if (reading.counts_knocks)
        return counted_retard(retard, rpm, map);
    const float previous = last_retard;
    last_retard = retard;
    if (!(retard > previous))
        return std::nullopt;
    KnockPoint point = point_at(rpm, map, KnockSource::Retard);
    point.retard = retard;
    return point;
}

std::optional<KnockPoint> KnockRule::counted_retard(float retard, float rpm, float map)
{
    // The convention is told from the values so far: retard is negative where every pulled degree the log
    // showed was below 0.
    retard_seen_positive = retard_seen_positive || retard > 0;
    retard_seen_negative = retard_seen_negative || retard < 0;
    const bool negative = retard_seen_negative && !retard_seen_positive;
    const float previous = last_retard;
    last_retard = retard;
    const float pulled = negative ? -retard : retard;
    const float pulled_before = negative ? -previous : previous;
    if (!(pulled > pulled_before) || double(rpm) < reading.min_rpm)
        return std::nullopt;
    KnockPoint point = point_at(rpm, map, negative ? KnockSource::NegativeRetard : KnockSource::Retard);
    point.retard = retard;
    return point;
}

QString knock_rule_name(KnockSource source)
{
    switch (source) {
    case KnockSource::Counter: return QStringLiteral("counter rise");
    case KnockSource::CounterWrap: return QStringLiteral("counter wrap");
    case KnockSource::Retard: return QStringLiteral("retard rise");
    case KnockSource::NegativeRetard: return QStringLiteral("negative retard growth");
    }
    return QString();
}
