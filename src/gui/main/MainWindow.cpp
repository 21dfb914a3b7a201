/*
 * Builds the main window and connects its controls to an AnalysisSession, which holds the logs,
 * filters, trim format and load axis. The constructor creates the controls first, then opens the
 * settings store and creates the session and the two windows that need it. Logs from the file
 * dialog, a drop or the command line all reach add_log, and the first one accepted sets up the
 * filters and enables the controls that depend on a log. The session's trim format and load axis
 * are shown with signals blocked, so they are not sent back as if the user had chosen them.
 */
#include "gui/main/MainWindow.h"

#include "core/analysis/reading/AnalysisColumns.h"
#include "core/common/ApplicationIdentity.h"
#include "core/mapping/LoadAxis.h"
#include "core/session/AnalysisSession.h"
#include "core/tuning/SettingsStore.h"
#include "core/tuning/SettingsStoreCheck.h"
#include "gui/analysis/AnalysisWindow.h"
#include "gui/filtering/FilterRow.h"
#include "gui/main/AboutWindow.h"
#include "gui/main/LogFileDialog.h"
#include "gui/mapping/MappingRow.h"
#include "gui/tuning/AdvancedSettingsWindow.h"
#include "gui/widgets/RowListArea.h"
#include "gui/widgets/WindowPlacement.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyleFactory>
#include <QTimer>
#include <QUrl>

#include <algorithm>

// The order matters: the build functions run while the session does not exist yet, so no slot that
// uses it may fire from them. The mapping rows come after the session because each is given a
// reference to it.
MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
{
    // The style is set first, because the palette on the next line is read from it; the other way
    // round the previous style's colours would stay.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("fusion")));
    QApplication::setPalette(QApplication::style()->standardPalette());
    setObjectName(QStringLiteral("main_window"));
    setWindowTitle(QStringLiteral("Korvane ") + ApplicationIdentity::version());
    setAcceptDrops(true);

    form->setObjectName(QStringLiteral("main_form"));
    auto *left_column = new QVBoxLayout;
    left_column->addWidget(build_log_files_group());
    // The stretch of 1 gives this group the spare height of its column, as the filters group gets
    // it on the right.
    left_column->addWidget(build_mapping_group(), 1);
    auto *right_column = new QVBoxLayout;
    right_column->addWidget(build_operations_group());
    right_column->addWidget(build_configuration_group());
    right_column->addWidget(build_filters_group(), 1);
    auto *columns = new QHBoxLayout(form);
    // Room the window gains is shared: longer column names on the left, wider filters on the right.
    columns->addLayout(left_column, 1);
    columns->addLayout(right_column, 1);
    setCentralWidget(form);

    store = SettingsStore::open();
    // Checked before anything below writes to the store; told once the window is up.
    const QStringList store_problems = check_settings_store(*store);
    // The zero timer fires once the event loop runs. The list is copied into the lambda because
    // the local one is gone by then, and passing this as context drops the call if the window is
    // destroyed first.
    if (!store_problems.isEmpty())
        QTimer::singleShot(0, this, [this, store_problems] { tell_store_problems(store_problems); });
    session = std::make_unique<AnalysisSession>(*store);
    settings = std::make_unique<AdvancedSettingsWindow>(*store);
    analysis = std::make_unique<AnalysisWindow>(*session);
    // While a run reads the session, nothing it read may change; the window still repaints.
    connect(analysis.get(), &AnalysisWindow::busy_changed, form, &QWidget::setDisabled);

    // Each row goes on top, so adding them last to first shows them in their order from the top.
    const QVector<ParameterId> &parameters = analysis_parameters();
    for (auto id = parameters.crbegin(); id != parameters.crend(); ++id)
        add_mapping_row(*id);
    // Runs after the loop, since the common width is the largest over all rows.
    line_up_mapping_rows();

    // Comes last because fit_default_size measures the finished contents. The default size is used
    // only when restore() returns false.
    if (!(new WindowPlacement(*this, *store, QStringLiteral("MAIN")))->restore())
        fit_default_size();
}

