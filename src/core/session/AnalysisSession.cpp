#include "core/session/AnalysisSession.h"

#include "core/analysis/TableLayout.h"
#include "core/filtering/AutomaticFilters.h"
#include "core/filtering/StateReading.h"
#include "core/mapping/LogFile.h"
#include "core/mapping/RememberedColumns.h"
#include "core/mapping/SignedPercentTrims.h"
#include "core/mapping/TimeColumn.h"
#include "core/tuning/TuneSettings.h"

AnalysisSession::AnalysisSession(QSettings &store, Reading reading)
    : store(store)
    , reading(reading)
{
    adopt_reference_log(nullptr);
}

AnalysisSession::~AnalysisSession() = default;

QString AnalysisSession::add_log(const QString &path)
{
    if (logs.contains(path))
        return QStringLiteral("The log at ") + path + QStringLiteral(" is already loaded.");
    const std::shared_ptr<LogFile> reference = logs.value(reference_path);
    auto log = std::make_shared<LogFile>(
        path, reference.get(), reading == Reading::Classic ? LogFile::HeaderRule::Classic : LogFile::HeaderRule::Detect);
    if (!log->is_valid())
        return log->error_message();
    logs.insert(path, log);
    if (!reference) {
        reference_path = path;
        adopt_reference_log(log.get());
        set_filters(automatic_filters());
    }
    return QString();
}

QString AnalysisSession::remove_log(const QString &path)
{
    if (!logs.remove(path))
        return QStringLiteral("The log at ") + path + QStringLiteral(" is not loaded.");
    if (path != reference_path)
        return QString();
    if (logs.isEmpty()) {
        reference_path.clear();
        adopt_reference_log(nullptr);
        filter_rules.clear();
    } else {
        // Every loaded log shares the header, so the dictionary keeps it; only the choices start afresh.
        reference_path = logs.firstKey();
        for (const ParameterId id : analysis_parameters())
            reset_column(id);
    }
    return QString();
}

void AnalysisSession::adopt_reference_log(LogFile *log)
{
    mapping.set_header(log ? log->header() : QStringList());
    recognition = ColumnRecognition();
    signed_percent_trims = false;
    if (log && reading == Reading::Recognising) {
        recognition = ColumnRecognition::of(mapping, *log);
        // The time column the steady-state rule reads is the log's timestamp, whatever the dictionary knows.
        const TimeColumn time = find_time_column(mapping.header());
        if (time.exists() && !recognition.columns.contains(ParameterId::Timestamp)) {
            recognition.columns.insert(ParameterId::Timestamp,
                                       RecognisedColumn::describe(ParameterId::Timestamp, time.column,
                                                                  ColumnSource::CloseName, log->layout()));
        }
        for (auto found = recognition.columns.cbegin(); found != recognition.columns.cend(); ++found)
            mapping.set_detected_column(found.key(), found.value().column);
        if (trims_are_signed_percent(recognition)) {
            signed_percent_trims = true;
            mapping.set_trim_format(TrimFormat::SignedPercent);
        }
    }
    chosen_columns = detected_columns(mapping);
    column_sources.clear();
    if (reading == Reading::Classic)
        chosen_columns.set_column(ParameterId::KnockRetard, -1); // the first version read knock from a counter only
    if (!log || reading == Reading::Classic)
        return;
    const RememberedColumns remembered(store, mapping.header());
    for (const ParameterId id : analysis_parameters()) {
        const int column = remembered.column(id);
        if (column >= 0) {
            chosen_columns.set_column(id, column);
            column_sources.insert(id, ColumnSource::Remembered);
        }
    }
}

const LogLayout &AnalysisSession::reference_layout() const
{
    static const LogLayout none;
    const std::shared_ptr<LogFile> reference = logs.value(reference_path);
    return reference ? reference->layout() : none;
}

void AnalysisSession::set_column(ParameterId id, int column)
{
    chosen_columns.set_column(id, column);
    column_sources.insert(id, ColumnSource::ChosenByHand);
}

void AnalysisSession::choose_column(ParameterId id, int column)
{
    set_column(id, column);
    if (reading == Reading::Recognising && has_logs())
        RememberedColumns(store, mapping.header()).remember(id, column);
}

void AnalysisSession::reset_column(ParameterId id)
{
    if (reading == Reading::Recognising && has_logs())
        RememberedColumns(store, mapping.header()).forget(id);
    chosen_columns.set_column(id, detected_columns(mapping).column(id));
    column_sources.remove(id);
}

RecognisedColumn AnalysisSession::column_details(ParameterId id) const
{
    // The parameters the analysis does not read keep the column the dictionary found.
    const bool analysed = analysis_parameters().contains(id);
    const int column = analysed ? chosen_columns.column(id)
                                : (mapping.is_mapped(id) ? mapping.mapped_column(id) : -1);
    const auto found = recognition.columns.constFind(id);
    const ColumnSource source = column_sources.value(
        id, found != recognition.columns.cend() ? found->source : ColumnSource::Dictionary);
    if (reading == Reading::Classic) {
        RecognisedColumn classic;
        classic.column = column;
        classic.source = source;
        return classic;
    }
    return RecognisedColumn::describe(id, column, source, reference_layout());
}

