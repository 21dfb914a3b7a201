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

// Takes a new reading of one quantity in; true when it moved faster than `limit` since the last one. A reading
// at the same time as the last one is left out, so that the next later reading measures the change from it.
bool moved_too_fast(SteadyStateHistory::LastReading &last, double value, double time, double limit)
{
    if (last.seen && time <= last.time)
        return false;
    const bool fast = last.seen && std::abs(value - last.value) > limit * (time - last.time);
    last = {true, value, time};
    return fast;
}

} // namespace

SteadyStateHistory SteadyStateHistory::shifted(double offset) const
{
    SteadyStateHistory moved = *this;
    moved.last_time += offset;
    moved.throttle.time += offset;
    moved.map.time += offset;
    moved.transient_time += offset;
    return moved;
}

SteadyStateRule::SteadyStateRule(const SteadyStateSetup &setup, const TuneValues &tune)
    : setup(setup)
    , throttle_limit(setup.throttle_column >= 0 ? qMax(0.0, tune.steady_throttle_rate) : 0)
    , map_limit(setup.map_column >= 0 ? qMax(0.0, tune.steady_map_rate) : 0)
    , hold_off(qMax(0.0, tune.steady_hold_off))
{
}

void SteadyStateRule::start_log()
{
    history = SteadyStateHistory();
    settling = Settling();
    records_read = 0;
}

void SteadyStateRule::start_piece()
{
    start_log();
    settling.settled = false;
}

SteadyStateReading SteadyStateRule::read(RecordNumbers &numbers)
{
    SteadyStateReading reading;
    if (counts_records()) {
        reading.time = records_read++;
        reading.has_time = true;
    } else {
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

bool SteadyStateRule::is_steady(SteadyStateHistory &past, const SteadyStateReading &reading) const
{
    if (!reading.has_time)
        return !(past.has_transient && past.last_time - past.transient_time <= hold_off);
    if (past.has_time && reading.time < past.last_time)
        past = SteadyStateHistory();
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

SteadyStateRule::Verdict SteadyStateRule::judge(const SteadyStateReading &reading)
{
    const bool time_went_back = reading.has_time && history.has_time && reading.time < history.last_time;
    const bool steady = is_steady(history, reading);
    if (!settling.settled) {
        settle(reading, time_went_back);
        return Verdict::Unsettled;
    }
    return steady ? Verdict::Steady : Verdict::Unsteady;
}

SteadyStateRule::Verdict SteadyStateRule::judge(RecordNumbers &numbers, SteadyStateReading &reading)
{
    reading = read(numbers);
    return judge(reading);
}

void SteadyStateRule::settle(const SteadyStateReading &reading, bool time_went_back)
{
    // Time going back within the piece starts the same new history the whole log starts there.
    if (time_went_back) {
        settling.settled = true;
        return;
    }
    if (!reading.has_time)
        return;
    if (!settling.first_seen) {
        settling.first_seen = true;
        settling.first_time = reading.time;
        settling.uncertain_until = reading.time;
    }
    const auto learn = [&](bool &known, bool has_reading) {
        if (!known && has_reading && reading.time > settling.first_time) {
            known = true;
            settling.uncertain_until = qMax(settling.uncertain_until, reading.time);
        }
    };
    learn(settling.throttle_known, reading.has_throttle);
    learn(settling.map_known, reading.has_map);
    settling.settled = (throttle_limit <= 0 || settling.throttle_known) && (map_limit <= 0 || settling.map_known)
        && reading.time - settling.uncertain_until > hold_off;
}