// The group and its widgets are created without parents. Installing the layouts hands the widgets
// to the group, and the constructor's own layout hands the group to form. The other build
// functions work the same way.
QGroupBox *MainWindow::build_log_files_group()
{
    auto *group = new QGroupBox(QStringLiteral("Log Files"));
    group->setObjectName(QStringLiteral("log_files_group"));
    // Only the mapping rows below gain height when the window grows.
    group->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    add_log_button = new QPushButton(QStringLiteral("Add..."));
    add_log_button->setObjectName(QStringLiteral("add_log_button"));
    add_log_button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(add_log_button, &QPushButton::clicked, this, &MainWindow::choose_and_add_logs);
    remove_log_button = new QPushButton(QStringLiteral("Remove"));
    remove_log_button->setObjectName(QStringLiteral("remove_log_button"));
    connect(remove_log_button, &QPushButton::clicked, this, &MainWindow::remove_selected_logs);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(add_log_button);
    buttons->addWidget(remove_log_button);

    log_list = new QListWidget;
    log_list->setObjectName(QStringLiteral("log_list"));
    log_list->setFixedHeight(100);
    // Items cannot be dragged out of the list or moved within it.
    log_list->setDragDropMode(QAbstractItemView::DropOnly);
    // Each click toggles one item without clearing the others, so one press of Remove can take out
    // several logs.
    log_list->setSelectionMode(QAbstractItemView::MultiSelection);

    auto *layout = new QVBoxLayout(group);
    layout->addLayout(buttons);
    layout->addWidget(log_list);
    return group;
}

// Creates only the empty area. The constructor adds the rows later, when there is a session to
// give them.
QGroupBox *MainWindow::build_mapping_group()
{
    auto *group = new QGroupBox(QStringLiteral("Field Mappings"));
    group->setObjectName(QStringLiteral("mapping_group"));
    mapping_rows_area = new RowListArea(QStringLiteral("mapping_rows"));
    mapping_rows_area->setObjectName(QStringLiteral("mapping_rows_area"));
    auto *layout = new QVBoxLayout(group);
    layout->addWidget(mapping_rows_area);
    return group;
}

QGroupBox *MainWindow::build_operations_group()
{
    auto *group = new QGroupBox(QStringLiteral("Operations"));
    group->setObjectName(QStringLiteral("operations_group"));

    process_logs_button = new QPushButton(QStringLiteral("Process Logs and Open Analyzer"));
    process_logs_button->setObjectName(QStringLiteral("process_logs_button"));
    // Starts from the button's own font, so the family and size stay and only the weight changes.
    QFont bold = process_logs_button->font();
    bold.setBold(true);
    process_logs_button->setFont(bold);
    connect(process_logs_button, &QPushButton::clicked, this, &MainWindow::process_logs);

    auto *separator = new QFrame;
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);

    advanced_settings_button = new QPushButton(QStringLiteral("Advanced Settings"));
    advanced_settings_button->setObjectName(QStringLiteral("advanced_settings_button"));
    connect(advanced_settings_button, &QPushButton::clicked, this, &MainWindow::show_advanced_settings);
    about_button = new QPushButton(QStringLiteral("About"));
    about_button->setObjectName(QStringLiteral("about_button"));
    connect(about_button, &QPushButton::clicked, this, &MainWindow::show_about);
    auto *settings_and_about = new QHBoxLayout;
    settings_and_about->addWidget(advanced_settings_button);
    settings_and_about->addWidget(about_button);

    auto *layout = new QVBoxLayout(group);
    layout->addWidget(process_logs_button);
    layout->addWidget(separator);
    layout->addLayout(settings_and_about);
    return group;
}

