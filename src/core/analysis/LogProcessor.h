#pragma once

#include "core/analysis/AnalysisColumns.h"
#include "core/analysis/AnalysisOptions.h"
#include "core/analysis/RecordArithmetic.h"
#include "core/analysis/KnockPoint.h"
#include "core/analysis/TrimVector.h"
#include "core/filtering/FilterChain.h"
#include "core/filtering/FilterRule.h"
#include "core/mapping/RecordNumbers.h"
#include "core/filtering/SteadyStateRule.h"
#include "core/mapping/TrimFormat.h"
#include "core/mapping/TrimFormatCheck.h"
#include "core/mapping/UnitConversion.h"
#include "core/tuning/TuneValues.h"

#include <QString>
#include <QVector>

#include <optional>
#include <vector>


class CsvRecord;
class ParameterDictionary;

// Everything a run reads besides the logs, taken once when it starts.
struct ProcessingSetup {
    AnalysisColumns columns;
    AnalysisOptions options;
    TrimFormat trim_format = TrimFormat::Raw;
    TuneValues tune; // the integrator limits and reduction are used here
    QVector<FilterRule> filters;
    // MAP to kPa and MAF to g/s for the trim vectors and knock points; filters compare the logged values.
    UnitConversion map_conversion;
    UnitConversion maf_conversion;
    SteadyStateSetup steady_state; // its limits are in `tune`
};

// What a run leaves for the trim table and the knock map.
struct RunResults {
    QVector<TrimVector> trim_vectors;
    QVector<KnockPoint> knock_points;
    quint64 records_accepted = 0;
    quint64 records_rejected = 0;
    // The BLM Bank A values as logged, to tell whether they fit the trim format.
    TrimFormatCheck trim_check;
    quint64 records_unsteady = 0; // of the rejected: passed every filter, held back by the steady-state rule
    QVector<quint64> rejected_by_filter; // per filter, in evaluation order
    quint64 readings_not_finite = 0; // trim vectors and knock points dropped for a reading beyond any number
};

// The knock counter (or retard) where a piece of a log begins and ends. Whether the first record's reading is
// a rise depends on the record before it, which another piece holds: it is judged when the pieces are joined.
struct KnockEdge {
    bool seen = false;          // the piece holds a record
    quint32 first_count = 0;
    float first_rpm = 0;
    float first_map = 0;
    quint32 last_count = 0;
    float first_retard = 0;
    float last_retard = 0;
};

// The knock retard before the first record of a log: no retard is higher than it, so a log's first record
// sets the baseline.
float knock_retard_baseline();
// The knock a record whose retard rose above the one before makes, or nothing.
std::optional<KnockPoint> knock_from_retard(float retard, float previous, float rpm, float map);

// A record near the start of a piece of a log whose steady-state verdict waits for the history before the
// piece; what it makes if it turns out steady is kept with it.
struct UnsettledRecord {
    SteadyStateReading reading;
    bool passed_filters = false;
    bool has_vector = false;
    TrimVector vector;
    double logged_trim = 0; // BLM Bank A as logged, for the trim format check
};

// The steady-state rule where a piece of a log begins and ends: the records whose verdict is left to the
// joining, and the history the piece ended with (in its own record numbers), which is the log's own once the
// piece settled.
struct SteadyStateEdge {
    std::vector<UnsettledRecord> unsettled;
    bool settled = false;
    SteadyStateHistory history;
};

// Turns records into trim vectors and knock points. Each record is read once, in place, and only the fields
// the options need are converted to numbers. One processor reads one stream of records: a whole log, or one
// piece of it when a log is read on several threads.
class LogProcessor final {
public:
    // `decimal_point` is the log's, for the numbers its cells hold.
    LogProcessor(const ProcessingSetup &setup, const ParameterDictionary &dictionary,
                 QChar decimal_point = QLatin1Char('.'));
    Q_DISABLE_COPY_MOVE(LogProcessor)

    // A new log starts: its first record sets the knock counter's baseline rather than rising from zero.
    void start_log();
    // A piece of a log starts: the first record's counter is kept in the edge instead of judged.
    void start_piece();
    // The per-record pipeline: count it through the filters and the steady-state rule, then make a trim vector
    // and a knock point.
    void process_record(const CsvRecord &record);

    // The results with the filter counts so far; the processor starts afresh.
    RunResults take_results();
    // The same, with the lists copied at their own length: the processor keeps the room its lists grew to for
    // the next piece. A reader of many pieces would otherwise make that room afresh for each, and fresh memory
    // costs a page fault for every 4 KiB.
    RunResults take_piece_results();
    const KnockEdge &knock_edge() const { return edge; }
    SteadyStateEdge steady_state_edge() const;

private:
    // Whether a record that did or did not pass the filters stays accepted after the steady-state rule.
    bool judge_steady_state(bool passed);
    TrimVector trim_vector();
    void make_knock_point();
    void make_retard_knock_point();
    float multiplier(int column) { return trim_multiplier(number(column), trim_format); }
    double number(int column) { return numbers.value(column); }

    AnalysisColumns columns;
    AnalysisOptions options;
    TrimFormat trim_format = TrimFormat::Raw;
    TuneValues tune;
    UnitConversion map_conversion;
    UnitConversion maf_conversion;
    RecordNumbers numbers;
    FilterChain filters;
    SteadyStateRule steady_state;
    bool steady_state_active = false;
    std::vector<UnsettledRecord> unsettled;
    quint64 unsettled_passed = 0; // unsettled records that passed the filters: counted when they are settled
    RunResults results;
    quint32 last_knock_count = 0;
    float last_retard = 0;
    bool first_count_pending = false;
    KnockEdge edge;
};

// The knock counter's value before the first record of a log: chosen so that a log's first record sets the
// baseline rather than counting as a rise from zero.
constexpr quint32 knock_baseline = 0xFFFF;
