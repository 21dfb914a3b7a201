#pragma once

#include "core/mapping/ParameterId.h"

#include <QList>
#include <QMainWindow>
#include <QSettings>
#include <QString>

#include <memory>

class AdvancedSettingsWindow;
class AnalysisSession;
class AnalysisWindow;
class QDragEnterEvent;
class QDropEvent;
class FilterRow;
class MappingRow;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class RowListArea;

// Where the user assembles an analysis: the loaded logs, which column carries which parameter, the trim
// format and the record filters, all kept in the session this window owns with the two other windows. The
// analysis window runs the session.
class MainWindow final : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;
    Q_DISABLE_COPY_MOVE(MainWindow)

    // Each shows its own error and returns false when the log was not added or removed.
    bool add_log(const QString &path);
    bool remove_log(const QString &path);

    // Adds the logs as the log dialog adds them, once the events now waiting have run: for logs dropped on the
    // window and those named on the command line, so an error box never shows before the window or inside a drop.
    void open_logs(const QStringList &paths);
    // Logs dropped on the window are added as the log dialog adds them.
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

    // Off: wait cursor and the whole form disabled, so nothing is changed under a long operation.
    void set_interactive(bool on);

    const AnalysisSession &analysis_session() const { return *session; }
    // The filter rows in the order the filters are evaluated.
    const QList<FilterRow *> &filter_rows() const { return filters; }
    // A box titled with what failed ("Cannot add the log"), saying why.
    void show_error(const QString &title, const QString &message);

public slots:
    void delete_filter_row(FilterRow *row);

private slots:
    void choose_and_add_logs();
    void remove_selected_logs();
    void process_logs();
    void show_advanced_settings();
    void show_about();
    void use_trim_format(int format, bool checked);
    void add_user_filter();
    void redetect_filters();
    void use_steady_state(bool on);
    void use_correction_source(int index);
    void use_load_axis(int index);

private:
    QGroupBox *build_log_files_group();
    QGroupBox *build_mapping_group();
    QGroupBox *build_operations_group();
    QGroupBox *build_configuration_group();
    QGroupBox *build_filters_group();

    // A store that was damaged, or keeps no change: said once, in a box that waits for nobody.
    void tell_store_problems(const QStringList &problems);
    void add_logs(const QStringList &paths);
    // Checks the format the session uses and says why it was told, or that the log's trims contradict it.
    void show_trim_format();
    void show_trim_format_note();
    // The session's load axis, after a log loaded or a column changed.
    void show_load_axis();
    void show_steady_state_choice();
    // Wide enough for whole column names at the window's font, tall enough for every mapping row.
    void fit_default_size();
    void add_mapping_row(ParameterId id);
    // The column fields of all mapping rows start at one line.
    void line_up_mapping_rows();
    void refresh_mapping_rows();
    void add_filter(FilterRow *row);
    void clear_filters();
    void auto_detect_filters();
    // The session's filters become those of the rows, in list order.
    void store_filters();

    QWidget *const form = new QWidget(this);
    QPushButton *add_log_button = nullptr;
    QPushButton *remove_log_button = nullptr;
    QListWidget *log_list = nullptr;
    RowListArea *mapping_rows_area = nullptr;
    QPushButton *process_logs_button = nullptr;
    QPushButton *advanced_settings_button = nullptr;
    QPushButton *about_button = nullptr;
    QButtonGroup *trim_formats = nullptr; // a radio button per format, the format its id
    QLabel *trim_format_note = nullptr;
    QComboBox *correction_source_combo = nullptr;
    QComboBox *load_axis_combo = nullptr;
    QPushButton *autodetect_filters_button = nullptr;
    QPushButton *clear_filters_button = nullptr;
    QPushButton *add_filter_button = nullptr;
    RowListArea *filter_rows_area = nullptr;
    QCheckBox *steady_state_check = nullptr;

    std::unique_ptr<QSettings> store;
    std::unique_ptr<AnalysisSession> session;
    QList<FilterRow *> filters;
    QList<MappingRow *> mapping_rows;
    std::unique_ptr<AdvancedSettingsWindow> settings;
    std::unique_ptr<AnalysisWindow> analysis;
};
