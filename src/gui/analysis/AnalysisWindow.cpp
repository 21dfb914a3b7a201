/*
 * Runs the analysis and presents its results on three pages: log, trim table and knock map. run
 * copies the session's inputs to a worker thread; finish_run, back on the GUI thread, gives the
 * outcome to the session and refreshes the table. refresh_table computes a table for the current
 * layout and method, show_table accepts it if it is still wanted, and redraw_table fills the cells
 * for the chosen view. A non-null run_thread means a run is in progress, and actions that would
 * disturb it return early. Widgets are touched only on the GUI thread.
 */
#include "gui/analysis/AnalysisWindow.h"

#include "core/analysis/paste/PastedGrid.h"
#include "core/analysis/reading/AnalysisRun.h"
#include "core/analysis/reading/RunControl.h"
#include "core/analysis/output/TextFile.h"
#include "core/session/AnalysisSession.h"
#include "gui/analysis/KnockMapImage.h"
#include "gui/analysis/KnockMapPainter.h"
#include "gui/analysis/TableLayoutEditor.h"
#include "gui/tuning/TuneValuesNotice.h"
#include "gui/widgets/OpenFileDialog.h"
#include "gui/widgets/SaveFileDialog.h"
#include "gui/widgets/WindowPlacement.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>

#include <array>

namespace {

// Often enough that the bar moves smoothly, seldom enough to cost nothing.
constexpr int progress_interval_ms = 100;

// What a table of `shape`, every cell holding a trim, needs to show whole in the font and style of `like`.
QSize whole_table_size(const QTableWidget &like, const TableShape &shape)
{
    // A throwaway table is filled and measured, so the real one keeps its items and sends no
    // itemChanged signals that would be taken for typing.
    QTableWidget sample(shape.rows, shape.columns);
    sample.setFont(like.font());
    sample.horizontalHeader()->setMinimumSectionSize(like.horizontalHeader()->minimumSectionSize());
    sample.setVerticalHeaderLabels(shape.row_labels);
    sample.setHorizontalHeaderLabels(shape.column_labels);
    for (int row = 0; row < shape.rows; ++row) {
        for (int column = 0; column < shape.columns; ++column)
            sample.setItem(row, column, new QTableWidgetItem(QStringLiteral("100.0")));
    }
    // Only after the labels and items are in place, since the sections are sized from them.
    sample.resizeColumnsToContents();
    sample.resizeRowsToContents();
    const int frame = 2 * sample.frameWidth();
    // length() is the sum of all sections along a header, and the size hint gives the header's own
    // thickness. The width is therefore row labels plus columns plus both frame edges, and the
    // height is built the same way.
    return QSize(sample.verticalHeader()->sizeHint().width() + sample.horizontalHeader()->length() + frame,
                 sample.horizontalHeader()->sizeHint().height() + sample.verticalHeader()->length() + frame);
}

// A column of "---" as wide as one of trims such as "100.0", so the grid looks even whatever the cells hold.
int even_column_width(const QTableWidget &table)
{
    // Item views draw a cell's text this far in from each side. If "100.0" is 36 pixels wide and
    // the margin is 2 + 1, the column becomes 36 + 6 = 42 pixels wide.
    const int text_margin = table.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &table) + 1;
    return table.fontMetrics().horizontalAdvance(QStringLiteral("100.0")) + 2 * text_margin;
}

QString megabytes(qint64 bytes)
{
    // Counts a megabyte as 1,000,000 bytes, so 12,345,678 bytes are shown as 12.3.
    return QString::number(double(bytes) / 1e6, 'f', 1);
}

// No parent, no title and no icon: the box stands on its own, whichever window is in front.
void show_rewrite_outcome(const ClipboardRewrite &outcome)
{
    QMessageBox box;
    // Keeps Qt from guessing that a message containing angle brackets is rich text.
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

void show_save_failure(QWidget *parent, const QString &title, const QString &message)
{
    QMessageBox box(QMessageBox::Critical, title, message, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText); // paths and file system texts are shown as they are
    box.exec();
}

// The view box's data for "Average of...", apart from every TableView's number.
constexpr int average_view_data = -1;

} // namespace

