#include "core/analysis/knock/KnockRule.h"

#include "core/analysis/reading/RecordArithmetic.h"

#include <limits>

void KnockRule::start_log()
{
    last_count = knock_baseline;
    // Nothing compares higher than NaN: neither a log's first record nor one after a blank retard is a knock.
    last_retard = std::numeric_limits<float>::quiet_NaN();
}

std::optional<KnockPoint> KnockRule::from_counter(quint32 counter, float rpm, float map)
{
    const quint32 previous = last_count;
    last_count = counter;
    if (!(counter > previous))
        return std::nullopt;
    KnockPoint point;
    point.rpm = rpm;
    point.map = map;
    point.count = knock_rise(counter, previous);
    return point;
}

std::optional<KnockPoint> KnockRule::from_retard(float retard, float rpm, float map)
{
    const float previous = last_retard;
    last_retard = retard;
    if (!(retard > previous))
        return std::nullopt;
    KnockPoint point;
    point.rpm = rpm;
    point.map = map;
    point.source = KnockSource::Retard;
    point.retard = retard;
    return point;
}
