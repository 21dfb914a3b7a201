#include "core/filtering/SteadyStateRule.h"

#include "core/mapping/RecordNumbers.h"
#include "core/tuning/TuneValues.h"

#include <QtGlobal>

#include <cmath>

namespace {

// A cell as a number; false where the column lies outside the record or the text is not a number.
bool read_cell(RecordNumbers &numbers, int column, double &value)
{
    bool ok = false;
    value = numbers.value(column, &ok);
    return ok;
}

} // namespace

SteadyStateRule::SteadyStateRule(const SteadyStateSetup &setup, const TuneValues &tune)
    : setup(setup)
    , throttle_limit(setup.throttle_column >= 0 ? qMax(0.0, tune.steady_throttle_rate) : 0)
    , map_limit(setup.map_column >= 0 ? qMax(0.0, tune.steady_map_rate) : 0)
    , hold_off(qMax(0.0, tune.steady_hold_off))
{
}

SteadyStateReading SteadyStateRule::read(RecordNumbers &numbers) const
{
    SteadyStateReading reading;
    if (!counts_records()) {
        reading.has_time = read_cell(numbers, setup.time.column, reading.time);
        reading.time *= setup.time.seconds_per_unit;
    }
    if (throttle_limit > 0)
        reading.has_throttle = read_cell(numbers, setup.throttle_column, reading.throttle);
    if (map_limit > 0) {
        reading.has_map = read_cell(numbers, setup.map_column, reading.map);
        reading.map *= setup.map_to_kpa;
    }
    return reading;
}

void SteadyStateRule::start_log()
{
    history = History();
    records_judged = 0;
}

// Takes a new reading of one quantity in; true when it moved faster than `limit` since the last one. A reading
// at the same time as the last one is left out, so that the next later reading measures the change from it.
bool SteadyStateRule::moved_too_fast(History::LastReading &last, double value, double time, double limit)
{
    if (last.seen && time <= last.time)
        return false;
    const bool fast = last.seen && std::abs(value - last.value) > limit * (time - last.time);
    last = {true, value, time};
    return fast;
}

bool SteadyStateRule::judge(SteadyStateReading reading)
{
    if (counts_records()) {
        reading.time = records_judged++;
        reading.has_time = true;
    }
    History &past = history;
    if (!reading.has_time)
        return !(past.has_transient && past.last_time - past.transient_time <= hold_off);
    // Time going back starts a new history, as a new log would.
    if (past.has_time && reading.time < past.last_time)
        past = History();
    bool fast = false;
    if (reading.has_throttle)
        fast = moved_too_fast(past.throttle, reading.throttle, reading.time, throttle_limit);
    if (reading.has_map)
        fast = moved_too_fast(past.map, reading.map, reading.time, map_limit) || fast;
    past.has_time = true;
    past.last_time = reading.time;
    if (fast) {
        past.has_transient = true;
        past.transient_time = reading.time;
    }
    return !(past.has_transient && reading.time - past.transient_time <= hold_off);
}
