#pragma once

#include "core/analysis/correction/CorrectionSource.h"
#include "core/analysis/reading/AnalysisColumns.h"
#include "core/analysis/reading/AnalysisRun.h"
#include "core/common/Failure.h"
#include "core/analysis/trim/CellPresentation.h"
#include "core/analysis/trim/ClipboardRewrite.h"
#include "core/analysis/trim/TrimMethod.h"
#include "core/analysis/trim/TrimTable.h"
#include "core/filtering/FilterRule.h"
#include "core/mapping/ColumnMapping.h"
#include "core/mapping/LoadAxis.h"
#include "core/mapping/LogLayout.h"
#include "core/filtering/SteadyStateSetup.h"
#include "core/mapping/ParameterDictionary.h"
#include "core/mapping/ReadingPolicy.h"
#include "core/mapping/RecognisedColumn.h"
#include "core/mapping/TrimFormatFromValues.h"
#include "core/tuning/TuneValues.h"

#include <QHash>
#include <QMap>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>

class LogFile;
struct TableLayout;

// The trim table of one layout and method: the computed cells and what each shows.
struct TrimTableResult {
    TrimCells cells;
    TrimTableView view;
};

// The trim table of `vectors` for a layout and a method. A pure function of its arguments, so it may run on
// any thread.
TrimTableResult compute_trim_table(const QVector<TrimVector> &vectors, const TableLayout &layout, TrimMethod method,
                                   const TuneValues &tune);

// Everything an analysis works from, in one place: the loaded logs with the reference log and its header, the
// column chosen for each analysis parameter, the record filters, the trim format and the tuning values, and
// the results of the last run. The windows edit and show a session; korvane-cli fills one from its options;
// the tests and benchmarks use one directly.
class AnalysisSession final {
public:
    // The tuning values are read from `store` whenever something is computed, and hand-chosen columns kept in
    // it; the store must outlive the session. `reading` says how logs are read and columns found.
    explicit AnalysisSession(QSettings &store, ReadingPolicy reading = ReadingPolicy());
    Q_DISABLE_COPY_MOVE(AnalysisSession)
    ~AnalysisSession();

    // Loads a log; nothing when it was added, else why not. The first log
    // loaded while none is becomes the reference: its header is adopted, every column is detected afresh and
    // the automatic filters replace the filters. Every later log must have the same header.
    Outcome add_log(const QString &path);
    // Removes a loaded log; a failure when it is not loaded. When the reference log goes, the
    // first remaining log by path takes its place and the columns return to the detected ones; removing the
    // last log forgets the header, the columns and the filters.
    Outcome remove_log(const QString &path);
    // The loaded logs by path, ascending: the order a run reads them in.
    QStringList log_paths() const { return logs.keys(); }
    bool has_logs() const { return !logs.isEmpty(); }
    // The settings store the session reads, which the windows showing it share.
    QSettings &settings_store() const { return store; }
    const ParameterDictionary &dictionary() const { return mapping; }
    const ReadingPolicy &reading_policy() const { return reading; }

    // The column of each analysis parameter: detected (or remembered) when the reference log loads, then as
    // chosen.
    AnalysisColumns columns() const { return column_map.analysis_columns(); }
    // A column chosen for this session only; -1 for none. Any parameter a log header can hold is chosen: the
    // automatic filters and the steady-state rule read the throttle, coolant and loop-state columns as chosen.
    void set_column(ParameterId id, int column);
    // A column the user chose: remembered for logs with the same header, when logs are recognised.
    void choose_column(ParameterId id, int column);
    // Back to the detected column; a remembered choice is forgotten.
    void reset_column(ParameterId id);
    // How the parameter's column was found, its unit as the log writes it and the conversion the analysis
    // applies to it.
    RecognisedColumn column_details(ParameterId id) const;
    // For a parameter left unmapped, the column whose name came closest and why it was not taken; none where
    // the parameter is mapped or no name came close.
    ClosestColumn closest_column(ParameterId id) const;
    // Why the trim format changed as the reference log loaded (the trims' values, or OBD-II trim names, told
    // another format than 0-255); empty where it stayed 0-255. Told afresh for every new reference log.
    const QString &trim_format_reason() const { return told_trim_format_reason; }
    // Where the format in use is not the one the reference log's trim values tell, a line saying so; empty
    // otherwise.
    QString trim_format_contradiction() const;

    // The table's load axis, as the MAP row's column gives it: manifold pressure unless the log held none (its
    // engine load, else its MAF with RPM, then) or another axis was chosen.
    LoadAxis load_axis() const { return load_axis_of(column_details(ParameterId::Map).source); }
    // Makes the MAP row's column the one the axis reads: the manifold pressure column found when the log loaded,
    // the engine load column, or the MAF column with RPM. For this session only, like set_column; where the log
    // holds no such column nothing changes and the failure says so.
    Outcome choose_load_axis(LoadAxis axis);

    const QVector<FilterRule> &filters() const { return filter_rules; }
    // Rules that judge TRUE and FALSE read their column's states as the log writes them, when logs are
    // recognised.
    void set_filters(QVector<FilterRule> rules);
    // The filters a freshly loaded log starts with, on the columns as mapped now.
    QVector<FilterRule> automatic_filters() const;

