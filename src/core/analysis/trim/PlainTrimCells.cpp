#include "core/analysis/trim/PlainTrimCells.h"

#include "core/analysis/trim/CellGeometry.h"
#include "core/analysis/trim/TrimCellRules.h"

namespace {

CellResult counted_cell(const QVector<TrimVector> &vectors, const CellBounds &rpm, const CellBounds &map)
{
    double sum = 0;
    qint64 count = 0;
    for (const TrimVector &v : vectors) {
        if (map.contains(v.map) && rpm.contains(v.rpm)) {
            sum += v.trim;
            ++count;
        }
    }
    return CellResult{sum / double(count), double(count)};
}

} // namespace

CellResult geometric_cell(const QVector<TrimVector> &vectors, const TableLayout &layout, int r, int m,
                          const TuneValues &tune)
{
    const double R = cell_midpoint(layout.rpm_axis, r);
    const double M = cell_midpoint(layout.map_axis, m);
    double sum = 0;
    double weight = 0;
    for (const TrimVector &v : vectors) {
        const double dr = v.rpm / tune.distance_rpm - R / tune.distance_rpm;
        const double dm = v.map / tune.distance_map - M / tune.distance_map;
        double w = 0;
        if (!geometric_weight(dr * dr + dm * dm, tune, w))
            continue;
        weight += w;
        sum += w * v.trim;
    }
    return CellResult{sum / weight, weight};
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
    return CellResult{};
}
