#pragma once

#include "core/mapping/ParameterId.h"

#include <QMainWindow>
#include <QString>

#include <memory>

class LogFile;
class ParameterDictionary;
class AnalysisWindow;
class FilterRow;
class AdvancedSettingsWindow;

namespace Ui {
class MainWindowForm;
}

// Where the user assembles an analysis: the loaded logs, which column carries which parameter, the trim
// format and the record filters. It owns the logs, the dictionary and the two other windows; the analysis
// window reads the logs, mapping rows and filters that are listed here when a run starts.
class MainWindow final : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;
    Q_DISABLE_COPY_MOVE(MainWindow)

    // Each shows its own error and returns false when the log was not added or removed.
    bool add_log(const QString &path);
    bool remove_log(const QString &path);

    // Off: wait cursor and the whole form disabled, so nothing is changed under a long operation.
    void set_interactive(bool on);
    void show_error(const QString &context, const QString &message);

public slots:
    void delete_filter_row(FilterRow *row);

private slots:
    void choose_and_add_logs();
    void remove_selected_logs();
    void process_logs();
    void show_advanced_settings();
    void show_about();
    void use_raw_trims(bool checked);
    void use_signed_percent_trims(bool checked);
    void use_full_percent_trims(bool checked);
    void add_user_filter();
    void redetect_filters();

private:
    void adopt_reference_log();
    void add_mapping_row(ParameterId id);
    void refresh_mapping_rows();
    void add_filter(FilterRow *row);
    void clear_filters();
    void auto_detect_filters();

    std::unique_ptr<Ui::MainWindowForm> ui;
    // The first log loaded while none was; every later log must share its header. Owned through the logs.
    LogFile *reference_log = nullptr;
    // Built in this order: the settings window writes the tuning defaults the analysis window then reads.
    std::unique_ptr<AdvancedSettingsWindow> settings;
    std::unique_ptr<ParameterDictionary> dictionary;
    std::unique_ptr<AnalysisWindow> analysis;
};
