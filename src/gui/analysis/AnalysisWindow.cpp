#include "gui/analysis/AnalysisWindow.h"

#include "core/analysis/AnalysisLogText.h"
#include "core/analysis/AnalysisRun.h"
#include "core/analysis/RunControl.h"
#include "core/analysis/CellPresentation.h"
#include "gui/analysis/ClipboardTableRewriter.h"
#include "gui/analysis/KnockMapPainter.h"
#include "core/analysis/TrimTable.h"
#include "gui/analysis/TableLayoutEditor.h"
#include "gui/filtering/FilterRow.h"
#include "gui/forms/AnalysisWindowForm.h"
#include "core/mapping/ParameterDictionary.h"
#include "gui/mapping/MappingRow.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

AnalysisWindow::WorkScope::WorkScope(AnalysisWindow &window)
    : window(window)
{
    window.enter_work();
}

AnalysisWindow::WorkScope::~WorkScope()
{
    window.leave_work();
}

AnalysisWindow::AnalysisWindow(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::AnalysisWindowForm>())
{
    ui->setupUi(this);
    connect(ui->knock_map_button, &QPushButton::clicked, this, &AnalysisWindow::draw_knock_map);
    connect(ui->ve_analysis_radio, &QRadioButton::toggled, this, &AnalysisWindow::show_ve_options);
    connect(ui->maf_analysis_radio, &QRadioButton::toggled, this, &AnalysisWindow::show_maf_options);
    connect(ui->modify_clipboard_button, &QPushButton::clicked, this, &AnalysisWindow::modify_clipboard);
    connect(ui->table_layout_box, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &AnalysisWindow::choose_layout);
    connect(ui->method_box, qOverload<int>(&QComboBox::currentIndexChanged), this, &AnalysisWindow::refresh_table);
    connect(ui->edit_layout_button, &QPushButton::clicked, this, &AnalysisWindow::edit_layout);
    connect(ui->new_layout_button, &QPushButton::clicked, this, &AnalysisWindow::create_layout);
    connect(ui->delete_layout_button, &QPushButton::clicked, this, &AnalysisWindow::delete_layout);

    ui->knock_view->setScene(knock_scene);
    ui->ve_analysis_radio->setChecked(true);
    rebuild_presets();
    reset_table();
    for (const TrimMethod method : trim_methods())
        ui->method_box->insertItem(static_cast<int>(method), trim_method_name(method), static_cast<int>(method));
}

AnalysisWindow::~AnalysisWindow() = default;

void AnalysisWindow::set_dictionary(ParameterDictionary *shared_dictionary)
{
    dictionary = shared_dictionary;
}

int AnalysisWindow::analysis_type() const
{
    if (ui->ve_analysis_radio->isChecked())
        return 0;
    return ui->maf_analysis_radio->isChecked() ? 1 : 2;
}

void AnalysisWindow::draw_knock_map()
{
    if (is_busy())
        return;
    set_busy(true);
    knock_scene->clear();
    tune.reload();
    const QRect view = ui->knock_view->geometry();
    KnockMapPainter(*knock_scene, tune.values()).draw_knock_map(results.knock_points, view.width(), view.height());
    set_busy(false);
}

void AnalysisWindow::show_ve_options(bool checked)
{
    if (checked)
        ui->table_options_stack->setCurrentWidget(ui->ve_options_page);
}

void AnalysisWindow::show_maf_options(bool checked)
{
    if (checked)
        ui->table_options_stack->setCurrentWidget(ui->maf_options_page);
}

void AnalysisWindow::modify_clipboard()
{
    ClipboardTableRewriter(*ui->trim_table).rewrite_clipboard();
}

void AnalysisWindow::set_busy(bool busy)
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

void AnalysisWindow::enter_work()
{
    if (busy_depth++ > 0)
        return;
    // The controls that start work; the page itself stays usable, so the log can be read meanwhile.
    ui->ve_options_page->setEnabled(false);
    ui->modify_clipboard_button->setEnabled(false);
    ui->knock_map_button->setEnabled(false);
    emit busy_changed(true);
}

void AnalysisWindow::leave_work()
{
    if (busy_depth == 0 || --busy_depth > 0)
        return;
    ui->ve_options_page->setEnabled(true);
    ui->modify_clipboard_button->setEnabled(true);
    ui->knock_map_button->setEnabled(true);
    emit busy_changed(false);
}

AnalysisColumns AnalysisWindow::mapped_columns() const
{
    AnalysisColumns columns;
    for (auto row = mapping_row_table.cbegin(); row != mapping_row_table.cend(); ++row) {
        if (row.value())
            columns.set_column(row.key(), row.value()->column());
    }
    return columns;
}

QVector<FilterRule> AnalysisWindow::filter_rules() const
{
    QVector<FilterRule> rules;
    rules.reserve(filter_rows.size());
    for (const FilterRow *row : filter_rows)
        rules.append(row->rule());
    return rules;
}

void AnalysisWindow::run()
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

    LogsReading reading;
    {
        QVector<RunLog> logs;
        for (auto log = log_table.cbegin(); log != log_table.cend(); ++log)
            logs.append(RunLog{log.key(), std::shared_ptr<LogFile>(log.value(), [](LogFile *) {})});
        RunControl control;
        reading = read_logs(logs, setup, *dictionary, 1, control, [this](const QString &line) { log_line(line); });
    }
    results = std::move(reading.results);
    for (const QString &line : analysis_log::summary_lines(results))
        log_line(line);
    refresh_table();
    ui->page_tabs->setCurrentIndex(1);
}

