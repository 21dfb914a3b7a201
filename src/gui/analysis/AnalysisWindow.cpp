#include "gui/analysis/AnalysisWindow.h"

#include "core/analysis/reading/AnalysisRun.h"
#include "core/analysis/reading/RunControl.h"
#include "core/analysis/output/TextFile.h"
#include "core/session/AnalysisSession.h"
#include "core/tuning/SettingsStore.h"
#include "gui/analysis/KnockMapImage.h"
#include "gui/analysis/KnockMapPainter.h"
#include "gui/analysis/TableLayoutEditor.h"
#include "gui/forms/AnalysisWindowForm.h"
#include "gui/widgets/SaveFileDialog.h"
#include "gui/widgets/WindowPlacement.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QThread>

namespace {

// Often enough that the bar moves smoothly, seldom enough to cost nothing.
constexpr int progress_interval_ms = 100;

// The largest table of the common fuel tables, which the window opens large enough to show whole.
constexpr int whole_table_cells = 17;

// What a table of cells x cells trims with RPM and MAP labels needs to show whole, in the font and style of
// `like`.
QSize whole_table_size(const QTableWidget &like, int cells)
{
    QTableWidget sample;
    sample.setFont(like.font());
    sample.setRowCount(cells);
    sample.setColumnCount(cells);
    for (int i = 0; i < cells; ++i) {
        sample.setVerticalHeaderItem(i, new QTableWidgetItem(QStringLiteral("10000")));
        sample.setHorizontalHeaderItem(i, new QTableWidgetItem(QStringLiteral("100")));
        for (int j = 0; j < cells; ++j)
            sample.setItem(i, j, new QTableWidgetItem(QStringLiteral("100.0")));
    }
    sample.resizeColumnsToContents();
    sample.resizeRowsToContents();
    const int frame = 2 * sample.frameWidth();
    return QSize(sample.verticalHeader()->sizeHint().width() + sample.horizontalHeader()->length() + frame,
                 sample.horizontalHeader()->sizeHint().height() + sample.verticalHeader()->length() + frame);
}

QString megabytes(qint64 bytes)
{
    return QString::number(double(bytes) / 1e6, 'f', 1);
}

// No parent, no title and no icon: the box stands on its own, whichever window is in front.
void show_rewrite_outcome(const ClipboardRewrite &outcome)
{
    QMessageBox box;
    box.setTextFormat(Qt::PlainText);
    box.setText(outcome.message);
    if (outcome.ok) {
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
    } else {
        box.setStandardButtons(QMessageBox::Abort);
    }
    box.exec();
}

void show_save_failure(QWidget *parent, const QString &context, const QString &message)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error in ") + context, message, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText); // paths and file system texts are shown as they are
    box.exec();
}

} // namespace

AnalysisWindow::AnalysisWindow(AnalysisSession &session, QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::AnalysisWindowForm>())
    , session(session)
    , store(SettingsStore::open())
{
    ui->setupUi(this);
    connect(ui->knock_map_button, &QPushButton::clicked, this, &AnalysisWindow::draw_knock_map);
    connect(ui->save_image_button, &QPushButton::clicked, this, &AnalysisWindow::save_knock_map);
    connect(ui->ve_analysis_radio, &QRadioButton::toggled, this, &AnalysisWindow::show_ve_options);
    connect(ui->maf_analysis_radio, &QRadioButton::toggled, this, &AnalysisWindow::show_maf_options);
    connect(ui->modify_clipboard_button, &QPushButton::clicked, this, &AnalysisWindow::modify_clipboard);
    connect(ui->table_layout_box, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &AnalysisWindow::choose_layout);
    connect(ui->method_box, qOverload<int>(&QComboBox::currentIndexChanged), this, &AnalysisWindow::refresh_table);
    connect(ui->edit_layout_button, &QPushButton::clicked, this, &AnalysisWindow::edit_layout);
    connect(ui->new_layout_button, &QPushButton::clicked, this, &AnalysisWindow::create_layout);
    connect(ui->delete_layout_button, &QPushButton::clicked, this, &AnalysisWindow::delete_layout);
    connect(ui->view_box, qOverload<int>(&QComboBox::currentIndexChanged), this, &AnalysisWindow::refresh_table);
    connect(ui->copy_table_button, &QPushButton::clicked, this, &AnalysisWindow::copy_table);
    connect(ui->save_table_button, &QPushButton::clicked, this, &AnalysisWindow::save_table);
    connect(ui->trim_table, &QTableWidget::itemChanged, this, &AnalysisWindow::remember_typed_trim);
    connect(ui->cancel_run_button, &QPushButton::clicked, this, &AnalysisWindow::cancel_run);
    connect(&progress_timer, &QTimer::timeout, this, &AnalysisWindow::show_progress);
    progress_timer.setInterval(progress_interval_ms);

    ui->knock_view->setScene(knock_scene);
    ui->knock_view->installEventFilter(this);
    ui->ve_analysis_radio->setChecked(true);
    {
        const QSignalBlocker quiet(ui->view_box); // the table is drawn once everything is chosen
        for (const TableView view : table_views())
            ui->view_box->addItem(table_view_name(view), static_cast<int>(view));
    }
    rebuild_presets();
    reset_table();
    for (const TrimMethod method : trim_methods())
        ui->method_box->insertItem(static_cast<int>(method), trim_method_name(method), static_cast<int>(method));

    if (!(new WindowPlacement(*this, QStringLiteral("ANALYSIS")))->restore())
        fit_whole_table();
}