    // The steady-state rule: on unless turned off, where the log has throttle or MAP. It follows the filters
    // and keeps the records of throttle and MAP transients out of the trim table.
    bool steady_state() const { return steady_state_on; }
    void set_steady_state(bool on) { steady_state_on = on; }
    SteadyStateSetup steady_state_setup() const;
    // The log has a throttle or MAP column for the rule to judge by.
    bool steady_state_possible() const;

    // Where the corrections come from: the fuel trims, the wideband, both, or decided by what the log holds
    // (automatic, the default). The classic reading knows the fuel trims alone.
    CorrectionSource correction_source() const { return asked_source; }
    void set_correction_source(CorrectionSource source) { asked_source = source; }
    // The source a run would use with the columns as mapped now: never Automatic.
    CorrectionSource decided_correction_source() const;

    TrimFormat trim_format() const { return mapping.trim_format(); }
    void set_trim_format(TrimFormat format) { mapping.set_trim_format(format); }

    // The tuning values as stored (the default where a key is missing), with this session's overrides, each held
    // to its sane range. `notes` (if given) gets a line naming each key that is not a number or had to be held.
    TuneValues tune_values(QStringList *notes = nullptr) const;
    // Holds a tuning value for this session only, as the settings window would hold it.
    void override_tune_value(const QString &key, double value);

    // A log column whose average the next runs gather beside the trims, in the same pass over the logs; -1
    // (the default) for none.
    void set_averaged_column(int column) { averaged_column_index = column; }
    int averaged_column() const { return averaged_column_index; }

    // A copy of everything a run reads.
    RunInputs run_inputs(int threads) const;
    // Keeps what a run made: a finished run replaces the results; the options change whenever they were
    // decided; a cancelled run or one that could not run leaves the results as they were.
    void adopt(const RunOutcome &outcome);
    const RunResults &results() const { return run_results; }
    const AnalysisOptions &options() const { return analysis_options; }

    // Where the corrections come from, as saved results name it: the title of the decided source.
    QString correction_source_text() const;

    // The trim table of the last run's vectors for a layout and a method.
    TrimTableResult trim_table(const TableLayout &layout, TrimMethod method) const;
    // The same computation with copies of everything it reads, to run on another thread while the session
    // goes on changing.
    std::function<TrimTableResult()> trim_table_task(const TableLayout &layout, TrimMethod method) const;
    // The average of the column the last run averaged, on the same grid and with the same weighting as the
    // trim table; nothing when the last run averaged no column.
    std::optional<TrimTableResult> average_table(const TableLayout &layout, TrimMethod method) const;
    // Rewrites a copied fuel table by the trims the table of this layout and method shows, where the user typed
    // no other text into a cell (`typed_trims`, keyed by row * columns + column of the table as shown). Cells
    // showing a trim of low confidence keep their values unless `change_low_confidence`.
    // This is the classic rewrite: the copy must hold exactly the table's cells, and the answer is written
    // with three decimals, tabs and line feeds.
    ClipboardRewrite rewrite_clipboard(const QString &clipboard, const TableLayout &layout, TrimMethod method,
                                       const QHash<int, QString> &typed_trims = {},
                                       bool change_low_confidence = false) const;
    // The same for a table as an editor or a spreadsheet copies it, answered in its own form: one with axes is
    // corrected on exactly its breakpoints, whatever `layout` is; one without must hold the cells of `layout`.
    ClipboardRewrite rewrite_pasted(const QString &clipboard, const TableLayout &layout, TrimMethod method,
                                    const QHash<int, QString> &typed_trims = {},
                                    bool change_low_confidence = false) const;

private:
    // The trim texts of the layout's table as shown, with what the user typed over them.
    TrimTableTexts shown_trims(const TableLayout &layout, TrimMethod method, const QHash<int, QString> &typed_trims,
                               bool change_low_confidence) const;
    void adopt_reference_log(LogFile *log);
    const LogLayout &reference_layout() const;
    void tell_trim_format(LogFile &log, bool obd2_trims);
    // The steady-state rule's columns; an air flow per revolution is not a pressure it can judge.
    SteadyStateSetup steady_state_columns() const;
    // The MAP row's column is the load axis found when the log loaded, not one chosen since.
    bool load_axis_as_found() const;
    // The time the steady-state rule and the wideband read: the column mapped to Timestamp.
    TimeColumn mapped_time_column() const;
    // Remembers the time column at `column` when Timestamp is chosen in place of the one found.
    void choose_time_column(LogFile &log, int column);

    QSettings &store;
    ReadingPolicy reading;
    QMap<QString, std::shared_ptr<LogFile>> logs;
    QString reference_path; // the first log loaded while none was; later logs must share its header
    ParameterDictionary mapping;
    ColumnMapping column_map;
    // The reference log's time column, its unit read from the first values where the header names none.
    TimeColumn time_column;
    // The time column chosen by hand or remembered in its place, read the same way.
    TimeColumn chosen_time_column;
    // What the recognition had to say about RPM or MAP left unmapped, for the run's log.
    QStringList recognition_notes;
    QString told_trim_format_reason;
    TrimFormatFromValues trims_told; // by the reference log's trim values
    QVector<FilterRule> filter_rules;
    bool steady_state_on = true;
    CorrectionSource asked_source = CorrectionSource::Automatic;
    QVector<QPair<QString, double>> tune_overrides;
    RunResults run_results;
    AnalysisOptions analysis_options;
    int averaged_column_index = -1;
};
