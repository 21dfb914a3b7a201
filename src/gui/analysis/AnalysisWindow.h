#pragma once

#include "core/analysis/trim/CellPresentation.h"
#include "core/analysis/layouts/TableLayoutList.h"

#include <QGraphicsScene>
#include <QHash>
#include <QSettings>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>

class AnalysisSession;
class QTableWidgetItem;
class QThread;
class RunControl;
struct RunOutcome;

namespace Ui {
class AnalysisWindowForm;
}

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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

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
    void refresh_table();
    void copy_table();
    void save_table();
    void remember_typed_trim(QTableWidgetItem *item);
    void show_progress();
    void finish_run();

private:
    void set_running(bool running);
    void apply_decision(const RunOutcome &outcome);

    // Large enough for a whole table of the largest common size, as far as the screen allows.
    void fit_whole_table();
    // Loads the layout list afresh and selects $Generic : Default.
    void rebuild_presets();
    // One entry of the layout box per listed layout, carrying its position; then `selected` is chosen.
    void show_presets(const TableLayout *selected);
    void reset_table();
    // The table of the chosen layout and method, when both are chosen and the VE analysis is.
    std::optional<TrimTableView> chosen_table() const;
    TableView chosen_view() const;

    std::unique_ptr<Ui::AnalysisWindowForm> ui;
    AnalysisSession &session;
    std::unique_ptr<QSettings> store;
    QGraphicsScene *const knock_scene = new QGraphicsScene(this); // kept from one press of the knock map to the next
    TableLayoutList layouts{*store};
    TableLayout *current_layout = nullptr; // one of layouts, or none
    // What the user typed over the shown trims since the table was drawn, by row * columns + column.
    QHash<int, QString> typed_trims;

    QThread *run_thread = nullptr;
    std::shared_ptr<RunControl> run_control;
    std::shared_ptr<RunOutcome> run_outcome;
    QTimer progress_timer;
    bool knock_map_drawn = false; // redrawn at the view's size whenever the view is resized
};