void AnalysisWindow::fit_whole_table()
{
    QTableWidget *table = ui->trim_table;
    const QSize kept_minimum = table->minimumSize();
    table->setMinimumSize(whole_table_size(*table, whole_table_cells));
    QSize wanted = sizeHint().expandedTo(size());
    table->setMinimumSize(kept_minimum);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        wanted = wanted.boundedTo(screen->availableGeometry().size());
    resize(wanted);
}

AnalysisWindow::~AnalysisWindow()
{
    if (run_thread) {
        run_control->cancel();
        run_thread->wait();
        delete run_thread;
    }
}

int AnalysisWindow::analysis_type() const
{
    if (ui->ve_analysis_radio->isChecked())
        return 0;
    return ui->maf_analysis_radio->isChecked() ? 1 : 2;
}

void AnalysisWindow::run()
{
    if (run_thread)
        return;
    ui->page_tabs->setCurrentIndex(0);
    ui->analysis_log->clear();

    // The run reads a copy of the session's inputs, on a thread of its own; it writes the analysis log
    // through this window's event loop, line by line.
    auto inputs = std::make_shared<RunInputs>(session.run_inputs(QThread::idealThreadCount()));
    run_control = std::make_shared<RunControl>();
    run_outcome = std::make_shared<RunOutcome>();
    const auto write_line = [this](const QString &line) {
        QMetaObject::invokeMethod(this, [this, line] { ui->analysis_log->appendPlainText(line); },
                                  Qt::QueuedConnection);
    };
    run_thread = QThread::create([inputs, control = run_control, outcome = run_outcome, write_line] {
        *outcome = run_analysis(*inputs, *control, write_line);
    });
    connect(run_thread, &QThread::finished, this, &AnalysisWindow::finish_run, Qt::QueuedConnection);
    set_running(true);
    run_thread->start();
}

void AnalysisWindow::cancel_run()
{
    if (run_control)
        run_control->cancel();
}

void AnalysisWindow::show_progress()
{
    const qint64 total = run_control->total_bytes();
    const qint64 read = run_control->bytes_read();
    ui->run_progress_bar->setValue(total > 0 ? int(qMin<qint64>(1000, read * 1000 / total)) : 0);
    ui->run_progress_label->setText(QString::number(run_control->records_read()) + QStringLiteral(" records, ")
                                    + megabytes(read) + QStringLiteral(" of ") + megabytes(total)
                                    + QStringLiteral(" MB read"));
}

void AnalysisWindow::finish_run()
{
    run_thread->wait();
    delete run_thread;
    run_thread = nullptr;
    const RunOutcome &outcome = *run_outcome;
    session.adopt(outcome);
    apply_decision(outcome);
    set_running(false);
    if (outcome.end == RunOutcome::End::Done) {
        refresh_table();
        ui->page_tabs->setCurrentIndex(1);
    }
    emit run_finished();
}

void AnalysisWindow::apply_decision(const RunOutcome &outcome)
{
    const OptionDecision &decision = outcome.decision;
    if (decision.ve_analysis_only) {
        ui->maf_analysis_radio->setEnabled(false);
        ui->ve_analysis_radio->setChecked(true);
    }
    ui->page_tabs->setEnabled(decision.ok);
    if (decision.ok)
        ui->table_page->setEnabled(decision.options.blm_analysis);
}

void AnalysisWindow::set_running(bool running)
{
    // The controls that start work; the log page stays usable, so the log can be read meanwhile.
    ui->ve_options_page->setEnabled(!running);
    ui->modify_clipboard_button->setEnabled(!running);
    ui->copy_table_button->setEnabled(!running);
    ui->save_table_button->setEnabled(!running);
    ui->knock_map_button->setEnabled(!running);
    ui->save_image_button->setEnabled(!running);
    ui->run_progress_bar->setValue(0);
    ui->run_progress_label->clear();
    ui->run_progress_row->setVisible(running);
    if (running)
        progress_timer.start();
    else
        progress_timer.stop();
    emit busy_changed(running);
}

bool AnalysisWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->knock_view && event->type() == QEvent::Resize && knock_map_drawn)
        draw_knock_map();
    return QWidget::eventFilter(watched, event);
}