AnalysisWindow::AnalysisWindow(AnalysisSession &session, QWidget *parent)
    : QWidget(parent)
    , page_tabs(new QTabWidget)
    , session(session)
{
    setObjectName(QStringLiteral("analysis_window"));
    setWindowTitle(QStringLiteral("Analysis"));
    page_tabs->setObjectName(QStringLiteral("page_tabs"));
    // The build functions create the widgets that the rest of this constructor uses, so they come
    // first. The order of the tabs matters too: run switches to index 0 for the log and finish_run
    // to index 1 for the table.
    page_tabs->addTab(build_log_page(), QStringLiteral("Analysis Log"));
    page_tabs->addTab(build_table_page(), QStringLiteral("Table Analysis"));
    page_tabs->addTab(build_knock_page(), QStringLiteral("Visual Analysis"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page_tabs);

    connect(&progress_timer, &QTimer::timeout, this, &AnalysisWindow::show_progress);
    // Colours, the records a cell needs and the change limit are all tuning values: the table follows them at
    // once, so the Change view always shows what Modify Clipboard Data would do. "Reset to Defaults" writes
    // every value in one go, so the table is computed once for all of them, as soon as the window is free.
    tune_refresh.setSingleShot(true);
    tune_refresh.setInterval(0);
    connect(&TuneValuesNotice::instance(), &TuneValuesNotice::written, &tune_refresh,
            qOverload<>(&QTimer::start));
    connect(&tune_refresh, &QTimer::timeout, this, &AnalysisWindow::refresh_table);
    progress_timer.setInterval(progress_interval_ms);
    // One table at a time, with all the cores the computation takes; a queued one that a later change made
    // useless is skipped.
    table_pool.setMaxThreadCount(1);

    // Has to precede the first table: analysis_type returns 0 only once this button is checked,
    // and reset_table and refresh_table draw nothing for other types. Checking it also brings up
    // the VE options page through show_ve_options.
    ve_analysis_radio->setChecked(true);
    {
        const QSignalBlocker quiet(view_box); // the table is drawn once everything is chosen
        for (const TableView view : table_views())
            view_box->addItem(table_view_name(view), static_cast<int>(view));
        view_box->addItem(QStringLiteral("Average of..."), average_view_data);
    }
    rebuild_presets();
    reset_table();
    // The enum's number is stored as the item's data, which is where trim_method_from_number later
    // gets it. The first item put into the empty box becomes the current one, and that change
    // signal calls refresh_table, so the table is up to date without a call here.
    for (const TrimMethod method : trim_methods())
        method_box->insertItem(static_cast<int>(method), trim_method_name(method), static_cast<int>(method));

    // Comes last because fit_whole_table needs current_layout, which rebuild_presets has chosen by
    // now. The table is fitted only when no earlier placement could be restored.
    if (!(new WindowPlacement(*this, session.settings_store(), QStringLiteral("ANALYSIS")))->restore())
        fit_whole_table();
}

QWidget *AnalysisWindow::build_log_page()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("log_page"));

    analysis_log = new QPlainTextEdit;
    analysis_log->setObjectName(QStringLiteral("analysis_log"));
    analysis_log->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    analysis_log->setReadOnly(true);

    // Shown only while a run reads the logs.
    run_progress_row = new QWidget;
    run_progress_row->setObjectName(QStringLiteral("run_progress_row"));
    run_progress_bar = new QProgressBar;
    run_progress_bar->setObjectName(QStringLiteral("run_progress_bar"));
    // The bar counts in thousandths rather than bytes: its values are ints, and logs of more than
    // about 2 GB would not fit. show_progress does the scaling.
    run_progress_bar->setRange(0, 1000);
    run_progress_bar->setTextVisible(false);
    run_progress_label = new QLabel;
    run_progress_label->setObjectName(QStringLiteral("run_progress_label"));
    auto *cancel_run_button = new QPushButton(QStringLiteral("Cancel"));
    cancel_run_button->setObjectName(QStringLiteral("cancel_run_button"));
    connect(cancel_run_button, &QPushButton::clicked, this, &AnalysisWindow::cancel_run);
    auto *progress_layout = new QHBoxLayout(run_progress_row);
    progress_layout->setContentsMargins(0, 0, 0, 0);
    progress_layout->addWidget(run_progress_bar);
    progress_layout->addWidget(run_progress_label);
    progress_layout->addWidget(cancel_run_button);
    run_progress_row->hide();

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(analysis_log);
    layout->addWidget(run_progress_row);
    return page;
}

