#pragma once

#include "cli/DelimitedRows.h"
#include "core/analysis/knock/KnockPoint.h"
#include "core/analysis/trim/TrimMethod.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>
#include <QVector>

class AnalysisSession;
class TrimCells;
struct TableLayout;
struct TrimTableView;

// korvane-cli's results for scripts (--format json), so nothing need be read out of text. Numbers are JSON
// numbers, each the double the program holds (the shortest text that reads back as it); a number that is not
// finite, or a cell that shows no number, is null. The README describes the documents.

// A number, or null where it is not finite: JSON has no NaN or infinity.
QJsonValue json_number(double value);

// What every document carries: the output, the logs, the settings the analysis used, where its corrections come
// from and the analysis log's notes.
QJsonObject json_report(const QString &output, const AnalysisSession &session, const TableLayout &layout,
                        TrimMethod method, const QStringList &notes);

// The table as shown: its axes, each cell's trim (null where it shows "---") and the records behind it.
QJsonObject json_table(const TableLayout &layout, const TrimCells &cells, const TrimTableView &view);
// One object per cell, row by row: what --cells writes, with numbers as numbers; `with_confidence` adds each
// cell's spread (null where it shows no trim) and confidence.
QJsonArray json_cells(const TableLayout &layout, const TrimCells &cells, const TrimTableView &view,
                      bool with_confidence);
QJsonObject json_knock_points(const QVector<KnockPoint> &points);
// The rows of --columns as objects named by its header row; "-" and "--NONE--" (nothing there) become null.
QJsonArray json_columns(const DelimitedRows &rows);
