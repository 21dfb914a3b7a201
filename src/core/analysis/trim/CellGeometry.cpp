/*
 * Works out the span of each table cell from the axis breakpoints, and maps RPM and MAP indices to
 * rows and columns; the midpoint builds on the lower edge.
 */
#include "core/analysis/trim/CellGeometry.h"

#include <algorithm>
#include <limits>

namespace {

constexpr qint32 first_cell_mirror_above = 1250;

QStringList axis_labels(const QVector<qint32> &axis)
{
    QStringList labels;
    labels.reserve(axis.size());
    for (const qint32 value : axis)
        labels.append(QString::number(value));
    return labels;
}

} // namespace

qint32 cell_lower_edge(const QVector<qint32> &axis, int index)
{
    if (index > 0)
        return axis[index - 1];
    // Breakpoints 1600 and 2000 put the first edge at 2 * 1600 - 2000 = 1200. A single breakpoint
    // has no second cell to take a width from, so its edge is 0.
    if (axis.size() > 1 && axis[0] > first_cell_mirror_above) {
        // In 64 bits: 2 * axis[0] must not overflow on a stored axis with huge breakpoints.
        const qint64 mirrored = 2 * qint64(axis[0]) - axis[1];
        return qint32(std::clamp<qint64>(mirrored, std::numeric_limits<qint32>::min(),
                                         std::numeric_limits<qint32>::max()));
    }
    return 0;
}

qint32 cell_midpoint(const QVector<qint32> &axis, int index)
{
    const qint64 lower = cell_lower_edge(axis, index);
    // The half-width of two 32-bit values always fits, their difference need not.
    return qint32(lower + (qint64(axis[index]) - lower) / 2);
}

TableShape table_shape(const TableLayout &layout)
{
    const QVector<qint32> &row_axis = layout.flipped ? layout.map_axis : layout.rpm_axis;
    const QVector<qint32> &column_axis = layout.flipped ? layout.rpm_axis : layout.map_axis;
    return TableShape{int(row_axis.size()), int(column_axis.size()), axis_labels(row_axis), axis_labels(column_axis)};
}

CellPosition cell_position(const TableLayout &layout, int r, int m)
{
    // Must swap under the same flag as table_shape(), or cells would land under the wrong labels.
    return layout.flipped ? CellPosition{m, r} : CellPosition{r, m};
}
