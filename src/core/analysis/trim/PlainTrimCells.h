#pragma once

#include "core/analysis/layouts/TableLayout.h"
#include "core/analysis/trim/TrimMethod.h"
#include "core/analysis/trim/TrimVector.h"
#include "core/tuning/TuneValues.h"

#include <QVector>

// The trim table by its plain definition, cell by cell: what every faster way of computing it must equal bit
// for bit.

// One cell: the average trim and how much data stands behind it (the sum of strengths for Geometric, the
// number of vectors for the cell methods). A cell no vector reaches has weight 0 and value 0/0.
struct CellResult {
    double value = 0;
    double weight = 0;
};

// One cell by its plain definition, scanning every vector in list order (r indexes rpm_axis, m map_axis).
CellResult geometric_cell(const QVector<TrimVector> &vectors, const TableLayout &layout, int r, int m,
                          const TuneValues &tune);
CellResult strict_cell(const QVector<TrimVector> &vectors, const TableLayout &layout, int r, int m);
CellResult loose_cell(const QVector<TrimVector> &vectors, const TableLayout &layout, int r, int m,
                      const TuneValues &tune);
CellResult plain_cell(TrimMethod method, const QVector<TrimVector> &vectors, const TableLayout &layout, int r,
                      int m, const TuneValues &tune);