// Sets every initial choice before connecting the control's signal. The session is created only
// after this function has returned, so a slot called from here would use a null pointer.
QGroupBox *MainWindow::build_configuration_group()
{
    auto *group = new QGroupBox(QStringLiteral("Configuration"));
    group->setObjectName(QStringLiteral("configuration_group"));

    auto *trim_format_label = new QLabel(QStringLiteral("Trim"));
    trim_format_label->setObjectName(QStringLiteral("trim_format_label"));
    auto *raw_trims_radio = new QRadioButton(QStringLiteral("0-255"));
    raw_trims_radio->setObjectName(QStringLiteral("raw_trims_radio"));
    raw_trims_radio->setToolTip(QStringLiteral(
        "<html><head/><body><p>Use this if your logged trims are in normal 8 bit RAW format, such as 128 is "
        "ideal, 108 is fuel removed, 138 is fuel added.</p></body></html>"));
    // Checked before idToggled is connected below, so use_trim_format is not called for it.
    raw_trims_radio->setChecked(true);
    auto *signed_percent_trims_radio = new QRadioButton(QStringLiteral("Percent +/-"));
    signed_percent_trims_radio->setObjectName(QStringLiteral("signed_percent_trims_radio"));
    signed_percent_trims_radio->setToolTip(QStringLiteral(
        "<html><head/><body><p>Use this if your logged trims are in signed percentage, where 0% is perfect, "
        "1% is fuel added, and -1% is fuel removed.</p></body></html>"));
    auto *full_percent_trims_radio = new QRadioButton(QStringLiteral("Percent"));
    full_percent_trims_radio->setObjectName(QStringLiteral("full_percent_trims_radio"));
    full_percent_trims_radio->setToolTip(QStringLiteral(
        "<html><head/><body><p>Use this if your trims are in full percentage format, where 100% is normal, "
        "90% is fuel removed, 110% is fuel added.</p></body></html>"));
    auto *multiplier_trims_radio = new QRadioButton(QStringLiteral("Multiplier"));
    multiplier_trims_radio->setObjectName(QStringLiteral("multiplier_trims_radio"));
    multiplier_trims_radio->setToolTip(QStringLiteral(
        "<html><head/><body><p>Use this if your engine computer logs the fuel multiplier itself, where 1.0 is "
        "normal, 0.9 is fuel removed, 1.1 is fuel added.</p></body></html>"));
    // A button group is exclusive by default, so checking one format unchecks the others. The ids
    // are the TrimFormat values, which lets use_trim_format cast an id straight back and
    // show_trim_format find the button for the session's format. A new format needs a button here,
    // or that lookup returns null.
    trim_formats = new QButtonGroup(group);
    trim_formats->setObjectName(QStringLiteral("trim_formats"));
    trim_formats->addButton(raw_trims_radio, int(TrimFormat::Raw));
    trim_formats->addButton(signed_percent_trims_radio, int(TrimFormat::SignedPercent));
    trim_formats->addButton(full_percent_trims_radio, int(TrimFormat::FullPercent));
    trim_formats->addButton(multiplier_trims_radio, int(TrimFormat::Multiplier));
    connect(trim_formats, &QButtonGroup::idToggled, this, &MainWindow::use_trim_format);

    auto *choices = new QHBoxLayout;
    choices->addWidget(trim_format_label);
    choices->addWidget(raw_trims_radio);
    choices->addWidget(signed_percent_trims_radio);
    choices->addWidget(full_percent_trims_radio);
    choices->addWidget(multiplier_trims_radio);
    choices->addStretch();

    // Says why the format changed when a log's trims were told, or that the trims contradict the choice;
    // hidden otherwise. On a line of its own, so showing it moves none of the choices.
    trim_format_note = new QLabel;
    trim_format_note->setObjectName(QStringLiteral("trim_format_note"));
    trim_format_note->hide();

    auto *source_label = new QLabel(QStringLiteral("Correction"));
    source_label->setObjectName(QStringLiteral("correction_source_label"));
    correction_source_combo = new QComboBox;
    correction_source_combo->setObjectName(QStringLiteral("correction_source_combo"));
    // The enum value is kept as item data, so the slot does not depend on the order of the
    // entries. Adding the first item moves the current index from -1 to 0 and emits
    // currentIndexChanged, so the connection is made only afterwards.
    for (const CorrectionSource source : {CorrectionSource::Automatic, CorrectionSource::Trims,
                                          CorrectionSource::Wideband, CorrectionSource::Both})
        correction_source_combo->addItem(correction_source_title(source), int(source));
    correction_source_combo->setToolTip(QStringLiteral(
        "<html><head/><body><p>Where the table's corrections come from.</p>"
        "<p><b>Fuel trims</b>: the engine computer's fuel trims (or its EGO correction).</p>"
        "<p><b>Wideband</b>: measured over target mixture, times the closed-loop trims while in closed loop; "
        "open loop and power enrichment count too.</p>"
        "<p><b>Wideband, trims elsewhere</b>: the wideband where it can speak for a record, the fuel trims "
        "where it cannot.</p>"
        "<p><b>Automatic</b>: the wideband where the log holds a measured and a target mixture, else the fuel "
        "trims. The analysis log says which was used and why.</p></body></html>"));
    // In Qt 5 this signal also has a QString version; QOverload picks the one with the index.
    connect(correction_source_combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &MainWindow::use_correction_source);
    auto *load_axis_label = new QLabel(QStringLiteral("Load axis"));
    load_axis_label->setObjectName(QStringLiteral("load_axis_label"));
    load_axis_combo = new QComboBox;
    load_axis_combo->setObjectName(QStringLiteral("load_axis_combo"));
    // Filled before the connection for the same reason as the combo above. show_load_axis later
    // looks an entry up by this item data.
    for (const LoadAxis axis : {LoadAxis::ManifoldPressure, LoadAxis::EngineLoad, LoadAxis::MafPerRevolution})
        load_axis_combo->addItem(load_axis_title(axis), int(axis));
    load_axis_combo->setToolTip(QStringLiteral(
        "<html><head/><body><p>What the table's load axis reads; the MAP row shows its column.</p>"
        "<p><b>MAP</b>: the manifold pressure, kPa.</p>"
        "<p><b>Engine load</b>: the engine computer's calculated load, percent (many OBD-II logs).</p>"
        "<p><b>MAF per revolution</b>: the MAF (g/s, lb/min or kg/h) with RPM, in mg of air per "
        "revolution.</p>"
        "<p>A log without manifold pressure takes its engine load, else its MAF. The analysis window then "
        "selects the layout made for the axis.</p></body></html>"));
    // Stays off until show_load_axis finds that the session has a log.
    load_axis_combo->setEnabled(false);
    connect(load_axis_combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &MainWindow::use_load_axis);
    auto *source_choice = new QHBoxLayout;
    source_choice->addWidget(source_label);
    source_choice->addWidget(correction_source_combo);
    source_choice->addStretch();
    auto *load_axis_choice = new QHBoxLayout;
    load_axis_choice->addWidget(load_axis_label);
    load_axis_choice->addWidget(load_axis_combo);
    load_axis_choice->addStretch();

    auto *layout = new QVBoxLayout(group);
    layout->addLayout(choices);
    layout->addWidget(trim_format_note);
    layout->addLayout(source_choice);
    layout->addLayout(load_axis_choice);
    return group;
}