QVector<FilterRule> AnalysisSession::automatic_filters() const
{
    AutomaticFilterReading filter_reading;
    if (reading == Reading::Recognising) {
        const int coolant = mapping.is_mapped(ParameterId::CoolantTemp)
            ? mapping.mapped_column(ParameterId::CoolantTemp) : -1;
        filter_reading.coolant_unit =
            RecognisedColumn::describe(ParameterId::CoolantTemp, coolant, ColumnSource::Dictionary, reference_layout())
                .unit;
    }
    return ::automatic_filters(mapping, filter_reading);
}

void AnalysisSession::set_filters(QVector<FilterRule> rules)
{
    if (reading == Reading::Recognising) {
        for (FilterRule &rule : rules)
            rule.states = state_reading_of(mapping.header().value(rule.column));
    }
    filter_rules = std::move(rules);
}

SteadyStateSetup AnalysisSession::steady_state_setup() const
{
    // The first version knew no such rule.
    if (!steady_state_on || reading == Reading::Classic)
        return SteadyStateSetup();
    SteadyStateSetup setup = ::steady_state_setup(mapping, chosen_columns.map);
    setup.map_to_kpa = column_details(ParameterId::Map).conversion.apply(1);
    return setup;
}

bool AnalysisSession::steady_state_possible() const
{
    return reading == Reading::Recognising && ::steady_state_setup(mapping, chosen_columns.map).enabled;
}

TuneValues AnalysisSession::tune_values() const
{
    TuneValues values = stored_tune_values_with_defaults(store);
    for (const auto &override_value : tune_overrides) {
        for (const TuneSetting &setting : tune_setting_table()) {
            if (setting.key == override_value.first)
                values.*setting.member = held_setting_value(override_value.second);
        }
    }
    return values;
}

void AnalysisSession::override_tune_value(const QString &key, double value)
{
    tune_overrides.append({key, value});
}

RunInputs AnalysisSession::run_inputs(int threads) const
{
    RunInputs inputs;
    for (auto log = logs.cbegin(); log != logs.cend(); ++log)
        inputs.logs.append(RunLog{log.key(), log.value()});
    inputs.setup.columns = chosen_columns;
    inputs.setup.filters = filter_rules;
    inputs.setup.steady_state = steady_state_setup();
    inputs.setup.trim_format = mapping.trim_format();
    inputs.setup.tune = tune_values();
    inputs.dictionary = mapping;
    inputs.maf_mode = analysis_options.maf_mode;
    inputs.threads = threads;
    inputs.classic = reading == Reading::Classic;
    if (reading == Reading::Recognising) {
        inputs.setup.knock = counting_knock_reading(filter_rules, chosen_columns.column(ParameterId::Rpm));
        // A percent short-term trim is the engine's own correction on top of the long-term one; the reduction
        // was made for integrator counts.
        if (inputs.setup.trim_format != TrimFormat::Raw)
            inputs.setup.tune.integrator_reduction = inputs.setup.tune.percent_integrator_reduction;
        inputs.setup.map_conversion = column_details(ParameterId::Map).conversion;
        inputs.setup.maf_conversion = column_details(ParameterId::Maf).conversion;
        for (const ParameterId id : {ParameterId::Rpm, ParameterId::Map}) {
            if (chosen_columns.is_mapped(id))
                continue;
            const QString prefix = ParameterDictionary::parameter_name(id) + QLatin1Char(':');
            for (const QString &note : recognition.notes) {
                if (note.startsWith(prefix))
                    inputs.notes.append(note);
            }
        }
    }
    return inputs;
}

void AnalysisSession::adopt(const RunOutcome &outcome)
{
    if (outcome.decision.ok)
        analysis_options = outcome.decision.options;
    if (outcome.end == RunOutcome::End::Done)
        run_results = outcome.results;
}

TrimTableResult AnalysisSession::trim_table(const TableLayout &layout, TrimMethod method) const
{
    const TuneValues tune = tune_values();
    TrimTableResult table;
    table.cells = compute_trim_cells(method, run_results.trim_vectors, layout, tune);
    table.view = trim_table_view(layout, table.cells, tune, method);
    return table;
}

ClipboardRewrite AnalysisSession::rewrite_clipboard(const QString &clipboard, const TableLayout &layout,
                                                    TrimMethod method, const QHash<int, QString> &typed_trims) const
{
    // The copied table is rewritten by the trims as the table shows them, to the shown decimal.
    const TrimTableView view = trim_table(layout, method).view;
    TrimTableTexts trims;
    trims.rows = view.shape.rows;
    trims.columns = view.shape.columns;
    for (const CellView &cell : view.cells)
        trims.texts.append(cell.text);
    for (auto typed = typed_trims.cbegin(); typed != typed_trims.cend(); ++typed) {
        if (typed.key() >= 0 && typed.key() < trims.texts.size())
            trims.texts[typed.key()] = typed.value();
    }
    return rewrite_clipboard_table(clipboard, trims, tune_values().max_change_percent);
}
