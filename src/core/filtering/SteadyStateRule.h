#pragma once

#include "core/filtering/SteadyStateSetup.h"

class RecordNumbers;
struct TuneValues;

// One record as the rule sees it. A reading that is not a number is absent: it neither marks nor hides a change.
struct SteadyStateReading {
    double time = 0; // seconds, or the record's number in a log without a time column
    double throttle = 0;
    double map = 0; // kPa
    bool has_time = false;
    bool has_throttle = false;
    bool has_map = false;
};

// Keeps records taken during throttle and MAP transients out of the trim table: a record is unsteady when,
// within the hold-off before it (itself included), the throttle changed faster than its rate limit or MAP
// faster than its own, each rate taken from a reading to the next reading of the same quantity. A log without
// a time column counts records: the hold-off is a number of records and the rates are per record.
//
// The history belongs to one log, in record order; the first records of a log are judged on the history they
// have. Time that goes backwards (logs joined into one file) starts a new history, as a new log would. A
// record without a readable time changes nothing and is judged at the time of the record before it.
class SteadyStateRule final {
public:
    SteadyStateRule(const SteadyStateSetup &setup, const TuneValues &tune);

    // Enabled, with a throttle or MAP column whose limit is above 0.
    bool is_active() const { return setup.enabled && (throttle_limit > 0 || map_limit > 0); }
    bool counts_records() const { return !setup.time.exists(); }

    // The readings of the record `numbers` was started on. Needs no history: in a log without a time column
    // the record's number is given when it is judged.
    SteadyStateReading read(RecordNumbers &numbers) const;

    // A log starts: its history is empty.
    void start_log();
    // Whether the next record of the log is steady; its reading then joins the history.
    bool judge(SteadyStateReading reading);

private:
    // What the rule remembers of the records before the next one.
    struct History {
        struct LastReading {
            bool seen = false;
            double value = 0;
            double time = 0;
        };

        bool has_time = false;
        double last_time = 0;
        LastReading throttle;
        LastReading map;
        bool has_transient = false;
        double transient_time = 0; // the latest record that ended a change faster than its limit
    };

    static bool moved_too_fast(History::LastReading &last, double value, double time, double limit);

    SteadyStateSetup setup;
    double throttle_limit = 0;
    double map_limit = 0;
    double hold_off = 0;
    History history;
    double records_judged = 0;
};