// Builds the filter buttons, the empty area for the rows and the steady-state check. The rows
// themselves come from add_filter, once a log has been loaded.
QGroupBox *MainWindow::build_filters_group()
{
    auto *group = new QGroupBox(QStringLiteral("Filters (Fuel Trim Only)"));
    group->setObjectName(QStringLiteral("filters_group"));

    autodetect_filters_button = new QPushButton(QStringLiteral("Autodetect"));
    autodetect_filters_button->setObjectName(QStringLiteral("autodetect_filters_button"));
    autodetect_filters_button->setToolTip(QStringLiteral(
        "<html><head/><body><p>Determine likely filters from the loaded log file.</p><p><br/></p>"
        "<p>This clears all existing filters.</p></body></html>"));
    connect(autodetect_filters_button, &QPushButton::clicked, this, &MainWindow::redetect_filters);
    clear_filters_button = new QPushButton(QStringLiteral("Clear"));
    clear_filters_button->setObjectName(QStringLiteral("clear_filters_button"));
    clear_filters_button->setToolTip(
        QStringLiteral("<html><head/><body><p>Clear all existing filters.</p></body></html>"));
    connect(clear_filters_button, &QPushButton::clicked, this, &MainWindow::clear_filters);
    add_filter_button = new QPushButton(QStringLiteral("Add..."));
    add_filter_button->setObjectName(QStringLiteral("add_filter_button"));
    add_filter_button->setToolTip(QStringLiteral(
        "<html><head/><body><p>Add a new filter (you will be promted for details)</p></body></html>"));
    add_filter_button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    add_filter_button->setEnabled(false); // a filter needs a log's columns
    connect(add_filter_button, &QPushButton::clicked, this, &MainWindow::add_user_filter);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(autodetect_filters_button);
    buttons->addWidget(clear_filters_button);
    buttons->addWidget(add_filter_button);

    filter_rows_area = new RowListArea(QStringLiteral("filter_rows"));
    filter_rows_area->setObjectName(QStringLiteral("filter_rows_area"));

    steady_state_check = new QCheckBox(QStringLiteral("Steady state only"));
    steady_state_check->setObjectName(QStringLiteral("steady_state_check"));
    steady_state_check->setToolTip(QStringLiteral(
        "Leaves out records taken while the throttle or MAP changed faster than the limits in Advanced "
        "Settings, and for the hold-off time after: trims logged during transients describe the transient, "
        "not the fuel table."));
    // Set before toggled is connected, because use_steady_state would reach for a session that
    // does not exist yet.
    steady_state_check->setChecked(true);
    steady_state_check->setEnabled(false); // the rule needs a log with a throttle or MAP column
    connect(steady_state_check, &QCheckBox::toggled, this, &MainWindow::use_steady_state);

    auto *layout = new QVBoxLayout(group);
    layout->addLayout(buttons);
    layout->addWidget(filter_rows_area);
    layout->addWidget(steady_state_check);
    return group;
}