void AnalysisWindow::draw_knock_map()
{
    if (run_thread)
        return;
    knock_map_drawn = true;
    knock_scene->clear();
    const QRect view = ui->knock_view->geometry();
    KnockMapPainter(*knock_scene, session.tune_values())
        .draw_knock_map(session.results().knock_points, view.width(), view.height());
}

void AnalysisWindow::save_knock_map()
{
    if (run_thread)
        return;
    // What is saved is what the view shows, so a map not drawn yet is drawn first.
    if (!knock_map_drawn)
        draw_knock_map();
    const QString path = SaveFileDialog::choose(
        {this, QStringLiteral("Save Image"), QStringLiteral("PNG Image (*.png);;SVG Image (*.svg)")});
    if (path.isEmpty())
        return;
    const QString failure = save_knock_map_image(*knock_scene, ui->knock_view->geometry().size(), path);
    if (!failure.isEmpty())
        show_save_failure(this, QStringLiteral("save_image"), failure);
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
    if (run_thread || !current_layout)
        return;
    const std::optional<TrimMethod> method = trim_method_from_number(ui->method_box->currentData().toInt());
    if (!method)
        return;
    QClipboard *clipboard = QGuiApplication::clipboard();
    const ClipboardRewrite outcome =
        session.rewrite_clipboard(clipboard->text(), *current_layout, *method, typed_trims);
    if (outcome.ok)
        clipboard->setText(outcome.text);
    show_rewrite_outcome(outcome);
}

void AnalysisWindow::rebuild_presets()
{
    layouts.rebuild();
    show_presets(layouts.default_layout());
}

void AnalysisWindow::show_presets(const TableLayout *selected)
{
    // The list may have been rebuilt: nothing may read the old layouts while the entries are replaced.
    current_layout = nullptr;
    int entry = -1;
    {
        // Selecting by hand, so the table is drawn once for the selection rather than for every entry.
        const QSignalBlocker quiet(ui->table_layout_box);
        ui->table_layout_box->clear();
        for (int position = 0; position < layouts.size(); ++position)
            ui->table_layout_box->addItem(layouts.at(position)->name, position);
        entry = ui->table_layout_box->findData(layouts.position_of(selected), Qt::UserRole, Qt::MatchExactly);
        ui->table_layout_box->setCurrentIndex(entry);
    }
    choose_layout(entry);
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
    show_presets(layouts.create_user_preset(std::move(layout)));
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
        show_presets(layouts.default_layout()); // the list is rebuilt already
}

void AnalysisWindow::remember_typed_trim(QTableWidgetItem *item)
{
    typed_trims.insert(item->row() * ui->trim_table->columnCount() + item->column(), item->text());
}

void AnalysisWindow::refresh_table()
{
    if (!current_layout)
        return;
    reset_table();
    typed_trims.clear();
    const QSignalBlocker drawing(ui->trim_table); // only what the user types counts as typed
    const std::optional<TrimTableView> view = chosen_table();
    if (!view)
        return;
    const TableView shown = chosen_view();
    for (int row = 0; row < view->shape.rows; ++row) {
        for (int column = 0; column < view->shape.columns; ++column) {
            const CellView cell = view->shown(shown, row, column);
            auto *item = new QTableWidgetItem(cell.text);
            item->setToolTip(cell.tooltip);
            if (cell.colour)
                item->setBackground(QColor(cell.colour->red, cell.colour->green, cell.colour->blue));
            if (shown != TableView::Trim) // only trims can be typed over for the clipboard rewrite
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            ui->trim_table->setItem(row, column, item);
        }
    }
}

std::optional<TrimTableView> AnalysisWindow::chosen_table() const
{
    const std::optional<TrimMethod> method = trim_method_from_number(ui->method_box->currentData().toInt());
    if (!current_layout || !method || analysis_type() != 0)
        return std::nullopt;
    return session.trim_table(*current_layout, *method).view;
}

TableView AnalysisWindow::chosen_view() const
{
    for (const TableView view : table_views()) {
        if (ui->view_box->currentData().toInt() == static_cast<int>(view))
            return view;
    }
    return TableView::Trim;
}

void AnalysisWindow::copy_table()
{
    if (run_thread)
        return;
    if (const std::optional<TrimTableView> view = chosen_table())
        QGuiApplication::clipboard()->setText(table_text(*view, chosen_view(), QLatin1Char('\t')));
}

void AnalysisWindow::save_table()
{
    if (run_thread)
        return;
    const std::optional<TrimTableView> view = chosen_table();
    if (!view)
        return;
    const QString path =
        SaveFileDialog::choose({this, QStringLiteral("Save Table"), QStringLiteral("CSV File (*.csv)")});
    if (path.isEmpty())
        return;
    const QString failure = write_text_file(path, table_text(*view, chosen_view(), QLatin1Char(',')));
    if (!failure.isEmpty())
        show_save_failure(this, QStringLiteral("save_table"), failure);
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
