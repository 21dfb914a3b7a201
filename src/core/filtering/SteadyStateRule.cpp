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
    , throttle_limit(setup.throttle_column >= 0 ? qMax(0.0, tune.steady_throttle_spread) : 0)
    , map_limit(setup.map_column >= 0 ? qMax(0.0, tune.steady_map_spread) : 0)
    , window(setup.time.exists() ? qMax(0.0, tune.steady_window) : 0)
    , hold_off(qMax(0.0, tune.steady_hold_off))
{
}

SteadyStateReading SteadyStateRule::read(RecordNumbers &numbers) const
{
    SteadyStateReading reading;
    if (!counts_records()) {
        if (setup.time.format == TimeFormat::Number) {
            reading.has_time = read_cell(numbers, setup.time.column, reading.time);
            reading.time *= setup.time.seconds_per_unit;
        } else {
            reading.has_time = setup.time.seconds_of_text(numbers.text(setup.time.column), reading.time);
        }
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

double SteadyStateRule::Spread::add(double value, double time, double window_start)
{
    // The window starts at the reading in force when it opens: the last one at or before its start, or the
    // one before this reading where that is later. Readings are told apart by their order, not their time: a
    // log that stamps whole seconds writes several readings with one time, and only the last of them was in
    // force when the next second began.
    const quint64 number = next_number++;
    opened.push_back({time, number});
    while (opened.size() > 2 && opened[1].time <= window_start)
        opened.pop_front();
    const quint64 first = opened.front().number;
    while (!highest.empty() && highest.back().value <= value)
        highest.pop_back();
    highest.push_back({number, value});
    while (!lowest.empty() && lowest.back().value >= value)
        lowest.pop_back();
    lowest.push_back({number, value});
    while (highest.front().number < first)
        highest.pop_front();
    while (lowest.front().number < first)
        lowest.pop_front();
    return highest.front().value - lowest.front().value;
}

void SteadyStateRule::Spread::clear()
{
    highest.clear();
    lowest.clear();
    opened.clear();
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
    // A clock time that falls by more than half a day has passed midnight: the log goes on.
    if (setup.time.format == TimeFormat::ClockTime) {
        reading.time += past.clock_days;
        if (past.has_time && reading.time < past.last_time - 43200) {
            past.clock_days += 86400;
            reading.time += 86400;
        }
    }
    // Time going back starts a new history, as a new log would.
    if (past.has_time && reading.time < past.last_time) {
        past.throttle.clear();
        past.map.clear();
        past.has_transient = false;
    }
    const double window_start = reading.time - window;
    bool unsteady = false;
    if (reading.has_throttle)
        unsteady = past.throttle.add(reading.throttle, reading.time, window_start) > throttle_limit;
    if (reading.has_map)
        unsteady = past.map.add(reading.map, reading.time, window_start) > map_limit || unsteady;
    past.has_time = true;
    past.last_time = reading.time;
    if (unsteady) {
        past.has_transient = true;
        past.transient_time = reading.time;
    }
    return !(past.has_transient && reading.time - past.transient_time <= hold_off);
}