// Chooses the window's size when no stored placement was restored. It needs the mapping rows in
// place and lined up, since their size hints decide the result.
void MainWindow::fit_default_size()
{
    // Wide enough for the long column names of the common loggers, such as "Manifold Absolute Pressure(kpa)",
    // where a mapping's field would show some 17 characters. The two columns share the width equally, so the
    // mappings' need counts for both.
    const int long_name_width = fontMetrics().horizontalAdvance(QString(32, QLatin1Char('x')));
    // The parent is the mapping group box, so its frame and margins are counted. Only the part by
    // which a long name exceeds a field's usual width is added: with a name of 224 pixels and a
    // usual field of 142, the column gains 82. qMax keeps a wide field from making the column
    // narrower.
    const int column_width = mapping_rows_area->parentWidget()->sizeHint().width()
                             + qMax(0, long_name_width - QLineEdit().sizeHint().width());
    const QMargins margins = form->layout()->contentsMargins();
    // Adds up two equal columns, the gap between them and the outer margins: columns of 400, a gap
    // of 6 and margins of 9 give 800 + 6 + 18 = 824. The window's own hint wins if it is larger.
    const int wanted_width = qMax(sizeHint().width(), 2 * column_width + form->layout()->spacing() + margins.left()
                                                          + margins.right());
    // Tall enough for every mapping row, where the screen allows.
    int wanted_height = sizeHint().height();
    // primaryScreen() is null when no screen is connected; the height is then left unlimited.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        wanted_height = qMin(wanted_height, screen->availableGeometry().height());
    resize(wanted_width, wanted_height);
}

// The analysis window goes first: a run still going stops before the session it reads. The window hides while
// the store is open, so that its place is kept.
MainWindow::~MainWindow()
{
    // Reset by hand, so that the order does not rest on how the members are declared.
    analysis.reset();
    hide();
}

// Override cursors form a stack, so each call with false needs exactly one later call with true; a
// missing one would leave the wait cursor and the disabled form behind. Only form is disabled, not
// the window, so a message box whose parent is the window can still be answered meanwhile.
void MainWindow::set_interactive(bool on)
{
    if (on) {
        QApplication::restoreOverrideCursor();
        form->setEnabled(true);
    } else {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        form->setEnabled(false);
    }
}

