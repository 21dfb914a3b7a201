#pragma once

#include "core/analysis/trim/CellPresentation.h"
#include "core/analysis/layouts/TableLayoutList.h"
#include "core/mapping/LoadAxis.h"
#include "core/session/RunResult.h"

#include <QGraphicsScene>
#include <QHash>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <memory>
#include <optional>

class AnalysisSession;
class QCheckBox;
class QComboBox;
class QGraphicsView;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QTableWidget;
class QTableWidgetItem;
class QThread;
class RunControl;
struct RunOutcome;

// The analysis window: it runs the session's analysis on a worker thread, showing the analysis log as it is
// written, the progress and a Cancel button, then shows the trim table, the knock map and the clipboard rewrite
// of the session's last results.
class AnalysisWindow final : public QWidget {
    Q_OBJECT

public:
    explicit AnalysisWindow(AnalysisSession &session, QWidget *parent = nullptr);
    // A run still going is cancelled and waited for.
    ~AnalysisWindow() override;
    Q_DISABLE_COPY_MOVE(AnalysisWindow)

    // Starts a run from a copy of the session's inputs; does nothing while a run is going.
    void run();
    bool is_running() const { return run_thread != nullptr; }
    // Asks the run to stop; it ends soon after with "Run cancelled." and leaves the last results as they were.
    void cancel_run();

    // 0 for the VE analysis, 1 for the MAF analysis, 2 when neither is chosen.
    int analysis_type() const;

    // From this many trim vectors on, a change of layout or method computes the table on another thread, and
    // the window answers meanwhile; smaller tables are drawn at once.
    static inline int background_table_vectors = 200000;
    // True while the table of the chosen layout and method is being computed.
    bool table_pending() const { return table_request != shown_request; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Nobody is left to see a run of a closed window: it is cancelled, so the main window is free at once.
    void closeEvent(QCloseEvent *event) override;

signals:
    // True from the start to the end of a run: the inputs it read must not change meanwhile.
    void busy_changed(bool busy);
    void run_finished();

private slots:
    void draw_knock_map();
    void save_knock_map();
    void show_ve_options(bool checked);
    void show_maf_options(bool checked);
    void modify_clipboard();
    void choose_layout(int index);
    void edit_layout();
    void create_layout();
    void delete_layout();
    void use_pasted_layout();
    void refresh_table();
    void redraw_table();
    void choose_averaged_column(int view_index);
    void copy_table();
    void save_table();
    void save_result();
    void compare_with_result();
    void remember_typed_trim(QTableWidgetItem *item);
    void show_progress();
    void finish_run();

private:
    QWidget *build_log_page();
    QWidget *build_table_page();
    QWidget *build_table_options();
    QWidget *build_knock_page();

    void set_running(bool running);
    void apply_decision(const RunOutcome &outcome);

    // Large enough for the whole table of the chosen layout (the default one on a first start), as far as the
    // screen allows.
    void fit_whole_table();
    // Loads the layout list afresh and selects $Generic : Default.
    void rebuild_presets();
    // One entry of the layout box per listed layout, carrying its position; then `selected` is chosen.
    void show_presets(const TableLayout *selected);
    void reset_table();
    // Shows `table` when it answers the latest request.
    void show_table(quint64 request, const TrimTableResult &table);
    TableView chosen_view() const;
    // The view box's "Average of..." is chosen: the table shows the average of the chosen column.
    bool averaging() const;
    // The table the view shows (the trims' or the average's); none while it is being computed.
    const TrimTableView *viewed_table() const;

    QTabWidget *const page_tabs;
    QPlainTextEdit *analysis_log = nullptr;
    QWidget *run_progress_row = nullptr;
    QProgressBar *run_progress_bar = nullptr;
    QLabel *run_progress_label = nullptr;
    QWidget *table_page = nullptr;
    QTableWidget *trim_table = nullptr;
    QStackedWidget *table_options_stack = nullptr;
    QWidget *ve_options_page = nullptr;
    QWidget *maf_options_page = nullptr;
    QComboBox *table_layout_box = nullptr;
    QPushButton *edit_layout_button = nullptr;
    QPushButton *delete_layout_button = nullptr;
    QPushButton *use_as_layout_button = nullptr;
    QComboBox *method_box = nullptr;
    QComboBox *view_box = nullptr;
    QPushButton *modify_clipboard_button = nullptr;
    QCheckBox *change_low_confidence_box = nullptr;
    QPushButton *copy_table_button = nullptr;
    QPushButton *save_table_button = nullptr;
    QPushButton *save_result_button = nullptr;
    QPushButton *compare_button = nullptr;
    QLabel *progress_summary_label = nullptr;
    QRadioButton *ve_analysis_radio = nullptr;
    QRadioButton *maf_analysis_radio = nullptr;
    QGraphicsView *knock_view = nullptr;
    QPushButton *knock_map_button = nullptr;
    QPushButton *save_image_button = nullptr;

    AnalysisSession &session;
    QGraphicsScene *const knock_scene = new QGraphicsScene(this); // kept from one press of the knock map to the next
    TableLayoutList layouts{session.settings_store()};
    TableLayout *current_layout = nullptr; // one of layouts, or none
    // The load axis of the last run: a run on another axis selects the layout made for it.
    LoadAxis layout_axis = LoadAxis::ManifoldPressure;
    // What the user typed over the shown trims since the table was drawn, by row * columns + column.
    QHash<int, QString> typed_trims;
    // The table shown, of the chosen layout and method, when both are chosen and the VE analysis is.
    std::optional<TrimTableView> shown_table;
    // The result of the shown table, as Save Result... writes it.
    std::optional<RunResult> shown_result;
    // The earlier result Compare With... loaded; the shown table is compared with it.
    std::optional<RunResult> earlier_result;
    // The average of the chosen column on the same layout and method, when the last run averaged one.
    std::optional<TrimTableView> shown_average;
    std::atomic<quint64> table_request{0}; // counts the changes that ask for a new table; read by the pool
    quint64 shown_request = 0; // the change whose table is shown
    QThreadPool table_pool;    // computes big tables; the window waits for it before it goes

    QThread *run_thread = nullptr;
    std::shared_ptr<RunControl> run_control;
    std::shared_ptr<RunOutcome> run_outcome;
    QTimer progress_timer;
    QTimer tune_refresh; // a tuning value was written: the table is computed again
    bool knock_map_drawn = false; // redrawn at the view's size whenever the view is resized
};
