#include "gui/main/MainWindow.h"

#include "core/analysis/reading/AnalysisColumns.h"
#include "core/session/AnalysisSession.h"
#include "core/tuning/SettingsStore.h"
#include "gui/analysis/AnalysisWindow.h"
#include "gui/filtering/FilterRow.h"
#include "gui/forms/MainWindowForm.h"
#include "gui/main/AboutWindow.h"
#include "gui/main/LogFileDialog.h"
#include "gui/mapping/MappingRow.h"
#include "gui/tuning/AdvancedSettingsWindow.h"
#include "gui/widgets/WindowPlacement.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleFactory>
#include <QTimer>
#include <QUrl>

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , ui(std::make_unique<Ui::MainWindowForm>())
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("fusion")));
    QApplication::setPalette(QApplication::style()->standardPalette());
    ui->setupUi(this);
    setAcceptDrops(true);
    connect(ui->add_log_button, &QPushButton::clicked, this, &MainWindow::choose_and_add_logs);
    connect(ui->remove_log_button, &QPushButton::clicked, this, &MainWindow::remove_selected_logs);
    connect(ui->process_logs_button, &QPushButton::clicked, this, &MainWindow::process_logs);
    connect(ui->advanced_settings_button, &QPushButton::clicked, this, &MainWindow::show_advanced_settings);
    connect(ui->about_button, &QPushButton::clicked, this, &MainWindow::show_about);
    connect(ui->raw_trims_radio, &QRadioButton::toggled, this, &MainWindow::use_raw_trims);
    connect(ui->signed_percent_trims_radio, &QRadioButton::toggled, this, &MainWindow::use_signed_percent_trims);
    connect(ui->full_percent_trims_radio, &QRadioButton::toggled, this, &MainWindow::use_full_percent_trims);
    connect(ui->add_filter_button, &QPushButton::clicked, this, &MainWindow::add_user_filter);
    connect(ui->clear_filters_button, &QPushButton::clicked, this, &MainWindow::clear_filters);
    connect(ui->autodetect_filters_button, &QPushButton::clicked, this, &MainWindow::redetect_filters);
    connect(ui->steady_state_check, &QCheckBox::toggled, this, &MainWindow::use_steady_state);

    store = SettingsStore::open();
    session = std::make_unique<AnalysisSession>(*store);
    settings = std::make_unique<AdvancedSettingsWindow>();
    analysis = std::make_unique<AnalysisWindow>(*session);
    // While a run reads the session, nothing it read may change; the window still repaints.
    connect(analysis.get(), &AnalysisWindow::busy_changed, ui->central_widget, &QWidget::setDisabled);

    // Each row goes on top, so adding them last to first shows them in their order from the top.
    const QVector<ParameterId> &parameters = analysis_parameters();
    for (auto id = parameters.crbegin(); id != parameters.crend(); ++id)
        add_mapping_row(*id);

    ui->add_filter_button->setEnabled(false);
    setWindowTitle(QStringLiteral("Korvane 0.2b"));

    if (!(new WindowPlacement(*this, QStringLiteral("MAIN")))->restore())
        fit_long_column_names();
}

void MainWindow::fit_long_column_names()
{
    // Wide enough for the long column names of the common loggers, such as "Manifold Absolute Pressure(kpa)".
    const int wanted_width = width() + fontMetrics().horizontalAdvance(QString(32, QLatin1Char('x')));
    resize(wanted_width, height());
}

// The analysis window goes first: a run still going stops before the session it reads.
MainWindow::~MainWindow()
{
    analysis.reset();
}

void MainWindow::set_interactive(bool on)
{
    if (on) {
        QApplication::restoreOverrideCursor();
        ui->central_widget->setEnabled(true);
    } else {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ui->central_widget->setEnabled(false);
    }
}

void MainWindow::show_error(const QString &context, const QString &message)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error in ") + context, message, QMessageBox::Ok, this);
    // Paths and file system texts come from outside and are shown as typed, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void MainWindow::choose_and_add_logs()
{
    add_logs(LogFileDialog::choose(this));
}

