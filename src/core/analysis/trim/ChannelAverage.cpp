/*
 * Shows another log column through the trim table's own machinery. averaged_vectors swaps each
 * trim for a reading; once cells are computed from those vectors, average_table_view builds the
 * usual view and rewrites what only makes sense for trims.
 */
#include "core/analysis/trim/ChannelAverage.h"

#include <cmath>

QVector<TrimVector> averaged_vectors(const QVector<TrimVector> &vectors, const QVector<float> &readings)
{
    QVector<TrimVector> averaged;
    averaged.reserve(vectors.size());
    // Stops at the end of the shorter list, so a vector without a reading is dropped.
    for (int i = 0; i < vectors.size() && i < readings.size(); ++i) {
        if (!std::isfinite(readings[i]))
            continue;
        TrimVector vector = vectors[i];
        vector.trim = readings[i];
        averaged.append(vector);
    }
    return averaged;
}

TrimTableView average_table_view(const TableLayout &layout, const TrimCells &cells, const TuneValues &tune,
                                 TrimMethod method)
{
    TrimTableView view = trim_table_view(layout, cells, tune, method);
    for (int m = 0; m < cells.map_count(); ++m) {
        for (int r = 0; r < cells.rpm_count(); ++r) {
            const CellPosition at = cell_position(layout, r, m);
            const int index = at.row * view.shape.columns + at.column;
            CellView &cell = view.cells[index];
            // Trim colours say rich or lean: nothing an average of another channel could mean.
            if (cell.colour) {
                // A colour means present_cell found enough records, so it must be read before it
                // is cleared; other cells keep their "---".
                cell.text = QString::number(cells.at(r, m).value, 'f', 2);
                cell.colour.reset();
            }
            // An average is no correction, so no change or hold may show.
            view.changes[index] = QStringLiteral("---");
            view.held[index] = false;
            view.readings[index] = QStringLiteral("Average: ") + cell.text + QStringLiteral("\nRecords: ")
                + view.records[index];
        }
    }
    return view;
}
