/*
 * Computes single cells of the trim table by scanning all vectors. plain_cell picks the method:
 * the strict and loose ones differ only in the bounds they hand to counted_cell, while
 * geometric_cell weighs each vector by its distance from the cell's midpoint. Each gathers the
 * same three sums and ends in finished_cell.
 */
#include "core/analysis/trim/PlainTrimCells.h"

#include "core/analysis/trim/CellGeometry.h"
#include "core/analysis/trim/TrimCellRules.h"

#include <algorithm>
#include <cmath>

namespace {

CellResult counted_cell(const QVector<TrimVector> &vectors, const CellBounds &rpm, const CellBounds &map)
{
    double sum = 0;
    double squares = 0;
    qint64 count = 0;
    for (const TrimVector &v : vectors) {
        if (map.contains(v.map) && rpm.contains(v.rpm)) {
            sum += v.trim;
            squares += trim_deviation_square(v.trim);
            ++count;
        }
    }
    return finished_cell(sum, squares, double(count));
}

} // namespace

CellResult finished_cell(double sum, double squares, double weight)
{
    // A weight of 0 makes this 0/0, and the NaN carries on into the spread.
    const double value = sum / weight;
    // The squares are taken around 100, so the mean's own distance from 100 is subtracted below.
    // Trims 98 and 104 give value 101 and squares 4 + 16 = 20; 20 / 2 - 1 * 1 = 9, a spread of 3.
    const double offset = value - 100;
    // Rounding can take the variance a hair below 0 where every trim is the same.
    const double variance = squares / weight - offset * offset;
    return CellResult{value, weight, std::isnan(variance) ? variance : std::sqrt(std::max(variance, 0.0))};
}

CellResult geometric_cell(const QVector<TrimVector> &vectors, const TableLayout &layout, int r, int m,
                          const TuneValues &tune)
{
    const double R = cell_midpoint(layout.rpm_axis, r);
    const double M = cell_midpoint(layout.map_axis, m);
    double sum = 0;
    double squares = 0;
    double weight = 0;
    for (const TrimVector &v : vectors) {
        // Each side is divided before the subtraction; dividing the difference instead could round
        // differently and break the bit-for-bit match with the fast path.
        const double dr = v.rpm / tune.distance_rpm - R / tune.distance_rpm;
        const double dm = v.map / tune.distance_map - M / tune.distance_map;
        double w = 0;
        // w is set even when the answer is false, so it must not be added before this test.
        if (!geometric_weight(dr * dr + dm * dm, tune, w))
            continue;
        weight += w;
        sum += w * v.trim;
        squares += w * trim_deviation_square(v.trim);
    }
    return finished_cell(sum, squares, weight);
}

CellResult strict_cell(const QVector<TrimVector> &vectors, const TableLayout &layout, int r, int m)
{
    return counted_cell(vectors, strict_bounds(layout.rpm_axis, r), strict_bounds(layout.map_axis, m));
}

CellResult loose_cell(const QVector<TrimVector> &vectors, const TableLayout &layout, int r, int m,
                      const TuneValues &tune)
{
    return counted_cell(vectors, loose_bounds(layout.rpm_axis, r, tune.cell_hystersis_rpm),
                        loose_bounds(layout.map_axis, m, tune.cell_hystersis_map));
}

CellResult plain_cell(TrimMethod method, const QVector<TrimVector> &vectors, const TableLayout &layout, int r,
                      int m, const TuneValues &tune)
{
    switch (method) {
    case TrimMethod::Geometric:
        return geometric_cell(vectors, layout, r, m, tune);
    case TrimMethod::StrictCell:
        return strict_cell(vectors, layout, r, m);
    case TrimMethod::LooseCell:
        return loose_cell(vectors, layout, r, m, tune);
    }
    // Reached only by a value outside the enum.
    return CellResult{};
}
