#pragma once

#include "core/analysis/trim/CellPresentation.h"

#include <QString>
#include <QVector>

#include <optional>

// Each cell's result where the table shows it: row-major over the shown rows and columns, which are the RPM and
// MAP axes or, for a flipped layout, the other way round.
QVector<CellResult> cells_as_shown(const TableLayout &layout, const TrimCells &cells, const TableShape &shape);

// "#rrggbb", or "-" for a cell without a colour.
QString cell_colour_text(const std::optional<CellColour> &colour);
