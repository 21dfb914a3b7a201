#pragma once

#include "core/analysis/correction/WidebandRecords.h"
#include "core/analysis/knock/KnockRule.h"
#include "core/analysis/reading/ProcessingSetup.h"
#include "core/analysis/reading/RecordRow.h"
#include "core/analysis/reading/RunResults.h"
#include "core/filtering/SteadyStateRule.h"

#include <memory>

// The part of the processing that looks at earlier records: takes every row of a log once, in record order,
// runs the rules that need the records before (the steady-state rule, the knock rise), counts the records and
// makes the trim vectors and knock points. One stage serves a whole run.
class RecordStage final {
public:
    explicit RecordStage(const ProcessingSetup &setup);
    Q_DISABLE_COPY_MOVE(RecordStage)

    // A new log starts: the rules forget the records before (a log still held by the wideband is finished).
    void start_log();
    // The log ends: the wideband corrects the records still waiting for later readings. Returns the analysis
    // log line on the wideband's delay; empty without the wideband correction.
    QString finish_log();
    void take_row(const RecordRow &row)
    {
        bool accepted = row.passed_filters;
        if (steady_state_active && !steady_state.judge(row.reading) && accepted) {
            ++results.records_unsteady;
            accepted = false;
        }
        if (accepted) {
            ++results.records_accepted;
            if (makes_vectors) {
                if (checks_trims)
                    results.trim_check.add(row.logged_trim);
                // The wideband makes its vectors once it has lined the sensor up; an average follows the
                // trims' vectors only.
                if (!wideband) {
                    results.trim_vectors.append(row.vector);
                    if (gathers_averages)
                        results.averaged_readings.append(row.averaged);
                }
            }
        } else {
            ++results.records_rejected;
        }
        if (wideband)
            wideband->add(row, accepted, results);
        if (knock_from_retard)
            add(knock.from_retard(row.knock_retard, row.vector.rpm, row.vector.map));
        else if (knock_from_counter)
            add(knock.from_counter(row.knock_count, row.vector.rpm, row.vector.map));
    }
    // Adds the per-filter counts of the makers of the rows: a row only tells whether it passed.
    void add_rejections(const QVector<quint64> &by_filter);
    // Makes room for the trim vectors of `records` more records. Where the list must grow, it grows to hold
    // `expected_records` more at once: growing step by step would copy the list over and over, each time into
    // fresh memory.
    void reserve_vectors(int records, double expected_records);

    // The results so far, the log held by the wideband finished; the stage starts afresh.
    RunResults take_results();

private:
    void add(const std::optional<KnockPoint> &point)
    {
        if (point)
            results.knock_points.append(*point);
    }

    SteadyStateRule steady_state;
    KnockRule knock;
    const bool steady_state_active;
    const bool makes_vectors;
    const bool checks_trims; // the fuel trims are read
    const bool knock_from_retard;
    const bool knock_from_counter;
    const bool gathers_averages;
    const int filter_count;
    RunResults results;
    std::unique_ptr<WidebandRecords> wideband; // where the wideband correction runs
};
