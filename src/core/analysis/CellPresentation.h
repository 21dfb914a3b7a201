#pragma once

#include "core/analysis/CellGeometry.h"
#include "core/analysis/TrimTable.h"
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

// What one table cell shows: its text, its tooltip and, when a value is shown, its background.
struct CellView {
    QString text;
    QString tooltip;
    std::optional<CellColour> colour;
};

// A cell with too little data behind it (weight below TUNE_MINIMUM_RECORDS, or 0), or whose value or weight is
// not a finite number, shows "---" and no colour; a table never shows "nan" or "inf".
CellView present_cell(double value, double weight, const TuneValues &tune);

// The whole table as the window shows it: its shape and, row by row, what each cell shows.
struct TrimTableView {
    TableShape shape;
    QVector<CellView> cells; // shape.rows * shape.columns, row-major

    const CellView &at(int row, int column) const { return cells[row * shape.columns + column]; }
};

TrimTableView trim_table_view(const TableLayout &layout, const TrimCells &cells, const TuneValues &tune);