namespace {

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

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (!local_files(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    const QStringList paths = local_files(event->mimeData());
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    // After the drop has ended: an error box shown inside it would hold the dragging program until closed.
    QTimer::singleShot(0, this, [this, paths] { add_logs(paths); });
}

void MainWindow::add_logs(const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    set_interactive(false);
    for (const QString &path : paths)
        add_log(path);
    set_interactive(true);
}

bool MainWindow::add_log(const QString &path)
{
    const bool first = !session->has_logs();
    const QString failure = session->add_log(path);
    if (!failure.isEmpty()) {
        show_error(QStringLiteral("add_log"), failure);
        return false;
    }
    if (first) {
        refresh_mapping_rows();
        auto_detect_filters();
        ui->add_filter_button->setEnabled(true);
        show_recognised_trim_format();
        show_steady_state_choice();
    }
    ui->log_list->addItem(path);
    return true;
}

void MainWindow::show_recognised_trim_format()
{
    const bool recognised = session->trim_format_recognised();
    ui->trim_format_note->setVisible(recognised);
    if (!recognised)
        return;
    ui->signed_percent_trims_radio->setChecked(true);
    ui->trim_format_note->setText(QStringLiteral("OBD-II trims found"));
    ui->trim_format_note->setToolTip(
        QStringLiteral("The log's fuel trims are OBD-II fuel trims, logged in signed percent, so the trim format "
                       "was set to \"Percent +/-\"."));
}

void MainWindow::show_steady_state_choice()
{
    // The rule needs a throttle or MAP column to judge by.
    ui->steady_state_check->setEnabled(session->steady_state_possible());
}

void MainWindow::use_steady_state(bool on)
{
    session->set_steady_state(on);
}

void MainWindow::remove_selected_logs()
{
    set_interactive(false);
    for (QListWidgetItem *item : ui->log_list->selectedItems()) {
        remove_log(item->text());
        delete item;
    }
    set_interactive(true);
}

bool MainWindow::remove_log(const QString &path)
{
    const QString failure = session->remove_log(path);
    if (!failure.isEmpty()) {
        show_error(QStringLiteral("delete_log"), failure);
        return false;
    }
    refresh_mapping_rows();
    if (!session->has_logs()) {
        clear_filters();
        ui->add_filter_button->setEnabled(false);
        ui->trim_format_note->hide();
        show_steady_state_choice();
    }
    return true;
}

void MainWindow::add_mapping_row(ParameterId id)
{
    auto *row = new MappingRow(id, *session);
    ui->mapping_rows_layout->insertWidget(0, row);
    mapping_rows.append(row);
}

void MainWindow::refresh_mapping_rows()
{
    for (MappingRow *row : qAsConst(mapping_rows))
        row->show_column();
}

void MainWindow::add_filter(FilterRow *row)
{
    ui->filter_rows_layout->insertWidget(0, row);
    filters.append(row);
    connect(row, &FilterRow::delete_me, this, &MainWindow::delete_filter_row);
    connect(row, &FilterRow::rule_changed, this, &MainWindow::store_filters);
    store_filters();
}

void MainWindow::clear_filters()
{
    qDeleteAll(filters);
    filters.clear();
    store_filters();
}

void MainWindow::auto_detect_filters()
{
    for (const FilterRule &rule : session->automatic_filters())
        add_filter(new FilterRow(rule.column, rule.operation, rule.value, &session->dictionary()));
}

void MainWindow::store_filters()
{
    QVector<FilterRule> rules;
    for (const FilterRow *row : qAsConst(filters))
        rules.append(row->rule());
    session->set_filters(rules);
}

void MainWindow::delete_filter_row(FilterRow *row)
{
    if (!session->has_logs())
        return;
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

void MainWindow::redetect_filters()
{
    clear_filters();
    auto_detect_filters();
}

void MainWindow::process_logs()
{
    analysis->show();
    analysis->run();
    analysis->raise();
    analysis->activateWindow();
}

void MainWindow::show_advanced_settings()
{
    settings->show();
}

void MainWindow::show_about()
{
    auto *about = new AboutWindow();
    about->show();
}

void MainWindow::use_raw_trims(bool checked)
{
    if (checked)
        session->set_trim_format(TrimFormat::Raw);
}

void MainWindow::use_signed_percent_trims(bool checked)
{
    if (checked)
        session->set_trim_format(TrimFormat::SignedPercent);
}

void MainWindow::use_full_percent_trims(bool checked)
{
    if (checked)
        session->set_trim_format(TrimFormat::FullPercent);
}
