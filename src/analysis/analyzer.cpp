/*
 * Runs one analysis of the loaded log from the window and keeps its controls in step with it. A
 * run first gathers the columns, filter rules, trim format and tuning values into one setup, then
 * hands that to a LogProcessor, whose lines go to the status display as they come. Work is counted
 * by depth, shared by the scope object and set_busy(), so nested work locks the controls once and
 * frees them at the last leave. Each logged line lets events run, which is why a run has to lock
 * out a second one first.
 */
#include "analysis/analyzer.h"

#include "analysis/AnalysisLogText.h"
#include "filtering/data_filter.h"
#include "forms/ui_analyzer.h"
#include "mapping/ParameterDictionary.h"
#include "mapping/field_mapping.h"

#include <QApplication>

// Ties the depth count to a scope, so the early return in run() gives the controls back too.
analyzer::WorkScope::WorkScope(analyzer &window)
    : window(window)
{
    window.enter_work();
}

analyzer::WorkScope::~WorkScope()
{
    window.leave_work();
}

analyzer::analyzer(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::analyzer>())
{
    ui->setupUi(this);
    // setupUi() has connected the on_..._toggled slots by name, so if this changes the switch, its
    // page comes to the front as well.
    ui->ve_analysis_sw->setChecked(true);
}

analyzer::~analyzer() = default;

void analyzer::set_dictionary(ParameterDictionary *shared_dictionary)
{
    dictionary = shared_dictionary;
}

// 0 for VE, 1 for MAF, 2 when neither switch is checked.
int analyzer::analysis_type() const
{
    if (ui->ve_analysis_sw->isChecked())
        return 0;
    return ui->maf_analysis_sw->isChecked() ? 1 : 2;
}

void analyzer::on_ve_analysis_sw_toggled(bool checked)
{
    if (checked)
        ui->table_config_stacker->setCurrentWidget(ui->ve_config_page);
}

void analyzer::on_maf_analysis_sw_toggled(bool checked)
{
    if (checked)
        ui->table_config_stacker->setCurrentWidget(ui->maf_config_page);
}

// Calls must come in pairs: override cursors stack, and the depth count has to return to zero.
void analyzer::set_busy(bool busy)
{
    if (busy) {
        enter_work();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QCoreApplication::processEvents();
    } else {
        QApplication::restoreOverrideCursor();
        leave_work();
    }
}

void analyzer::enter_work()
{
    if (busy_depth++ > 0)
        return;
    // The controls that start work; the page itself stays usable, so the log can be read meanwhile.
    ui->ve_config_page->setEnabled(false);
    ui->table_to_clipboard_btn->setEnabled(false);
    ui->knock_exec_btn->setEnabled(false);
    emit busy_changed(true);
}

void analyzer::leave_work()
{
    // Only the last leave frees the controls: set_busy(true) around a run goes 1, 2, 1, 0 and
    // emits twice in all. A leave at depth 0 is ignored, so the count cannot go negative.
    if (busy_depth == 0 || --busy_depth > 0)
        return;
    ui->ve_config_page->setEnabled(true);
    ui->table_to_clipboard_btn->setEnabled(true);
    ui->knock_exec_btn->setEnabled(true);
    emit busy_changed(false);
}

AnalysisColumns analyzer::mapped_columns() const
{
    AnalysisColumns columns;
    for (auto row = mapping_row_table.cbegin(); row != mapping_row_table.cend(); ++row) {
        // A parameter may have a null row; its column is then left as AnalysisColumns starts it.
        if (row.value())
            columns.set_column(row.key(), row.value()->column());
    }
    return columns;
}

QVector<FilterRule> analyzer::filter_rules() const
{
    QVector<FilterRule> rules;
    rules.reserve(filter_rows.size());
    for (const data_filter *row : filter_rows)
        rules.append(row->rule());
    return rules;
}

void analyzer::run()
{
    if (is_busy() || !dictionary)
        return;
    const WorkScope busy(*this);

    // Everything the records are read with is taken now, before the first event runs: nothing the user does
    // while the log is written can reach this run.
    ProcessingSetup setup;
    setup.columns = mapped_columns();
    setup.filters = filter_rules();
    setup.trim_format = dictionary->trim_format();

    reset_run();
    tune.reload();
    setup.tune = tune.values();
    if (!enable_options(setup.columns))
        return; // the results of the previous run stay
    setup.options = analysis_options;

    LogProcessor processor(std::move(setup), *dictionary);
    processor.process_logs(log_table, [this](const QString &line) { log_line(line); });
    results = processor.take_results();
    for (const QString &line : analysis_log::summary_lines(results))
        log_line(line);
}

void analyzer::reset_run()
{
    ui->main_switcher->setCurrentIndex(0);
    results.records_accepted = 0;
    results.records_rejected = 0;
    ui->status_display->clear();
    QCoreApplication::processEvents();
}

bool analyzer::enable_options(const AnalysisColumns &columns)
{
    // The options are replaced only when the decision is ok; after a refusal the earlier ones stay
    // and the switcher is locked until a later run is accepted. The decision's lines are logged
    // either way, so a refusal can be explained.
    const OptionDecision decision = decide_options(columns, analysis_options.maf_mode);
    if (decision.ve_analysis_only) {
        ui->maf_analysis_sw->setEnabled(false);
        ui->ve_analysis_sw->setChecked(true);
    }
    if (decision.ok) {
        analysis_options = decision.options;
        ui->main_switcher->setEnabled(true);
    }
    for (const QString &line : decision.log_lines)
        log_line(line);
    if (decision.ok)
        ui->ve_page->setEnabled(analysis_options.blm_analysis);
    else
        ui->main_switcher->setEnabled(false);
    return decision.ok;
}

void analyzer::log_line(const QString &text)
{
    ui->status_display->appendPlainText(text);
    QCoreApplication::processEvents();
}
