#pragma once

#include "core/filtering/SteadyStateSetup.h"

#include <QtGlobal>

#include <deque>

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

// Keeps records taken during throttle and MAP transients out of the trim table: a record is unsteady when the
// throttle's spread (highest less lowest reading) over the window before it, itself included, exceeds its limit
// or MAP's spread exceeds its own; every record within the hold-off after an unsteady one is unsteady too. The
// window starts with the quantity's reading in force when it opens (the last one at or before its start), and
// always reaches back at least to the reading before: a slow log still sees a step, and a log read every 0.27 s
// sees a throttle opening over three readings rather than over two.
// Spreads rather than rates: on a fast log the sensors' own noise between two readings is a high rate, while a
// spread over half a second stays as small as the noise.
//
// A log without a time column counts records: the window is the record before and the hold-off a number of
// records. The history belongs to one log, in record order; the first records of a log are judged on the
// history they have. Time that goes backwards (logs joined into one file) starts a new history, as a new log
// would. A record without a readable time changes nothing and is judged at the time of the record before it.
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
    // The readings of one quantity within the window, as the highest and the lowest still to come: each keeps
    // the readings no later reading outdoes, oldest first, so their fronts are the window's extremes.
    class Spread {
    public:
        // Takes a reading at `time` in and forgets those before the window that starts at `window_start`, but
        // never the one in force at its start nor the reading before; returns the spread over what is left.
        double add(double value, double time, double window_start);
        void clear();

    private:
        struct Reading {
            quint64 number; // in the order of taking
            double value;
        };
        struct Taken {
            double time;
            quint64 number;
        };
        std::deque<Reading> highest;
        std::deque<Reading> lowest;
        std::deque<Taken> opened; // the readings in the window, and the one in force when it opens
        quint64 next_number = 0;
    };

    // What the rule remembers of the records before the next one.
    struct History {
        bool has_time = false;
        double last_time = 0;
        Spread throttle;
        Spread map;
        bool has_transient = false;
        double transient_time = 0; // the latest unsteady record
        double clock_days = 0;     // seconds added to a clock time for each midnight passed
    };

    SteadyStateSetup setup;
    double throttle_limit = 0;
    double map_limit = 0;
    double window = 0;
    double hold_off = 0;
    History history;
    double records_judged = 0;
};