QWidget *AnalysisWindow::build_table_page()
{
    table_page = new QWidget;
    table_page->setObjectName(QStringLiteral("table_page"));

    trim_table = new QTableWidget;
    trim_table->setObjectName(QStringLiteral("trim_table"));
    trim_table->setWordWrap(false);
    trim_table->setSelectionMode(QAbstractItemView::NoSelection);
    // Every cell and label whole, whatever the font and the numbers; a column of "---" as wide as one of trims.
    trim_table->horizontalHeader()->setMinimumSectionSize(even_column_width(*trim_table));
    trim_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    trim_table->verticalHeader()->setMinimumSectionSize(20);
    trim_table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // This signal also fires when the program sets an item, so code that fills the table must
    // block the table's signals, as redraw_table does. Otherwise computed trims would be
    // remembered as typed ones.
    connect(trim_table, &QTableWidget::itemChanged, this, &AnalysisWindow::remember_typed_trim);

    table_options_stack = new QStackedWidget;
    table_options_stack->setObjectName(QStringLiteral("table_options_stack"));
    // A maximum height policy leaves spare height to the table above instead of the options.
    table_options_stack->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    table_options_stack->addWidget(build_table_options());
    maf_options_page = new QWidget;
    maf_options_page->setObjectName(QStringLiteral("maf_options_page"));
    table_options_stack->addWidget(maf_options_page);

    modify_clipboard_button = new QPushButton(QStringLiteral("Modify Clipboard Data"));
    modify_clipboard_button->setObjectName(QStringLiteral("modify_clipboard_button"));
    modify_clipboard_button->setToolTip(QStringLiteral(
        "<html><head/><body><p>When tabular data (from a table in Excel or TunerPRO, for example) is copied to "
        "the clipboard, this function applies the changes to it.</p><p><br/>The layout of the data must "
        "exactly match the sizes of the chart configure, or the clipboard data will be untouched and an error "
        "will occur.</p></body></html>"));
    connect(modify_clipboard_button, &QPushButton::clicked, this, &AnalysisWindow::modify_clipboard);
    change_low_confidence_box = new QCheckBox(QStringLiteral("Change low-confidence cells too"));
    change_low_confidence_box->setObjectName(QStringLiteral("change_low_confidence_box"));
    change_low_confidence_box->setToolTip(QStringLiteral(
        "<html><head/><body><p>Modify Clipboard Data leaves the cells of low confidence (hatched: too few records, "
        "or records that disagree too much) as they are, unless this is checked.</p></body></html>"));
    copy_table_button = new QPushButton(QStringLiteral("Copy Table"));
    copy_table_button->setObjectName(QStringLiteral("copy_table_button"));
    copy_table_button->setToolTip(QStringLiteral(
        "<html><head/><body><p>Copies the table as shown, with its axes, ready to paste into a "
        "spreadsheet.</p></body></html>"));
    connect(copy_table_button, &QPushButton::clicked, this, &AnalysisWindow::copy_table);
    save_table_button = new QPushButton(QStringLiteral("Save Table..."));
    save_table_button->setObjectName(QStringLiteral("save_table_button"));
    save_table_button->setToolTip(QStringLiteral(
        "<html><head/><body><p>Saves the table as shown, with its axes, as a CSV file.</p></body></html>"));
    connect(save_table_button, &QPushButton::clicked, this, &AnalysisWindow::save_table);
    save_result_button = new QPushButton(QStringLiteral("Save Result..."));
    save_result_button->setObjectName(QStringLiteral("save_result_button"));
    save_result_button->setToolTip(QStringLiteral(
        "<html><head/><body><p>Saves the result of this run (axes, corrections, records, confidence, the logs and "
        "the settings) as a JSON file, to compare the next pass with.</p></body></html>"));
    connect(save_result_button, &QPushButton::clicked, this, &AnalysisWindow::save_result);
    compare_button = new QPushButton(QStringLiteral("Compare With..."));
    compare_button->setObjectName(QStringLiteral("compare_button"));
    compare_button->setToolTip(QStringLiteral(
        "<html><head/><body><p>Loads an earlier result and shows, in the Progress view, how far each cell was "
        "from 100 then and is now.</p></body></html>"));
    connect(compare_button, &QPushButton::clicked, this, &AnalysisWindow::compare_with_result);
    progress_summary_label = new QLabel;
    progress_summary_label->setObjectName(QStringLiteral("progress_summary_label"));
    progress_summary_label->hide();

    auto *analysis_type_label = new QLabel(QStringLiteral("Analysis Type:"));
    analysis_type_label->setObjectName(QStringLiteral("analysis_type_label"));
    ve_analysis_radio = new QRadioButton(QStringLiteral("VE"));
    ve_analysis_radio->setObjectName(QStringLiteral("ve_analysis_radio"));
    connect(ve_analysis_radio, &QRadioButton::toggled, this, &AnalysisWindow::show_ve_options);
    maf_analysis_radio = new QRadioButton(QStringLiteral("MAF"));
    maf_analysis_radio->setObjectName(QStringLiteral("maf_analysis_radio"));
    maf_analysis_radio->setEnabled(false);
    connect(maf_analysis_radio, &QRadioButton::toggled, this, &AnalysisWindow::show_maf_options);
    auto *analysis_types = new QButtonGroup(table_page);
    analysis_types->setObjectName(QStringLiteral("analysis_types"));
    analysis_types->addButton(ve_analysis_radio);
    analysis_types->addButton(maf_analysis_radio);

    auto *actions = new QHBoxLayout;
    actions->addWidget(modify_clipboard_button);
    actions->addWidget(change_low_confidence_box);
    actions->addWidget(copy_table_button);
    actions->addWidget(save_table_button);
    actions->addWidget(save_result_button);
    actions->addWidget(compare_button);
    actions->addWidget(analysis_type_label);
    actions->addWidget(ve_analysis_radio);
    actions->addWidget(maf_analysis_radio);
    actions->addStretch();

    auto *layout = new QVBoxLayout(table_page);
    layout->addWidget(trim_table);
    layout->addWidget(progress_summary_label);
    layout->addWidget(table_options_stack);
    layout->addLayout(actions);
    return table_page;
}

QWidget *AnalysisWindow::build_table_options()
{
    ve_options_page = new QWidget;
    ve_options_page->setObjectName(QStringLiteral("ve_options_page"));
    const auto label_for = [](const QString &text, const QString &name, QWidget *buddy) {
        auto *label = new QLabel(text);
        label->setObjectName(name);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setBuddy(buddy);
        return label;
    };

    table_layout_box = new QComboBox;
    table_layout_box->setObjectName(QStringLiteral("table_layout_box"));
    table_layout_box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    table_layout_box->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed); // long layout names show whole
    // Clearing and filling the box change its index as well, so show_presets blocks the signals
    // meanwhile and calls choose_layout itself.
    connect(table_layout_box, qOverload<int>(&QComboBox::currentIndexChanged), this, &AnalysisWindow::choose_layout);
    edit_layout_button = new QPushButton(QStringLiteral("Edit..."));
    edit_layout_button->setObjectName(QStringLiteral("edit_layout_button"));
    connect(edit_layout_button, &QPushButton::clicked, this, &AnalysisWindow::edit_layout);
    delete_layout_button = new QPushButton(QStringLiteral("Delete"));
    delete_layout_button->setObjectName(QStringLiteral("delete_layout_button"));
    connect(delete_layout_button, &QPushButton::clicked, this, &AnalysisWindow::delete_layout);
    auto *new_layout_button = new QPushButton(QStringLiteral("New..."));
    new_layout_button->setObjectName(QStringLiteral("new_layout_button"));
    connect(new_layout_button, &QPushButton::clicked, this, &AnalysisWindow::create_layout);
    use_as_layout_button = new QPushButton(QStringLiteral("Use as layout"));
    use_as_layout_button->setObjectName(QStringLiteral("use_as_layout_button"));
    use_as_layout_button->setToolTip(QStringLiteral(
        "<html><head/><body><p>Makes a new layout of the axes of the table in the clipboard, copied from a "
        "tuning editor or a spreadsheet with its first row of load breakpoints and its first column of RPM "
        "breakpoints.</p></body></html>"));
    connect(use_as_layout_button, &QPushButton::clicked, this, &AnalysisWindow::use_pasted_layout);

    method_box = new QComboBox;
    method_box->setObjectName(QStringLiteral("method_box"));
    method_box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    method_box->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed); // never narrower than its names
    connect(method_box, qOverload<int>(&QComboBox::currentIndexChanged), this, &AnalysisWindow::refresh_table);

    view_box = new QComboBox;
    view_box->setObjectName(QStringLiteral("view_box"));
    view_box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    view_box->setToolTip(QStringLiteral(
        "<html><head/><body><p>Trim: the combined trim of each cell. Records: how many records each cell "
        "rests on (the summed weight for Geometric). Change: the percent change Modify Clipboard Data "
        "applies to each cell. Confidence: Low, Medium or High, from the records and their spread.</p>"
        "</body></html>"));
    connect(view_box, qOverload<int>(&QComboBox::currentIndexChanged), this, &AnalysisWindow::redraw_table);
    // Unlike currentIndexChanged, activated is sent only for a choice by the user, and also when
    // the same entry is picked again. So the program can switch views without opening the column
    // dialog, and the user can pick "Average of..." again to choose another column.
    connect(view_box, qOverload<int>(&QComboBox::activated), this, &AnalysisWindow::choose_averaged_column);

    auto *layout = new QHBoxLayout(ve_options_page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(
        label_for(QStringLiteral("Table Layout"), QStringLiteral("table_layout_label"), table_layout_box));
    layout->addWidget(table_layout_box);
    layout->addWidget(edit_layout_button);
    layout->addWidget(delete_layout_button);
    layout->addWidget(new_layout_button);
    layout->addWidget(use_as_layout_button);
    layout->addWidget(label_for(QStringLiteral("Analysis Method"), QStringLiteral("method_label"), method_box));
    layout->addWidget(method_box);
    layout->addWidget(label_for(QStringLiteral("View"), QStringLiteral("view_label"), view_box));
    layout->addWidget(view_box);
    layout->addStretch();
    return ve_options_page;
}