void AnalysisWindow::reset_run()
{
    ui->page_tabs->setCurrentIndex(0);
    results.records_accepted = 0;
    results.records_rejected = 0;
    ui->analysis_log->clear();
    QCoreApplication::processEvents();
}

bool AnalysisWindow::enable_options(const AnalysisColumns &columns)
{
    const OptionDecision decision = decide_options(columns, analysis_options.maf_mode);
    if (decision.ve_analysis_only) {
        ui->maf_analysis_radio->setEnabled(false);
        ui->ve_analysis_radio->setChecked(true);
    }
    if (decision.ok) {
        analysis_options = decision.options;
        ui->page_tabs->setEnabled(true);
    }
    for (const QString &line : decision.log_lines)
        log_line(line);
    if (decision.ok)
        ui->table_page->setEnabled(analysis_options.blm_analysis);
    else
        ui->page_tabs->setEnabled(false);
    return decision.ok;
}

void AnalysisWindow::log_line(const QString &text)
{
    ui->analysis_log->appendPlainText(text);
    QCoreApplication::processEvents();
}

void AnalysisWindow::rebuild_presets()
{
    layouts.rebuild();
    show_presets();
}

void AnalysisWindow::show_presets()
{
    // The list was just rebuilt: nothing may read the old layouts while the entries are replaced.
    current_layout = nullptr;
    {
        const QSignalBlocker quiet(ui->table_layout_box);
        ui->table_layout_box->clear();
        for (int position = 0; position < layouts.size(); ++position)
            ui->table_layout_box->addItem(layouts.at(position)->name, position);
    }
    // Selecting by hand, so the table is drawn once for the default rather than for every entry on the way.
    const int before = ui->table_layout_box->currentIndex();
    select_layout(layouts.default_layout());
    if (ui->table_layout_box->currentIndex() == before)
        choose_layout(before);
}

void AnalysisWindow::select_layout(const TableLayout *layout)
{
    ui->table_layout_box->setCurrentIndex(
        ui->table_layout_box->findData(layouts.position_of(layout), Qt::UserRole, Qt::MatchExactly));
}

void AnalysisWindow::choose_layout(int index)
{
    if (index == -1)
        return;
    current_layout = layouts.at(index);
    if (!current_layout)
        return;
    const bool user_layout = current_layout->user_index != -1;
    ui->edit_layout_button->setEnabled(user_layout);
    ui->delete_layout_button->setEnabled(user_layout);
    refresh_table();
}

void AnalysisWindow::create_layout()
{
    auto layout = std::make_unique<TableLayout>();
    TableLayoutEditor editor(*layout);
    if (editor.exec() != QDialog::Accepted)
        return;
    TableLayout *created = layouts.create_user_preset(std::move(layout));
    ui->table_layout_box->addItem(created->name, layouts.position_of(created));
    select_layout(created);
}

void AnalysisWindow::edit_layout()
{
    if (!current_layout || current_layout->user_index == -1)
        return;
    TableLayoutEditor editor(*current_layout);
    if (editor.exec() == QDialog::Accepted) {
        layouts.save_user_preset(*current_layout);
        const int entry = ui->table_layout_box->findData(layouts.position_of(current_layout), Qt::UserRole,
                                                      Qt::MatchExactly);
        ui->table_layout_box->setItemText(entry, current_layout->name);
    }
    refresh_table();
}

void AnalysisWindow::delete_layout()
{
    if (layouts.delete_user_preset(current_layout))
        show_presets(); // the list is rebuilt already
}

void AnalysisWindow::refresh_table()
{
    if (!current_layout)
        return;
    set_busy(true);
    reset_table();
    const std::optional<TrimMethod> method = trim_method_from_number(ui->method_box->currentData().toInt());
    if (method) {
        const TrimCells cells = compute_trim_cells(*method, results.trim_vectors, *current_layout, tune.values());
        for (int m = 0; m < cells.map_count(); ++m) {
            for (int r = 0; r < cells.rpm_count(); ++r)
                show_cell(r, m, cells.at(r, m).value, cells.at(r, m).weight);
        }
    }
    set_busy(false);
}

void AnalysisWindow::reset_table()
{
    QTableWidget *table = ui->trim_table;
    table->clear(); // items and header labels; the row and column counts stay
    if (analysis_type() != 0 || !current_layout)
        return;
    const TableShape shape = table_shape(*current_layout);
    table->setColumnCount(shape.columns);
    table->setRowCount(shape.rows);
    table->setVerticalHeaderLabels(shape.row_labels);
    table->setHorizontalHeaderLabels(shape.column_labels);
    table->clearContents();
}

void AnalysisWindow::show_cell(int r, int m, double value, double weight)
{
    const CellView view = present_cell(value, weight, tune.values());
    auto *item = new QTableWidgetItem(view.text);
    item->setToolTip(view.tooltip);
    if (view.colour)
        item->setBackground(QColor(view.colour->red, view.colour->green, view.colour->blue));
    const CellPosition at = cell_position(*current_layout, r, m);
    ui->trim_table->setItem(at.row, at.column, item);
}