// Blocks until the user closes the box, while events are still handled. Within add_logs the
// remaining files therefore wait for the answer.
void MainWindow::show_error(const QString &title, const QString &message)
{
    QMessageBox box(QMessageBox::Critical, title, message, QMessageBox::Ok, this);
    // Paths and file system texts come from outside and are shown as typed, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// A cancelled dialog gives an empty list, which add_logs ignores.
void MainWindow::choose_and_add_logs()
{
    add_logs(LogFileDialog::choose(this));
}

namespace {

// Keeps the local files of a drag, in their order, and drops the other URLs: a file and a web link
// together give one path. File types are not checked here; whether a file is usable shows when the
// session adds it.
QStringList local_files(const QMimeData *data)
{
    QStringList paths;
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    return paths;
}

} // namespace

// Accepting here is what lets Qt deliver the move and drop events that follow. A drag without a
// local file is left unaccepted.
void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (!local_files(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

// Reads the paths again, as nothing is kept from dragEnterEvent.
void MainWindow::dropEvent(QDropEvent *event)
{
    const QStringList paths = local_files(event->mimeData());
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    // After the drop has ended: an error box shown inside it would hold the dragging program until closed.
    open_logs(paths);
}

// Returns before anything is loaded. The paths are captured by copy because the caller's list may
// be gone when the timer fires, and errors appear as message boxes rather than as a result.
void MainWindow::open_logs(const QStringList &paths)
{
    QTimer::singleShot(0, this, [this, paths] { add_logs(paths); });
}

void MainWindow::add_logs(const QStringList &paths)
{
    // Returns before the cursor and the form are touched, so an empty list causes no flicker.
    if (paths.isEmpty())
        return;
    set_interactive(false);
    // The result is not used: a file that fails is reported by add_log and the next one is still
    // tried.
    for (const QString &path : paths)
        add_log(path);
    set_interactive(true);
}

// Adds one log to the session and then to the visible list. On failure it shows the error and
// leaves the list and the controls as they were.
bool MainWindow::add_log(const QString &path)
{
    // Must be read before the log is added, because afterwards it could no longer tell the first
    // log from a later one.
    const bool first = !session->has_logs();
    const Outcome failure = session->add_log(path);
    // An Outcome that tests true carries a failure; an empty one means success.
    if (failure) {
        show_error(QStringLiteral("Cannot add the log"), failure->message);
        return false;
    }
    // Runs only when the session goes from no logs to one, so later logs do not add the detected
    // filters a second time or override the user's choices. If the first of three files fails, the
    // second one counts as first.
    if (first) {
        refresh_mapping_rows();
        auto_detect_filters();
        add_filter_button->setEnabled(true);
        show_trim_format();
        show_steady_state_choice();
        show_load_axis();
    }
    // remove_selected_logs passes this text to the session as the path, so it must be the same
    // string that was added.
    log_list->addItem(path);
    return true;
}

// Checks the button of the session's trim format, after the first log and after a removal.
void MainWindow::show_trim_format()
{
    const QSignalBlocker quiet(trim_formats); // the session chose it; nothing to tell it back
    trim_formats->button(int(session->trim_format()))->setChecked(true);
    // Called directly because the blocked signal would otherwise have led to it through
    // use_trim_format.
    show_trim_format_note();
}

// Without logs both texts are empty and the note is hidden. A contradiction takes precedence over
// the reason for the format, so if both exist only the contradiction is shown, with its details in
// the tooltip.
void MainWindow::show_trim_format_note()
{
    const QString contradiction = session->has_logs() ? session->trim_format_contradiction() : QString();
    const QString reason = session->has_logs() ? session->trim_format_reason() : QString();
    if (!contradiction.isEmpty()) {
        trim_format_note->setText(QStringLiteral("The log's trims do not fit this format"));
        trim_format_note->setToolTip(contradiction);
    } else if (!reason.isEmpty()) {
        trim_format_note->setText(QStringLiteral("Trim format told from the log"));
        trim_format_note->setToolTip(reason);
    }
    trim_format_note->setVisible(!contradiction.isEmpty() || !reason.isEmpty());
}

void MainWindow::show_steady_state_choice()
{
    // The rule needs a throttle or MAP column to judge by.
    steady_state_check->setEnabled(session->steady_state_possible());
}

void MainWindow::use_steady_state(bool on)
{
    session->set_steady_state(on);
}

// Hands the chosen source to the session and detects the filters again if the user had left them
// as detected.
void MainWindow::use_correction_source(int index)
{
    // Filters still as detected follow the source: the wideband takes no loop-state filters. Filters the user
    // changed stay.
    const auto same_filters = [](const QVector<FilterRule> &a, const QVector<FilterRule> &b) {
        // The four-iterator form of std::equal is false when the lengths differ, so it never reads
        // past the shorter list. The order counts too.
        return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(), [](const FilterRule &x, const FilterRule &y) {
            return x.column == y.column && x.operation == y.operation && x.value == y.value;
        });
    };
    // Compared before the source is changed, since the detected filters may differ for the new
    // source and untouched filters would then look edited. If three were detected and the user
    // deleted one, two are compared with three, the result is false and the filters stay.
    const bool automatic = session->has_logs() && same_filters(session->filters(), session->automatic_filters());
    session->set_correction_source(static_cast<CorrectionSource>(correction_source_combo->itemData(index).toInt()));
    if (automatic)
        redetect_filters();
}

// Asks the session for the chosen axis and then shows what the session really uses. Without logs
// there is nothing to choose from, so it returns at once.
void MainWindow::use_load_axis(int index)
{
    if (!session->has_logs())
        return;
    // A refusal is reported but does not end the function: the refresh below still runs, and
    // show_load_axis sets the combo back to the session's axis.
    if (const Outcome refused
        = session->choose_load_axis(static_cast<LoadAxis>(load_axis_combo->itemData(index).toInt())))
        show_error(QStringLiteral("Cannot use this load axis"), refused->message);
    refresh_mapping_rows();
    show_load_axis();
    show_steady_state_choice();
}

// Finds the entry by the enum value stored as item data, not by its position. It also runs
// whenever a mapping row reports a changed column.
void MainWindow::show_load_axis()
{
    const QSignalBlocker quiet(load_axis_combo); // the session's axis; nothing to tell it back
    load_axis_combo->setCurrentIndex(load_axis_combo->findData(int(session->load_axis())));
    load_axis_combo->setEnabled(session->has_logs());
}

void MainWindow::remove_selected_logs()
{
    set_interactive(false);
    // selectedItems() returns a separate list of pointers, so deleting an item, which also takes
    // it out of the widget, does not disturb the loop.
    for (QListWidgetItem *item : log_list->selectedItems()) {
        remove_log(item->text());
        delete item;
    }
    set_interactive(true);
}

// Takes one log out of the session and brings the controls up to date with what is left. On
// failure it reports the error and changes no control.
bool MainWindow::remove_log(const QString &path)
{
    const Outcome failure = session->remove_log(path);
    if (failure) {
        show_error(QStringLiteral("Cannot remove the log"), failure->message);
        return false;
    }
    refresh_mapping_rows();
    show_trim_format();
    show_load_axis();
    // With the last log gone there are no columns left to filter on, so the rows are deleted and
    // the controls return to their state before the first log. The next log added then counts as
    // the first again and triggers a new detection.
    if (!session->has_logs()) {
        clear_filters();
        add_filter_button->setEnabled(false);
        show_steady_state_choice();
    }
    return true;
}

// Creates the row for one parameter. Since a new row is placed on top but appended to
// mapping_rows, that list runs from the bottom row to the top one.
void MainWindow::add_mapping_row(ParameterId id)
{
    auto *row = new MappingRow(id, *session);
    connect(row, &MappingRow::column_changed, this, &MainWindow::show_load_axis);
    mapping_rows_area->add_on_top(row);
    mapping_rows.append(row);
}

// Gives every parameter label the width of the widest, so the fields beside them start at the same
// position: labels of 60, 85 and 72 pixels all get at least 85. The label is found by its object
// name, so renaming it in the row means changing it here too.
void MainWindow::line_up_mapping_rows()
{
    int widest = 0;
    for (const MappingRow *row : qAsConst(mapping_rows))
        widest = qMax(widest, row->findChild<QLabel *>(QStringLiteral("parameter_label"))->sizeHint().width());
    for (MappingRow *row : qAsConst(mapping_rows))
        row->findChild<QLabel *>(QStringLiteral("parameter_label"))->setMinimumWidth(widest);
}

void MainWindow::refresh_mapping_rows()
{
    for (MappingRow *row : qAsConst(mapping_rows))
        row->show_column();
}

// Takes over a newly created row: shows it, remembers it and connects it. Nothing has signalled a
// change at this point, so the rules are stored explicitly at the end; detecting three filters
// thus stores lists of one, two and three rules.
void MainWindow::add_filter(FilterRow *row)
{
    filter_rows_area->add_on_top(row);
    filters.append(row);
    connect(row, &FilterRow::delete_me, this, &MainWindow::delete_filter_row);
    connect(row, &FilterRow::rule_changed, this, &MainWindow::store_filters);
    store_filters();
}

// Deleting a row also removes it from its parent widget. The list is emptied right after, before
// store_filters walks it, because its pointers are no longer valid; the session then receives an
// empty list.
void MainWindow::clear_filters()
{
    qDeleteAll(filters);
    filters.clear();
    store_filters();
}

// Adds one row for each rule the session suggests and leaves existing rows alone, so a caller that
// wants a fresh set clears first.
void MainWindow::auto_detect_filters()
{
    for (const FilterRule &rule : session->automatic_filters())
        add_filter(new FilterRow(rule.column, rule.operation, rule.value, &session->dictionary()));
}

// Rebuilds the complete rule list from the rows and replaces the session's list with it, so the
// two cannot drift apart after an edit, an addition or a deletion. The rules are in the order the
// rows were added.
void MainWindow::store_filters()
{
    QVector<FilterRule> rules;
    for (const FilterRow *row : qAsConst(filters))
        rules.append(row->rule());
    session->set_filters(rules);
}

// Handles a row's own request to be deleted. Without logs there is nothing to do, since removing
// the last log has already cleared the rows.
void MainWindow::delete_filter_row(FilterRow *row)
{
    if (!session->has_logs())
        return;
    // removeOne() is false for a row that is not in the list, so only a listed row is deleted. It
    // leaves the list before store_filters reads the remaining rows.
    if (filters.removeOne(row)) {
        delete row;
        store_filters();
    }
}

void MainWindow::add_user_filter()
{
    if (session->has_logs())
        add_filter(new FilterRow(&session->dictionary()));
}

// Clears first because detection only adds rows; otherwise a second detection would show every
// filter twice.
void MainWindow::redetect_filters()
{
    clear_filters();
    auto_detect_filters();
}

// The same analysis window serves every run. show() does nothing if it is already open, so raise()
// and activateWindow() bring it forward from behind other windows.
void MainWindow::process_logs()
{
    analysis->show();
    analysis->run();
    analysis->raise();
    analysis->activateWindow();
}

// The window was created in the constructor and is reused, so closing it and opening it again
// shows the same object.
void MainWindow::show_advanced_settings()
{
    settings->show();
}

void MainWindow::show_about()
{
    // No pointer is kept, because the window deletes itself when it is closed.
    auto *about = new AboutWindow();
    about->show();
}

// Changing the format toggles two buttons and so calls this twice: going from 0-255 to Percent
// gives one call with false for the old button and one with true for the new. Only the call for
// the checked button sets the format.
void MainWindow::use_trim_format(int format, bool checked)
{
    if (!checked)
        return;
    session->set_trim_format(static_cast<TrimFormat>(format));
    // The note is refreshed because the trims may contradict the new choice, or no longer do so.
    show_trim_format_note();
}

// Shows the problems in one box, separated by blank lines.
void MainWindow::tell_store_problems(const QStringList &problems)
{
    // Not modal: the user may read it while working, and nothing waits for the answer.
    auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Problem with the settings file"),
                                problems.join(QStringLiteral("\n\n")), QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("settings_store_message"));
    // The box is created with new because show() returns at once and a local object would vanish
    // with the function. It is deleted when closed, or together with the main window, its parent.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}
