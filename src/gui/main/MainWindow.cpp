#include "gui/main/MainWindow.h"

#include "core/analysis/AnalysisColumns.h"
#include "gui/analysis/AnalysisWindow.h"
#include "core/filtering/AutomaticFilters.h"
#include "gui/filtering/FilterRow.h"
#include "gui/forms/MainWindowForm.h"
#include "core/mapping/LogFile.h"
#include "core/mapping/ParameterDictionary.h"
#include "gui/mapping/MappingRow.h"
#include "gui/main/LogFileDialog.h"
#include "gui/main/AboutWindow.h"
#include "gui/tuning/AdvancedSettingsWindow.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleFactory>

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , ui(std::make_unique<Ui::MainWindowForm>())
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("fusion")));
    QApplication::setPalette(QApplication::style()->standardPalette());
    ui->setupUi(this);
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

    settings = std::make_unique<AdvancedSettingsWindow>();
    dictionary = std::make_unique<ParameterDictionary>();
    analysis = std::make_unique<AnalysisWindow>();
    analysis->set_dictionary(dictionary.get());
    // A run, a table refresh or a knock map lets events run; nothing may be removed under it meanwhile.
    connect(analysis.get(), &AnalysisWindow::busy_changed, this, [this](bool busy) { set_interactive(!busy); });

    // Each row goes on top, so adding them last to first shows them in their order from the top.
    const QVector<ParameterId> &parameters = analysis_parameters();
    for (auto id = parameters.crbegin(); id != parameters.crend(); ++id)
        add_mapping_row(*id);

    ui->add_filter_button->setEnabled(false);
    setWindowTitle(QStringLiteral("Korvane 0.2b"));
}

MainWindow::~MainWindow()
{
    qDeleteAll(analysis->logs());
    analysis->logs().clear();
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
    QCoreApplication::processEvents();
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
    const QStringList paths = LogFileDialog::choose(this);
    if (paths.isEmpty())
        return;
    set_interactive(false);
    for (const QString &path : paths)
        add_log(path);
    set_interactive(true);
}

bool MainWindow::add_log(const QString &path)
{
    QMap<QString, LogFile *> &logs = analysis->logs();
    if (logs.contains(path)) {
        show_error(QStringLiteral("add_log"),
                   QStringLiteral("The log at ") + path + QStringLiteral(" is already loaded."));
        return false;
    }
    auto log = std::make_unique<LogFile>(path, reference_log);
    if (!log->is_valid()) {
        show_error(QStringLiteral("add_log"), log->error_message());
        return false;
    }
    if (!reference_log) {
        reference_log = log.get();
        adopt_reference_log();
    }
    logs.insert(path, log.release());
    ui->log_list->addItem(path);
    return true;
}

void MainWindow::adopt_reference_log()
{
    dictionary->set_header(reference_log->header());
    refresh_mapping_rows();
    auto_detect_filters();
    ui->add_filter_button->setEnabled(true);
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
    QMap<QString, LogFile *> &logs = analysis->logs();
    if (!logs.contains(path)) {
        show_error(QStringLiteral("delete_log"),
                   QStringLiteral("The log at ") + path + QStringLiteral(" is not loaded."));
        return false;
    }
    std::unique_ptr<LogFile> removed(logs.take(path));
    if (removed.get() == reference_log) {
        if (!logs.isEmpty()) {
            // Every loaded log shares the header, so the dictionary's header stays as it is.
            reference_log = logs.first();
            refresh_mapping_rows();
        } else {
            reference_log = nullptr;
            dictionary->reset_header();
            refresh_mapping_rows();
            clear_filters();
            ui->add_filter_button->setEnabled(false);
        }
    }
    return true;
}

void MainWindow::add_mapping_row(ParameterId id)
{
    auto *row = new MappingRow(id, dictionary.get());
    ui->mapping_rows_layout->insertWidget(0, row);
    analysis->mapping_rows().insert(id, row);
}

void MainWindow::refresh_mapping_rows()
{
    for (MappingRow *row : qAsConst(analysis->mapping_rows()))
        row->reload_column();
}

void MainWindow::add_filter(FilterRow *row)
{
    ui->filter_rows_layout->insertWidget(0, row);
    analysis->filters().append(row);
    connect(row, &FilterRow::delete_me, this, &MainWindow::delete_filter_row);
}

void MainWindow::clear_filters()
{
    QList<FilterRow *> &filters = analysis->filters();
    qDeleteAll(filters);
    filters.clear();
}

void MainWindow::auto_detect_filters()
{
    for (const FilterRule &rule : automatic_filters(*dictionary))
        add_filter(new FilterRow(rule.column, rule.operation, rule.value, dictionary.get()));
}

void MainWindow::delete_filter_row(FilterRow *row)
{
    if (!reference_log)
        return;
    if (analysis->filters().removeOne(row))
        delete row;
}

void MainWindow::add_user_filter()
{
    if (reference_log)
        add_filter(new FilterRow(dictionary.get()));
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
        dictionary->set_trim_format(TrimFormat::Raw);
}

void MainWindow::use_signed_percent_trims(bool checked)
{
    if (checked)
        dictionary->set_trim_format(TrimFormat::SignedPercent);
}

void MainWindow::use_full_percent_trims(bool checked)
{
    if (checked)
        dictionary->set_trim_format(TrimFormat::FullPercent);
}
