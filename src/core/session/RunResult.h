#pragma once

#include "core/analysis/trim/CellProgress.h"
#include "core/analysis/trim/TrimMethod.h"
#include "core/session/AnalysisSession.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cmath>
#include <optional>

struct TableLayout;

// One cell of a saved result, at its breakpoints.
struct ResultCell {
    qint32 rpm = 0;
    qint32 map = 0;
    double correction = std::nan(""); // the trim in percent; NaN where the table showed none
    double records = 0;
    QString confidence;
};

// What a run gave, as a result file keeps it so that a later pass can be compared with it.
struct RunResult {
    QString layout;
    QVector<qint32> rpm_axis;
    QVector<qint32> map_axis;
    QVector<ResultCell> cells; // RPM breakpoint by RPM breakpoint, each MAP breakpoint in turn
    QString source;
    QStringList logs;         // the file names of the logs
    QJsonObject settings;     // the layout, method, trim format, steady state, filters and tuning values
};

// The settings an analysis ran with, as result files and korvane-cli's JSON documents write them.
QJsonObject analysis_settings_json(const AnalysisSession &session, const TableLayout &layout, TrimMethod method);

// The result of the session's last run in the table of `layout` and `method`.
RunResult run_result(const AnalysisSession &session, const TableLayout &layout, TrimMethod method,
                     const TrimTableResult &table);

// The result as the JSON a result file holds; the one writer of result files.
QByteArray result_json(const RunResult &result);

// A result file read back, or why it cannot be used. A file that is not a result of this program says so.
struct ResultReading {
    std::optional<RunResult> result;
    QString message;
};
ResultReading read_result_file(const QString &path);
ResultReading read_result_json(const QByteArray &bytes, const QString &name);

// The earlier result against the current one, cell by cell of the current layout (RPM index r, MAP index m at
// r * map count + m). Cells whose breakpoints the earlier result does not have are not compared.
struct ResultComparison {
    QVector<CellProgress> cells;
    int compared = 0;        // cells with a correction then and now at the same breakpoints
    int total = 0;           // cells of the current layout
    int within_before = 0;   // compared cells within the band then
    int within_now = 0;      // and now
    int converging = 0;      // compared cells now nearer 100 than then
    int diverging = 0;       // farther from it
};

// The band a cell is taken as done within, in percent points either way.
constexpr double settled_band = 2.0;

ResultComparison compare_results(const RunResult &before, const RunResult &now);

// "42 of 64 cells compared; within +-2 %: 10 before, 30 now; 35 converging, 4 diverging."
QString comparison_summary(const ResultComparison &comparison);

// Puts each cell's progress into the view, where the table shows the cell, for its Progress view.
void show_progress(TrimTableView &view, const TableLayout &layout, const ResultComparison &comparison);
