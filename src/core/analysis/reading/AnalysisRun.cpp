/*
 * Runs one analysis from start to end: decides the options, reads the logs one after another and
 * writes the analysis log through the caller's line writer. run_analysis settles the options
 * first, because read_logs takes them as set in the setup it is given. read_logs sends every log
 * through one scanner into one shared stage, so vectors, knock points and filter counts add up
 * over the whole run. Cancelling leaves either function early, without results.
 */
#include "core/analysis/reading/AnalysisRun.h"

#include "core/analysis/reading/AnalysisLogText.h"
#include "core/analysis/reading/FiniteReadings.h"
#include "core/analysis/reading/LogScanner.h"
#include "core/analysis/reading/RecordStage.h"
#include "core/analysis/reading/RunControl.h"
#include "core/mapping/LogFile.h"

#include <QElapsedTimer>

LogsReading read_logs(const QVector<RunLog> &logs, const ProcessingSetup &setup, const ParameterDictionary &dictionary,
                      int threads, RunControl &control, const LineWriter &log_line)
{
    // Every log's size is added before the first is read, so the bytes the scans report count
    // against the whole run.
    for (const RunLog &run_log : logs)
        control.add_total_bytes(run_log.log->size());
    const LogScanner scanner(setup, dictionary, LogScanner::Options{threads});
    const SteadyStateRule steady_state(setup.steady_state, setup.tune);
    if (steady_state.is_active() && steady_state.counts_records())
        log_line(analysis_log::steady_state_counts_records_line());
    LogsReading reading;
    RecordStage stage(setup);
    for (const RunLog &run_log : logs) {
        QElapsedTimer timer;
        timer.start();
        log_line(analysis_log::separator_line());
        log_line(analysis_log::parsing_line(run_log.path));
        const LogScanResult scan = scanner.scan(*run_log.log, stage, control);
        // Returning here skips take_results, so what earlier logs left in the stage is discarded
        // too.
        if (scan.cancelled) {
            log_line(analysis_log::cancelled_line());
            reading.cancelled = true;
            return reading;
        }
        const QString delay_line = stage.finish_log();
        log_line(analysis_log::completed_line(timer.elapsed()));
        if (!delay_line.isEmpty())
            log_line(delay_line);
        if (scan.malformed != 0)
            log_line(analysis_log::malformed_line(scan.malformed));
    }
    // Taken once, after the last log; dropping the non-finite readings here puts their count in
    // the results before the summary is written.
    reading.results = stage.take_results();
    drop_non_finite_readings(reading.results);
    return reading;
}

RunOutcome run_analysis(const RunInputs &inputs, RunControl &control, const LineWriter &log_line)
{
    RunOutcome outcome;
    for (const QString &note : inputs.notes)
        log_line(note);
    const CorrectionChoice correction = inputs.reading.reads_wideband()
        ? choose_correction(inputs.setup.correction.source, inputs.setup.columns,
                            inputs.setup.tune.closed_loop_target_lambda)
        : CorrectionChoice();
    outcome.decision = decide_options(inputs.setup.columns, inputs.maf_mode, correction);
    for (const QString &line : outcome.decision.log_lines)
        log_line(line);
    // `end` is still CouldNotRun here, and the lines just written report the decision.
    if (!outcome.decision.ok)
        return outcome;

    ProcessingSetup setup = inputs.setup;
    setup.options = outcome.decision.options;
    // Only the setup's copy loses the knock options; outcome.decision still reports them as
    // decided.
    if (!inputs.knock_points_wanted)
        setup.options.knock_analysis = setup.options.knock_from_retard = false;
    LogsReading reading = read_logs(inputs.logs, setup, inputs.dictionary, inputs.threads, control, log_line);
    // The outcome keeps its decision, but its results stay empty.
    if (reading.cancelled) {
        outcome.end = RunOutcome::End::Cancelled;
        return outcome;
    }
    outcome.results = std::move(reading.results);
    if (inputs.reading.reads_trim_format()) {
        const QString warning = outcome.results.trim_check.warning(setup.trim_format);
        if (!warning.isEmpty())
            log_line(warning);
    }
    QStringList filter_texts;
    for (const FilterRule &rule : inputs.setup.filters)
        filter_texts.append(filter_text(rule, inputs.dictionary));
    const bool by_filter = inputs.reading.writes_added_details();
    for (const QString &line : analysis_log::summary_lines(outcome.results, filter_texts, by_filter))
        log_line(line);
    outcome.end = RunOutcome::End::Done;
    return outcome;
}