QWidget *AnalysisWindow::build_knock_page()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("knock_page"));

    knock_view = new QGraphicsView(knock_scene);
    knock_view->setObjectName(QStringLiteral("knock_view"));
    knock_view->setFrameShape(QFrame::Box);
    knock_view->setFrameShadow(QFrame::Plain);
    knock_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    knock_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    knock_view->setBackgroundBrush(Qt::NoBrush); // the ordinary widget background
    knock_view->setRenderHints(QPainter::TextAntialiasing);
    // The map is drawn for one size of the view, so eventFilter watches for resizes and draws it
    // anew.
    knock_view->installEventFilter(this);

    knock_map_button = new QPushButton(QStringLiteral("Knock Count Map"));
    knock_map_button->setObjectName(QStringLiteral("knock_map_button"));
    knock_map_button->setToolTip(QStringLiteral(
        "<html><head/><body><p>This maps all of the knock points in an explody map.</p></body></html>"));
    connect(knock_map_button, &QPushButton::clicked, this, &AnalysisWindow::draw_knock_map);
    save_image_button = new QPushButton(QStringLiteral("Save Image..."));
    save_image_button->setObjectName(QStringLiteral("save_image_button"));
    save_image_button->setToolTip(QStringLiteral(
        "<html><head/><body><p>Saves the knock map as shown, as a PNG image or, for a file name ending in "
        ".svg, as an SVG image.</p></body></html>"));
    connect(save_image_button, &QPushButton::clicked, this, &AnalysisWindow::save_knock_map);
    auto *actions = new QHBoxLayout;
    actions->addWidget(knock_map_button);
    actions->addWidget(save_image_button);
    actions->addStretch();

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(knock_view);
    layout->addLayout(actions);
    return page;
}

void AnalysisWindow::fit_whole_table()
{
    if (!current_layout)
        return;
    QTableWidget *table = trim_table;
    // The table's minimum size is raised for a moment, so that the window's size hint makes room
    // for the whole table beside its other widgets. Putting the old minimum back afterwards lets
    // the user shrink the window again.
    const QSize kept_minimum = table->minimumSize();
    table->setMinimumSize(whole_table_size(*table, table_shape(*current_layout)));
    // Never smaller than the window is now; the limit to the screen's free area comes after this
    // and wins when the two conflict.
    QSize wanted = sizeHint().expandedTo(size());
    table->setMinimumSize(kept_minimum);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        wanted = wanted.boundedTo(screen->availableGeometry().size());
    resize(wanted);
}

AnalysisWindow::~AnalysisWindow()
{
    // Work in the pool and on the run thread uses this object, so both must have ended before its
    // members go. The pool is waited for without being cancelled; the run is asked to stop first.
    // The thread is deleted here because finish_run, which normally does it, is queued and will
    // not be delivered any more.
    table_pool.waitForDone();
    if (run_thread) {
        run_control->cancel();
        run_thread->wait();
        delete run_thread;
    }
}

// Gives 0 for VE, 1 for MAF and 2 when neither is checked. The table code draws only for 0.
int AnalysisWindow::analysis_type() const
{
    if (ve_analysis_radio->isChecked())
        return 0;
    return maf_analysis_radio->isChecked() ? 1 : 2;
}

