#pragma once

#include "core/analysis/layouts/TableLayout.h"
#include "core/analysis/trim/TrimMethod.h"
#include "core/analysis/trim/TrimVector.h"
#include "core/tuning/TuneValues.h"

#include <QVector>

// The trim table by its plain definition, cell by cell: what every faster way of computing it must equal bit
// for bit.

// One cell: the average trim, how much data stands behind it (the sum of strengths for Geometric, the
// number of vectors for the cell methods) and how much its vectors disagree: the weighted standard deviation of
// their trims around the average, in percent points. A cell no vector reaches has weight 0 and value and spread
// 0/0.
struct CellResult {
    double value = 0;
    double weight = 0;
    double spread = 0;
};

// A vector's trim as the spread sums it: its square distance from 100, so that the sums stay small beside the
// trims and the spread does not drown in rounding.
inline double trim_deviation_square(double trim)
{
    return (trim - 100) * (trim - 100);
}

// A cell from its sums: of strength times trim, of strength times trim_deviation_square, and of strength. The
// one way every path finishes a cell, so that all give the same bits.
CellResult finished_cell(double sum, double squares, double weight);

// One cell by its plain definition, scanning every vector in list order (r indexes rpm_axis, m map_axis).
CellResult geometric_cell(const QVector<TrimVector> &vectors, const TableLayout &layout, int r, int m,
                          const TuneValues &tune);
CellResult strict_cell(const QVector<TrimVector> &vectors, const TableLayout &layout, int r, int m);
CellResult loose_cell(const QVector<TrimVector> &vectors, const TableLayout &layout, int r, int m,
                      const TuneValues &tune);
CellResult plain_cell(TrimMethod method, const QVector<TrimVector> &vectors, const TableLayout &layout, int r,
                      int m, const TuneValues &tune);
