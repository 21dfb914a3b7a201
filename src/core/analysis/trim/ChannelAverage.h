#pragma once

#include "core/analysis/trim/CellPresentation.h"
#include "core/analysis/trim/TrimTable.h"

#include <QVector>

// The average of any numeric log column (knock retard, intake temperature, lambda...) on the trim table's grid
// and with its weighting: each trim vector carries the column's reading in place of its trim, and the method
// sums the readings as it sums trims, so a cell averages the records the trim of that cell rests on.

// The vectors whose reading is a number, each with its reading as its trim; `readings` goes in step with
// `vectors`.
QVector<TrimVector> averaged_vectors(const QVector<TrimVector> &vectors, const QVector<float> &readings);

// The cells as the table shows an average: two decimals, no trim colours, "---" where the trim table would
// show it (too few records behind the cell).
TrimTableView average_table_view(const TableLayout &layout, const TrimCells &cells, const TuneValues &tune,
                                 TrimMethod method);