void AnalysisWindow::run()
{
    // One run at a time: run_thread is set from here until finish_run clears it, and the other
    // actions test the same pointer.
    if (run_thread)
        return;
    page_tabs->setCurrentIndex(0);
    analysis_log->clear();
    // Breakpoints in kPa make no table of a load in percent or of the air per revolution.
    if (session.load_axis() != layout_axis) {
        // Remembered even when no layout is found for the axis, in which case the current layout
        // stays. Since the switch happens only when the axis changes, a layout the user picks
        // afterwards is kept for further runs with the same axis.
        layout_axis = session.load_axis();
        const TableLayout *for_axis = layouts.find_name(load_axis_layout_name(layout_axis));
        if (for_axis) {
            show_presets(for_axis);
            analysis_log->appendPlainText(load_axis_layout_note(for_axis->name, layout_axis));
        }
    }

    // The run reads a copy of the session's inputs, on a thread of its own; it writes the analysis log
    // through this window's event loop, line by line.
    auto inputs = std::make_shared<RunInputs>(session.run_inputs(QThread::idealThreadCount()));
    // New objects for each run, so that neither a cancel request nor counts from the last run
    // carry over. The thread's function holds its own shared pointers, which keep inputs, control
    // and outcome alive as long as it works.
    run_control = std::make_shared<RunControl>();
    run_outcome = std::make_shared<RunOutcome>();
    // Called away from the GUI thread, where widgets must not be touched, so the line is copied
    // and appended later by the event loop. Naming this window as the receiver also makes Qt drop
    // lines still waiting when the window is destroyed.
    const auto write_line = [this](const QString &line) {
        QMetaObject::invokeMethod(this, [this, line] { analysis_log->appendPlainText(line); },
                                  Qt::QueuedConnection);
    };
    run_thread = QThread::create([inputs, control = run_control, outcome = run_outcome, write_line] {
        *outcome = run_analysis(*inputs, *control, write_line);
    });
    // Connected before the start, so that even a very short run is noticed. The slot is queued to
    // this window like the log lines, so lines already posted are appended before finish_run is
    // called.
    connect(run_thread, &QThread::finished, this, &AnalysisWindow::finish_run, Qt::QueuedConnection);
    set_running(true);
    run_thread->start();
}

void AnalysisWindow::cancel_run()
{
    // Only asks the run to stop. The thread ends in its own time and finish_run still follows,
    // which is what clears run_thread and enables the controls again.
    if (run_control)
        run_control->cancel();
}

void AnalysisWindow::closeEvent(QCloseEvent *event)
{
    // Does not wait for the thread, so closing is immediate; the destructor does the waiting if
    // the run is still going by then.
    cancel_run();
    QWidget::closeEvent(event);
}

void AnalysisWindow::show_progress()
{
    const qint64 total = run_control->total_bytes();
    const qint64 read = run_control->bytes_read();
    // With 3,000,000,000 of 4,000,000,000 bytes read, the bar stands at 750. The product is formed
    // in 64 bits, where it fits; a total of 0 shows an empty bar instead of dividing by zero, and
    // the cap holds the bar at its end should more be read than was expected.
    run_progress_bar->setValue(total > 0 ? int(qMin<qint64>(1000, read * 1000 / total)) : 0);
    run_progress_label->setText(QString::number(run_control->records_read()) + QStringLiteral(" records, ")
                                    + megabytes(read) + QStringLiteral(" of ") + megabytes(total)
                                    + QStringLiteral(" MB read"));
}

void AnalysisWindow::finish_run()
{
    // The finished signal is sent shortly before the thread has really ended, and deleting a
    // QThread that is still running aborts the program. After this wait the outcome written by the
    // thread can be read as well.
    run_thread->wait();
    delete run_thread;
    // Cleared before the steps below, because run_thread is what other methods test to see whether
    // a run is going on.
    run_thread = nullptr;
    const RunOutcome &outcome = *run_outcome;
    // The session must have the new results before refresh_table, which computes from them.
    session.adopt(outcome);
    apply_decision(outcome);
    set_running(false);
    // The window turns to the table only for a run that was completed. After any other end the log
    // stays in front, with whatever the run wrote there.
    if (outcome.end == RunOutcome::End::Done) {
        refresh_table();
        page_tabs->setCurrentIndex(1);
    }
    emit run_finished();
}

void AnalysisWindow::apply_decision(const RunOutcome &outcome)
{
    const OptionDecision &decision = outcome.decision;
    // Checking VE also unchecks MAF and switches the options page through the toggled signals.
    if (decision.ve_analysis_only) {
        maf_analysis_radio->setEnabled(false);
        ve_analysis_radio->setChecked(true);
    }
    // Disabling the tabs disables everything on them, the log included. table_page has a switch of
    // its own, set only when the decision is ok: it stays off for a run whose options make no trim
    // vectors, while the other pages can be used.
    page_tabs->setEnabled(decision.ok);
    if (decision.ok)
        table_page->setEnabled(decision.options.makes_vectors());
}

void AnalysisWindow::set_running(bool running)
{
    // The controls that start work; the log page stays usable, so the log can be read meanwhile.
    ve_options_page->setEnabled(!running);
    modify_clipboard_button->setEnabled(!running);
    copy_table_button->setEnabled(!running);
    save_table_button->setEnabled(!running);
    save_result_button->setEnabled(!running);
    compare_button->setEnabled(!running);
    knock_map_button->setEnabled(!running);
    save_image_button->setEnabled(!running);
    // Emptied both at the start and at the end, so a new run never opens with the last one's
    // figures.
    run_progress_bar->setValue(0);
    run_progress_label->clear();
    run_progress_row->setVisible(running);
    // The timer may tick only while a run exists, because show_progress uses run_control without
    // testing it. run creates the control before it calls this.
    if (running)
        progress_timer.start();
    else
        progress_timer.stop();
    emit busy_changed(running);
}

bool AnalysisWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Until the user has asked for a map, a resize draws nothing. The event is passed on in either
    // case, since the view needs it for its own layout.
    if (watched == knock_view && event->type() == QEvent::Resize && knock_map_drawn)
        draw_knock_map();
    return QWidget::eventFilter(watched, event);
}

