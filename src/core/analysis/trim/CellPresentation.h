#pragma once

#include "core/analysis/trim/CellConfidence.h"
#include "core/analysis/trim/CellGeometry.h"
#include "core/analysis/trim/CellProgress.h"
#include "core/analysis/trim/TrimMethod.h"
#include "core/analysis/trim/TrimTable.h"
#include "core/tuning/TuneValues.h"

#include <QString>
#include <QVector>

#include <optional>

// An opaque RGB colour; the window turns it into its own colour type.
struct CellColour {
    int red = 0;
    int green = 0;
    int blue = 0;

    bool operator==(const CellColour &other) const
    {
        return red == other.red && green == other.green && blue == other.blue;
    }
    bool operator!=(const CellColour &other) const { return !(*this == other); }
};

// Rich at or below TUNE_VISUAL_RICH_TRIM (tested first), else lean at or above TUNE_VISUAL_LEAN_TRIM, else
// neutral.
CellColour cell_colour(double value, const TuneValues &tune);

// What one table cell shows: its text, its tooltip, when a value is shown its background, and whether that
// value is shown hatched for low confidence.
struct CellView {
    QString text;
    QString tooltip;
    std::optional<CellColour> colour;
    bool hatched = false;
};

// A cell with too little data behind it (weight below TUNE_MINIMUM_RECORDS, or 0), or whose value or weight is
// not a finite number, shows "---" and no colour; a table never shows "nan" or "inf".
CellView present_cell(double value, double weight, const TuneValues &tune);

// What the table page shows in its cells: the trims; how many records each cell rests on (the summed weight
// for Geometric); the percent change a clipboard rewrite applies to the cell; the cell's confidence; or how far
// its correction was from 100 in an earlier result and is now.
enum class TableView { Trim, Records, Change, Confidence, Progress };

const QVector<TableView> &table_views();
// "Trim", "Records", "Change", "Confidence" and "Progress".
QString table_view_name(TableView view);

// The whole table as the window shows it: its shape and, row by row, what each cell shows in every view.
struct TrimTableView {
    TableShape shape;
    // All shape.rows * shape.columns, row-major.
    QVector<CellView> cells;    // the trims, each with its own note on the records behind it
    QVector<QString> records;   // the records behind each cell, as the Records view writes them
    QVector<QString> changes;   // the change of each cell, as the Change view writes it
    QVector<bool> held;         // whether the change limit holds the cell's change, marked in the Change view
    QVector<CellConfidence> confidence;
    QVector<QString> spreads;   // the spread of each cell's trims, one decimal, or "---" where it shows no trim
    QVector<QString> readings;  // the trim, the records, the spread, the confidence and the change, one line each
    QVector<CellProgress> progress; // against an earlier result; empty while none is compared

    const CellView &at(int row, int column) const { return cells[row * shape.columns + column]; }
    // What the cell shows in a view: its text, its background, hatched where a trim of low confidence is
    // shown, and all its readings as its tooltip.
    CellView shown(TableView view, int row, int column) const;
    // Whether a cell shows a trim of low confidence, which a rewrite leaves unchanged unless told otherwise.
    bool low_confidence_trim(int index) const;
};

// The change a trim text makes to a copied value, in percent with one decimal and a sign ("+3.5", "-2.0",
// "0.0"), held by the change limit as a rewrite holds it; "---" for a cell that gives no trim, which a rewrite
// leaves as it is.
QString change_text(const QString &trim_text, double max_change_percent);
// Whether the change limit holds the change of a trim text.
bool change_held(const QString &trim_text, double max_change_percent);

TrimTableView trim_table_view(const TableLayout &layout, const TrimCells &cells, const TuneValues &tune,
                              TrimMethod method);

// The table of one view as text a spreadsheet reads: the column labels after a first empty field, then each
// row's label and its cells, fields separated by `separator`, every line ended by a line feed.
QString table_text(const TrimTableView &view, TableView shown, QChar separator);
