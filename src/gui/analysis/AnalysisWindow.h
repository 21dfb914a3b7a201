#pragma once

#include "core/analysis/AnalysisOptions.h"
#include "core/analysis/LogProcessor.h"
#include "core/analysis/TableLayoutList.h"
#include "core/mapping/ParameterId.h"
#include "core/tuning/TuneSettings.h"

#include <QGraphicsScene>
#include <QList>
#include <QMap>
#include <QString>
#include <QWidget>

#include <memory>

class LogFile;
class ParameterDictionary;
class FilterRow;
class MappingRow;

namespace Ui {
class AnalysisWindowForm;
}

// The analysis window: its run turns every record of the loaded logs into trim vectors and knock points and
// reports in the analysis log; the results stay here for the trim table and the knock map until the next run.
// The logs, mapping rows and filters belong to the main window, which fills these collections.
class AnalysisWindow final : public QWidget {
    Q_OBJECT

public:
    explicit AnalysisWindow(QWidget *parent = nullptr);
    ~AnalysisWindow() override;
    Q_DISABLE_COPY_MOVE(AnalysisWindow)

    void set_dictionary(ParameterDictionary *dictionary);
    QMap<QString, LogFile *> &logs() { return log_table; }
    QMap<ParameterId, MappingRow *> &mapping_rows() { return mapping_row_table; }
    QList<FilterRow *> &filters() { return filter_rows; }

    // Decides the options from the mapping, processes every log and writes the analysis log. While other work
    // of this window is in progress it does nothing.
    void run();

    const QVector<TrimVector> &trim_vectors() const { return results.trim_vectors; }
    const QVector<KnockPoint> &knock_points() const { return results.knock_points; }
    quint64 records_accepted() const { return results.records_accepted; }
    quint64 records_rejected() const { return results.records_rejected; }
    const AnalysisOptions &options() const { return analysis_options; }
    // 0 for the VE analysis, 1 for the MAF analysis, 2 when neither is chosen.
    int analysis_type() const;

    // Around work that lets events run (a table refresh, a knock-map drawing): the wait cursor, and the window
    // busy as during a run. Calls nest; every on needs its off.
    void set_busy(bool busy);
    bool is_busy() const { return busy_depth > 0; }

signals:
    // True from the start to the end of a run, a table refresh or a knock-map drawing: input that arrives
    // meanwhile must not free or change what the work reads.
    void busy_changed(bool busy);

private slots:
    void draw_knock_map();
    void show_ve_options(bool checked);
    void show_maf_options(bool checked);
    void modify_clipboard();
    void choose_layout(int index);
    void edit_layout();
    void create_layout();
    void delete_layout();

private:
    // Marks the window busy for as long as it lives.
    class WorkScope final {
    public:
        explicit WorkScope(AnalysisWindow &window);
        ~WorkScope();
        Q_DISABLE_COPY_MOVE(WorkScope)

    private:
        AnalysisWindow &window;
    };

    void enter_work();
    void leave_work();
    AnalysisColumns mapped_columns() const;
    QVector<FilterRule> filter_rules() const;
    void reset_run();
    bool enable_options(const AnalysisColumns &columns);
    void log_line(const QString &text);

    // Loads the layout list afresh and selects $Generic : Default.
    void rebuild_presets();
    // One entry of the layout box per listed layout, carrying its position; then the default is selected.
    void show_presets();
    void select_layout(const TableLayout *layout);
    // Recomputes the trim table of the current layout by the chosen method from the vectors of the last run.
    void refresh_table();
    void reset_table();
    void show_cell(int r, int m, double value, double weight);

    std::unique_ptr<Ui::AnalysisWindowForm> ui;
    QList<FilterRow *> filter_rows;
    QMap<ParameterId, MappingRow *> mapping_row_table;
    QMap<QString, LogFile *> log_table;
    ParameterDictionary *dictionary = nullptr;
    TuneSettings tune;
    AnalysisOptions analysis_options;
    RunResults results;
    int busy_depth = 0;
    QGraphicsScene *const knock_scene = new QGraphicsScene(this); // kept from one press of the knock map to the next
    TableLayoutList layouts{tune.store()};
    TableLayout *current_layout = nullptr; // one of layouts, or none
};