void AnalysisWindow::draw_knock_map()
{
    if (run_thread)
        return;
    // From now on resizes redraw the map, and save_knock_map takes the scene as it is.
    knock_map_drawn = true;
    knock_scene->clear();
    // The view's size in pixels is handed to the painter as the size of the map. The view has its
    // scroll bars switched off, so the map has to be drawn to fit.
    const QRect view = knock_view->geometry();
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
    // An Outcome that holds something is a failure with its message; an empty one means the image
    // was written.
    const Outcome failure = save_knock_map_image(*knock_scene, knock_view->geometry().size(), path);
    if (failure)
        show_save_failure(this, QStringLiteral("Cannot save the image"), failure->message);
}

void AnalysisWindow::show_ve_options(bool checked)
{
    // Switching the type toggles both buttons, one off and one on. Only the one being checked may
    // choose the page.
    if (checked)
        table_options_stack->setCurrentWidget(ve_options_page);
}

void AnalysisWindow::show_maf_options(bool checked)
{
    if (checked)
        table_options_stack->setCurrentWidget(maf_options_page);
}

void AnalysisWindow::modify_clipboard()
{
    if (run_thread || !current_layout)
        return;
    // The number comes from the box's item data. A number that stands for no method gives an empty
    // optional, and the clipboard is left alone.
    const std::optional<TrimMethod> method = trim_method_from_number(method_box->currentData().toInt());
    if (!method)
        return;
    QClipboard *clipboard = QGuiApplication::clipboard();
    // The rewrite gets the trims typed over in the table along with the layout and method, so the
    // user's corrections take part in it.
    const ClipboardRewrite outcome =
        session.rewrite_pasted(clipboard->text(), *current_layout, *method, typed_trims,
                               change_low_confidence_box->isChecked());
    // Written only on success, so after a failure the clipboard still holds the table that was
    // copied. The outcome is shown in both cases.
    if (outcome.ok)
        clipboard->setText(outcome.text);
    show_rewrite_outcome(outcome);
}

void AnalysisWindow::rebuild_presets()
{
    layouts.rebuild();
    // Remarks from loading the layouts go to the analysis log, so the log page must have been
    // built before this is called.
    for (const QString &note : layouts.notes())
        analysis_log->appendPlainText(note);
    show_presets(layouts.default_layout());
}

void AnalysisWindow::show_presets(const TableLayout *selected)
{
    // The list may have been rebuilt: nothing may read the old layouts while the entries are replaced.
    current_layout = nullptr;
    int entry = -1;
    {
        // Selecting by hand, so the table is drawn once for the selection rather than for every entry.
        const QSignalBlocker quiet(table_layout_box);
        table_layout_box->clear();
        for (int position = 0; position < layouts.size(); ++position)
            table_layout_box->addItem(layouts.at(position)->name, position);
        // Each entry carries its position in `layouts` as data, and the selection is found by that
        // number rather than by name. Without a match the entry is -1: nothing is selected,
        // choose_layout returns at once and current_layout stays null, which the other methods
        // test for.
        entry = table_layout_box->findData(layouts.position_of(selected), Qt::UserRole, Qt::MatchExactly);
        table_layout_box->setCurrentIndex(entry);
    }
    choose_layout(entry);
}

void AnalysisWindow::choose_layout(int index)
{
    if (index == -1)
        return;
    // The index in the box serves as the position in `layouts`, which holds because show_presets
    // adds the entries in that order. Sorting the box would break it.
    current_layout = layouts.at(index);
    if (!current_layout)
        return;
    // A user_index of -1 marks a layout that is not the user's own; it can be neither edited nor
    // deleted.
    const bool user_layout = current_layout->user_index != -1;
    edit_layout_button->setEnabled(user_layout);
    delete_layout_button->setEnabled(user_layout);
    refresh_table();
}

void AnalysisWindow::create_layout()
{
    auto layout = std::make_unique<TableLayout>();
    // The editor works on this new layout in place. It is handed over to `layouts` only when
    // accepted, and on cancel the unique_ptr discards it.
    TableLayoutEditor editor(*layout);
    if (editor.exec() != QDialog::Accepted)
        return;
    show_presets(layouts.create_user_preset(std::move(layout)));
}

void AnalysisWindow::use_pasted_layout()
{
    if (run_thread)
        return;
    const PastedGrid grid = pasted_grid(QGuiApplication::clipboard()->text());
    if (!grid.problem.isEmpty()) {
        // Fills the members ok, text and message by hand, to reuse the box that reports a failed
        // clipboard rewrite.
        show_rewrite_outcome({false, QString(), grid.problem + QStringLiteral("\nNo layout was made.")});
        return;
    }
    auto layout = std::make_unique<TableLayout>(grid.layout);
    // The pasted grid's name may already be taken, so `layouts` is asked for one that is free
    // before the layout is added.
    layout->name = layouts.unused_name(layout->name);
    show_presets(layouts.create_user_preset(std::move(layout)));
}

void AnalysisWindow::edit_layout()
{
    if (!current_layout || current_layout->user_index == -1)
        return;
    // Edits the current layout itself, not a copy, so current_layout still points to the right
    // object afterwards.
    TableLayoutEditor editor(*current_layout);
    if (editor.exec() == QDialog::Accepted) {
        layouts.save_user_preset(*current_layout);
        const int entry = table_layout_box->findData(layouts.position_of(current_layout), Qt::UserRole,
                                                      Qt::MatchExactly);
        // Renames the entry where it stands, which keeps the list and the selection. No index
        // changes here, so no signal redraws the table and refresh_table has to be called below.
        table_layout_box->setItemText(entry, current_layout->name);
    }
    refresh_table();
}

void AnalysisWindow::delete_layout()
{
    // current_layout must not be used after a successful deletion; show_presets replaces it before
    // anything reads it.
    if (layouts.delete_user_preset(current_layout))
        show_presets(layouts.default_layout()); // the list is rebuilt already
}

