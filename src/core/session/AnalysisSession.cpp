#include "core/session/AnalysisSession.h"

#include "core/analysis/TableLayout.h"
#include "core/filtering/AutomaticFilters.h"
#include "core/mapping/LogFile.h"
#include "core/tuning/TuneSettings.h"

AnalysisSession::AnalysisSession(const QSettings &store)
    : store(store)
{
    adopt_reference_header({});
}

AnalysisSession::~AnalysisSession() = default;

QString AnalysisSession::add_log(const QString &path)
{
    if (logs.contains(path))
        return QStringLiteral("The log at ") + path + QStringLiteral(" is already loaded.");
    const std::shared_ptr<LogFile> reference = logs.value(reference_path);
    auto log = std::make_shared<LogFile>(path, reference.get());
    if (!log->is_valid())
        return log->error_message();
    logs.insert(path, log);
    if (!reference) {
        reference_path = path;
        adopt_reference_header(log->header());
        filter_rules = automatic_filters();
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
        adopt_reference_header({});
        filter_rules.clear();
    } else {
        // Every loaded log shares the header, so the dictionary keeps it; only the choices start afresh.
        reference_path = logs.firstKey();
        chosen_columns = detected_columns(mapping);
    }
    return QString();
}

void AnalysisSession::adopt_reference_header(const QStringList &header)
{
    mapping.set_header(header);
    chosen_columns = detected_columns(mapping);
}

void AnalysisSession::reset_column(ParameterId id)
{
    chosen_columns.set_column(id, detected_columns(mapping).column(id));
}

QVector<FilterRule> AnalysisSession::automatic_filters() const
{
    return ::automatic_filters(mapping);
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
    inputs.setup.trim_format = mapping.trim_format();
    inputs.setup.tune = tune_values();
    inputs.dictionary = mapping;
    inputs.maf_mode = analysis_options.maf_mode;
    inputs.threads = threads;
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
    return rewrite_clipboard_table(clipboard, trims);
}
