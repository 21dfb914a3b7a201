#pragma once

#include "core/analysis/trim/CellGeometry.h"
#include "core/tuning/TuneValues.h"

#include <QVector>

#include <cmath>

// What decides whether and how strongly a vector counts in a cell: one definition for the plain trim table and
// its fast path.

// The strength with which a vector counts in a cell, given the square of its scaled distance from the cell's
// midpoint (dr * dr + dm * dm), or false when it falls below the noise floor. The plain and the fast path both
// call this with the same square, so they compute the very same doubles. The weight is set either way, so that
// the fast path can weigh several pairs at once without a branch.
inline bool geometric_weight(double square, const TuneValues &tune, double &weight)
{
    const double d = std::sqrt(square);
    const double s = 1 - d / tune.interpolator_slope + tune.interpolator_gain;
    weight = s > 1 ? 1 : s;
    return !(tune.interpolator_noisefloor > s);
}

// Inclusive bounds of a cell on one axis. Whole numbers, held as doubles so that a wide hysteresis cannot
// overflow an integer.
struct CellBounds {
    double low = 0;
    double high = 0;

    bool contains(float x) const { return low <= double(x) && double(x) <= high; }
};

inline CellBounds strict_bounds(const QVector<qint32> &axis, int index)
{
    return CellBounds{double(cell_lower_edge(axis, index)), double(axis[index])};
}

inline CellBounds loose_bounds(const QVector<qint32> &axis, int index, double hysteresis)
{
    return CellBounds{std::trunc(double(cell_lower_edge(axis, index)) - hysteresis),
                      std::trunc(double(axis[index]) + hysteresis)};
}