void AnalysisWindow::remember_typed_trim(QTableWidgetItem *item)
{
    // Cells are numbered row by row: in a table of 20 columns, row 2 and column 3 give 2 * 20 + 3
    // = 43. The number is good only for the present column count, and redraw_table empties the map
    // whenever it rebuilds the grid. Typing into the same cell again replaces the earlier text.
    typed_trims.insert(item->row() * trim_table->columnCount() + item->column(), item->text());
}

namespace {

// Headers that size their sections to the contents measure every cell again each time one is added, so a
// table filled cell by cell costs the cube of its size. While one lives, the table is filled without that,
// and its headers are sized once when it ends.
class TableFilling final {
public:
    explicit TableFilling(QTableWidget &table) : table(table), headers{table.horizontalHeader(), table.verticalHeader()}
    {
        table.setUpdatesEnabled(false);
        for (QHeaderView *header : headers)
            header->setSectionResizeMode(QHeaderView::Fixed);
    }
    ~TableFilling()
    {
        // The headers are sized before updates are allowed again, so the table is painted once, in
        // its final shape.
        for (QHeaderView *header : headers)
            header->setSectionResizeMode(QHeaderView::ResizeToContents);
        table.setUpdatesEnabled(true);
    }
    // A copy would end the filling when it is destroyed, while the original is still adding cells.
    Q_DISABLE_COPY_MOVE(TableFilling)

private:
    QTableWidget &table;
    const std::array<QHeaderView *, 2> headers;
};

} // namespace

void AnalysisWindow::refresh_table()
{
    if (!current_layout)
        return;
    // Each call takes a new number, which makes tables still being computed for earlier calls out
    // of date. They are skipped in the pool or turned away by show_table.
    const quint64 request = ++table_request;
    // The old results are dropped and the empty grid drawn first, so that no trims of the last
    // layout or method stand under the new axes.
    shown_table.reset();
    shown_average.reset();
    redraw_table();
    const std::optional<TrimMethod> method = trim_method_from_number(method_box->currentData().toInt());
    if (!method || analysis_type() != 0) {
        // No table will follow for this request, so it counts as answered right away.
        shown_request = request;
        return;
    }
    // The average is computed here and now, also when the trims go to the pool. It becomes visible
    // with the redraw at the end of show_table.
    if (const std::optional<TrimTableResult> average = session.average_table(*current_layout, *method))
        shown_average = average->view;
    // The work is only prepared here; it runs either on the spot or in the pool. Both ways end in
    // show_table, so the result is treated alike.
    const std::function<TrimTableResult()> task = session.trim_table_task(*current_layout, *method);
    // Small runs are computed at once, which spares the user the flash of an empty table that the
    // detour through the pool would cause.
    if (session.results().trim_vectors.size() < background_table_vectors) {
        show_table(request, task());
        return;
    }
    // Meanwhile the table shows the new layout's axes with empty cells.
    table_pool.start([this, task, request] {
        if (request != table_request)
            return; // changed again while this one waited: its table would never be shown
        const TrimTableResult table = task();
        // Widgets may only be filled on the GUI thread, so the finished table is copied into a
        // call queued to this window. The request may have gone out of date by the time it
        // arrives, which is why show_table checks the number again.
        QMetaObject::invokeMethod(this, [this, request, table] { show_table(request, table); }, Qt::QueuedConnection);
    });
}

void AnalysisWindow::show_table(quint64 request, const TrimTableResult &table)
{
    if (request != table_request)
        return; // a later change asked for another table
    shown_request = request;
    shown_table = table.view;
    // Emptied first, so that save_result cannot write the result of an earlier table if none can
    // be made for this one.
    shown_result.reset();
    const std::optional<TrimMethod> method = trim_method_from_number(method_box->currentData().toInt());
    if (current_layout && method)
        shown_result = run_result(session, *current_layout, *method, table);
    if (shown_result && earlier_result) {
        // The layout is known to be there, since shown_result is only set when it is. The
        // comparison goes into shown_table before the redraw, which is what gives the Progress
        // view its content. The leading :: below is needed because this class has a show_progress
        // of its own that would hide the free function.
        const ResultComparison comparison = compare_results(*earlier_result, *shown_result);
        ::show_progress(*shown_table, *current_layout, comparison);
        progress_summary_label->setText(QStringLiteral("Progress: ") + comparison_summary(comparison));
    }
    redraw_table();
}

void AnalysisWindow::save_result()
{
    if (run_thread || !shown_result)
        return;
    // shown_result stays empty until a table has been accepted, so there is nothing to save while
    // one is being computed.
    const RunResult result = *shown_result; // as it is now, whatever changes while the dialog is open
    const QString path = SaveFileDialog::choose(
        {this, QStringLiteral("Save Result"), QStringLiteral("Korvane Result (*.json)")});
    if (path.isEmpty())
        return;
    const Outcome failure = write_file(path, result_json(result));
    if (failure)
        show_save_failure(this, QStringLiteral("Cannot save the result"), failure->message);
}

void AnalysisWindow::compare_with_result()
{
    if (run_thread)
        return;
    const QString path = OpenFileDialog::choose(
        {this, QStringLiteral("Compare With"), QStringLiteral("Korvane Result (*.json);;All Files (*)")});
    if (path.isEmpty())
        return;
    const ResultReading reading = read_result_file(path);
    if (!reading.result) {
        // The comparison shown so far, if any, stays.
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Cannot compare"), reading.message, QMessageBox::Ok,
                        this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return;
    }
    // Kept until another result is loaded, so later runs, layouts and methods are compared with
    // the same one.
    earlier_result = reading.result;
    progress_summary_label->show();
    view_box->setCurrentIndex(view_box->findData(static_cast<int>(TableView::Progress)));
    // Switching the view only redraws what is there. The comparison itself is made in show_table,
    // so the table has to be computed again to include the result just loaded.
    refresh_table();
}

