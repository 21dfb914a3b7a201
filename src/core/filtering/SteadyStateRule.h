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

// What the rule remembers of the records before the next one.
struct SteadyStateHistory {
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

    // The same history for records numbered `offset` further on.
    SteadyStateHistory shifted(double offset) const;
};

// Keeps records taken during throttle and MAP transients out of the trim table: a record is unsteady when,
// within the hold-off before it (itself included), the throttle changed faster than its rate limit or MAP
// faster than its own, each rate taken from a reading to the next reading of the same quantity. A log without
// a time column counts records: the hold-off is a number of records and the rates are per record.
//
// The history belongs to one log, in record order; the first records of a log are judged on the history they
// have. Time that goes backwards (logs joined into one file) starts a new history, as a new log would. A
// record without a readable time changes nothing and is judged at the time of the record before it.
//
// A piece of a log read on its own thread starts without its history. Its first records may depend on it: the
// rule calls them unsettled until the piece's own records fix every verdict that follows, and the reader
// of the pieces judges them again with the history the piece before ended in (`is_steady` on the readings).
class SteadyStateRule final {
public:
    enum class Verdict { Steady, Unsteady, Unsettled };

    SteadyStateRule(const SteadyStateSetup &setup, const TuneValues &tune);

    // Enabled, with a throttle or MAP column whose limit is above 0.
    bool is_active() const { return setup.enabled && (throttle_limit > 0 || map_limit > 0); }
    bool counts_records() const { return !setup.time.exists(); }

    // A log starts: its history is known to be empty.
    void start_log();
    // A piece of a log starts: its history is unknown.
    void start_piece();

    // Judges a reading in record order and adds it to the history.
    Verdict judge(const SteadyStateReading &reading);
    // The same for the next record of the log, read through `numbers`, whose reading it leaves in `reading`.
    Verdict judge(RecordNumbers &numbers, SteadyStateReading &reading);

    // The rule's one step: whether a reading is steady after a history, which then takes the reading in.
    bool is_steady(SteadyStateHistory &history, const SteadyStateReading &reading) const;
    const SteadyStateHistory &current_history() const { return history; }
    bool is_settled() const { return settling.settled; }

private:
    // How far a piece is from knowing its verdicts. Until its first readings with a time after its first time,
    // the piece's last readings may differ from the log's (an earlier reading of the same quantity was the
    // last one); every change it saw until then may have been faster or slower than it seemed. Once the
    // hold-off has passed since, the history before the piece matters no more.
    struct Settling {
        bool settled = true;
        bool first_seen = false;
        double first_time = 0;
        bool throttle_known = false;
        bool map_known = false;
        double uncertain_until = 0;
    };

    SteadyStateReading read(RecordNumbers &numbers);
    void settle(const SteadyStateReading &reading, bool time_went_back);

    SteadyStateSetup setup;
    double throttle_limit = 0;
    double map_limit = 0;
    double hold_off = 0;
    SteadyStateHistory history;
    Settling settling;
    double records_read = 0;
};