void AnalysisWindow::redraw_table()
{
    if (!current_layout)
        return;
    // Declared first and therefore destroyed last: the headers are sized when all cells are in and
    // the signal blocker below is gone.
    const TableFilling filling(*trim_table);
    reset_table();
    // Typed trims belong to the cells just removed. They do not outlast any redraw, not even a
    // change of view and back.
    typed_trims.clear();
    // Without a table for the chosen view, the grid keeps its axes and empty cells.
    if (!viewed_table())
        return;
    const QSignalBlocker drawing(trim_table); // only what the user types counts as typed
    const TrimTableView &view = *viewed_table();
    const TableView shown = chosen_view();
    // The average view draws through the Trim view too, so the chosen view alone does not tell
    // whether the cells hold trims.
    const bool typed_over = shown == TableView::Trim && !averaging();
    for (int row = 0; row < view.shape.rows; ++row) {
        for (int column = 0; column < view.shape.columns; ++column) {
            const CellView cell = view.shown(shown, row, column);
            auto *item = new QTableWidgetItem(cell.text);
            item->setToolTip(cell.tooltip);
            if (cell.colour) {
                const QColor colour(cell.colour->red, cell.colour->green, cell.colour->blue);
                // Low confidence: the colour only as hatching, the text faded.
                item->setBackground(cell.hatched ? QBrush(colour, Qt::BDiagPattern) : QBrush(colour));
                if (cell.hatched)
                    item->setForeground(trim_table->palette().color(QPalette::Disabled, QPalette::Text));
            }
            if (!typed_over) // only trims can be typed over for the clipboard rewrite
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            trim_table->setItem(row, column, item);
        }
    }
}

TableView AnalysisWindow::chosen_view() const
{
    // "Average of..." carries -1, which matches no view, so it ends up as Trim. The average table
    // is therefore drawn, copied and saved through its Trim view.
    for (const TableView view : table_views()) {
        if (view_box->currentData().toInt() == static_cast<int>(view))
            return view;
    }
    return TableView::Trim;
}

bool AnalysisWindow::averaging() const
{
    return view_box->currentData().toInt() == average_view_data;
}

const TrimTableView *AnalysisWindow::viewed_table() const
{
    const std::optional<TrimTableView> &table = averaging() ? shown_average : shown_table;
    // Points into a member that refresh_table resets, so it must not be kept across anything that
    // returns to the event loop. save_table takes a copy for this reason.
    return table ? &*table : nullptr;
}

void AnalysisWindow::choose_averaged_column(int view_index)
{
    if (view_box->itemData(view_index).toInt() != average_view_data || run_thread)
        return;
    const QStringList header = session.dictionary().header();
    QInputDialog dialog(this);
    dialog.setObjectName(QStringLiteral("average_column_dialog"));
    dialog.setWindowTitle(QStringLiteral("Average of..."));
    dialog.setLabelText(QStringLiteral("The log column to average on the table's grid, for the records the filters "
                                       "kept:"));
    dialog.setComboBoxItems(header);
    dialog.setComboBoxEditable(false);
    if (session.averaged_column() >= 0)
        dialog.setTextValue(header.value(session.averaged_column()));
    // The dialog returns a name, and the first column with that name is taken. Cancelling gives
    // -1, the same as a name that is not in the header.
    const int column = dialog.exec() == QDialog::Accepted ? header.indexOf(dialog.textValue()) : -1;
    // An average already on show stays when the dialog is cancelled. Without one the view would be
    // empty, so it goes back to Trim; this sends no activated signal and so does not open the
    // dialog again.
    if (column < 0) {
        if (!shown_average)
            view_box->setCurrentIndex(view_box->findData(static_cast<int>(TableView::Trim)));
        return;
    }
    // The same column is already averaged and shown, so reading all logs again would change
    // nothing.
    if (column == session.averaged_column() && shown_average)
        return;
    // The column is read in a run of its own over the logs, with the trims, as every run reads them.
    session.set_averaged_column(column);
    run();
}

void AnalysisWindow::copy_table()
{
    if (run_thread)
        return;
    // Tabs between the cells let a spreadsheet paste the text as separate columns. If no table is
    // shown, the clipboard keeps its content.
    if (const TrimTableView *view = viewed_table())
        QGuiApplication::clipboard()->setText(table_text(*view, chosen_view(), QLatin1Char('\t')));
}

void AnalysisWindow::save_table()
{
    if (run_thread)
        return;
    if (!viewed_table())
        return;
    const TrimTableView view = *viewed_table(); // as it is now, whatever changes while the dialog is open
    const QString path =
        SaveFileDialog::choose({this, QStringLiteral("Save Table"), QStringLiteral("CSV File (*.csv)")});
    if (path.isEmpty())
        return;
    const Outcome failure = write_text_file(path, table_text(view, chosen_view(), QLatin1Char(',')));
    if (failure)
        show_save_failure(this, QStringLiteral("Cannot save the table"), failure->message);
}

void AnalysisWindow::reset_table()
{
    QTableWidget *table = trim_table;
    table->clear(); // items and header labels; the row and column counts stay
    if (analysis_type() != 0 || !current_layout)
        return;
    const TableShape shape = table_shape(*current_layout);
    // The counts are set before the labels, because QTableWidget ignores labels for rows and
    // columns it does not have yet.
    table->setColumnCount(shape.columns);
    table->setRowCount(shape.rows);
    table->setVerticalHeaderLabels(shape.row_labels);
    table->setHorizontalHeaderLabels(shape.column_labels);
    table->clearContents();
}
