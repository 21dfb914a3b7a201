#include "core/analysis/TrimTable.h"

#include "core/analysis/CellGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <system_error>
#include <thread>
#include <vector>

const QVector<TrimMethod> &trim_methods()
{
    static const QVector<TrimMethod> methods{TrimMethod::Geometric, TrimMethod::StrictCell, TrimMethod::LooseCell};
    return methods;
}

QString trim_method_name(TrimMethod method)
{
    switch (method) {
    case TrimMethod::Geometric:
        return QStringLiteral("Geometric");
    case TrimMethod::StrictCell:
        return QStringLiteral("Strict Cell");
    case TrimMethod::LooseCell:
        return QStringLiteral("Loose Cell");
    }
    return QString();
}

std::optional<TrimMethod> trim_method_from_number(int number)
{
    for (const TrimMethod method : trim_methods()) {
        if (static_cast<int>(method) == number)
            return method;
    }
    return std::nullopt;
}

namespace {

// The strength with which a vector counts in a cell, given the square of its scaled distance from the cell's
// midpoint (dr * dr + dm * dm), or false when it falls below the noise floor. The plain and the fast path both
// call this with the same square, so they compute the very same doubles.
inline bool geometric_weight(double square, const TuneValues &tune, double &weight)
{
    const double d = std::sqrt(square);
    const double s = 1 - d / tune.interpolator_slope + tune.interpolator_gain;
    if (tune.interpolator_noisefloor > s)
        return false;
    weight = s > 1 ? 1 : s;
    return true;
}

// Inclusive bounds of a cell on one axis. Whole numbers, held as doubles so that a wide hysteresis cannot
// overflow an integer.
struct CellBounds {
    double low = 0;
    double high = 0;

    bool contains(float x) const { return low <= double(x) && double(x) <= high; }
};

CellBounds strict_bounds(const QVector<qint32> &axis, int index)
{
    return CellBounds{double(cell_lower_edge(axis, index)), double(axis[index])};
}

CellBounds loose_bounds(const QVector<qint32> &axis, int index, double hysteresis)
{
    return CellBounds{std::trunc(double(cell_lower_edge(axis, index)) - hysteresis),
                      std::trunc(double(axis[index]) + hysteresis)};
}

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

namespace {

struct Accumulator {
    double sum = 0;
    double weight = 0;
};

TrimCells to_cells(int rpm_count, int map_count, const std::vector<Accumulator> &accumulators)
{
    TrimCells cells(rpm_count, map_count);
    for (int r = 0; r < rpm_count; ++r) {
        for (int m = 0; m < map_count; ++m) {
            const Accumulator &a = accumulators[size_t(r) * size_t(map_count) + size_t(m)];
            cells.at(r, m) = CellResult{a.sum / a.weight, a.weight};
        }
    }
    return cells;
}

// Midpoints of one axis divided by its distance scale, exactly as geometric_cell divides them.
std::vector<double> scaled_midpoints(const QVector<qint32> &axis, double distance)
{
    std::vector<double> scaled(size_t(axis.size()));
    for (int i = 0; i < axis.size(); ++i)
        scaled[size_t(i)] = double(cell_midpoint(axis, i)) / distance;
    return scaled;
}

bool all_finite(const std::vector<double> &values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// How far, in scaled units along one axis, a vector can be from a cell midpoint and still reach the noise
// floor; none when the settings set no such bound (a slope of 0 or below, or values that are not finite).
// The distance is widened by far more than the rounding of geometric_weight can shift it, so a cell beyond
// it is certain to fall below the floor: with d >= |dr|, d / slope exceeds 1 + gain - floor by a margin.
// A negative reach means no vector reaches any cell.
std::optional<double> geometric_reach(const TuneValues &tune, const std::vector<double> &rpm_midpoints,
                                      const std::vector<double> &map_midpoints)
{
    const double slope = tune.interpolator_slope;
    const double gain = tune.interpolator_gain;
    const double floor = tune.interpolator_noisefloor;
    if (!(slope > 0) || !std::isfinite(slope) || !std::isfinite(gain) || !std::isfinite(floor))
        return std::nullopt;
    if (!all_finite(rpm_midpoints) || !all_finite(map_midpoints))
        return std::nullopt;
    constexpr double margin = 1e-9;
    const double scale = 1 + std::fabs(gain) + std::fabs(floor);
    const double reach = slope * ((1 + gain - floor) + margin * scale) * (1 + margin);
    // So close to 0 that squares of distances underflow: the bound could not be trusted.
    if (std::isnan(reach) || (reach >= 0 && reach < 1e-100))
        return std::nullopt;
    return reach;
}

// Sums the vectors into the accumulators of the RPM rows [begin, end) only; the rest are left alone.
class GeometricRows final {
public:
    GeometricRows(const QVector<TrimVector> &vectors, const TableLayout &layout, const TuneValues &tune)
        : vectors(vectors), tune(tune), rpm_midpoints(scaled_midpoints(layout.rpm_axis, tune.distance_rpm)),
          map_midpoints(scaled_midpoints(layout.map_axis, tune.distance_map)),
          reach(geometric_reach(tune, rpm_midpoints, map_midpoints)),
          // Within the reach along both axes a vector may still lie beyond it diagonally; the same margin holds
          // there.
          reach_square(reach ? *reach * *reach : 0)
    {
    }

    int rows() const { return int(rpm_midpoints.size()); }

    // Whether the vector may reach a cell of row r: only such pairs cost more than a comparison.
    bool reaches(const TrimVector &v, int r) const
    {
        const double vr = v.rpm / tune.distance_rpm;
        return !bounded(vr, v.map / tune.distance_map) || std::fabs(vr - rpm_midpoints[size_t(r)]) <= *reach;
    }

    void sum(int begin, int end, std::vector<Accumulator> &accumulators) const
    {
        const size_t map_count = map_midpoints.size();
        struct Near {
            int index;
            double square; // of the scaled distance along the axis
        };
        std::vector<Near> near_rpm(size_t(end - begin));
        std::vector<Near> near_map(map_count);
        for (const TrimVector &v : vectors) {
            const double vr = v.rpm / tune.distance_rpm;
            const double vm = v.map / tune.distance_map;
            const bool bounded = this->bounded(vr, vm);
            size_t rpm_near = 0;
            for (int r = begin; r < end; ++r) {
                const double dr = vr - rpm_midpoints[size_t(r)];
                if (!bounded || std::fabs(dr) <= *reach)
                    near_rpm[rpm_near++] = Near{r, dr * dr};
            }
            if (rpm_near == 0)
                continue;
            size_t map_near = 0;
            for (size_t m = 0; m < map_count; ++m) {
                const double dm = vm - map_midpoints[m];
                if (!bounded || std::fabs(dm) <= *reach)
                    near_map[map_near++] = Near{int(m), dm * dm};
            }
            for (size_t i = 0; i < rpm_near; ++i) {
                const Near &r = near_rpm[i];
                Accumulator *row = &accumulators[size_t(r.index) * map_count];
                for (size_t k = 0; k < map_near; ++k) {
                    const Near &m = near_map[k];
                    const double square = r.square + m.square;
                    double w = 0;
                    if ((bounded && square > reach_square) || !geometric_weight(square, tune, w))
                        continue;
                    Accumulator &a = row[m.index];
                    a.weight += w;
                    a.sum += w * v.trim;
                }
            }
        }
    }

private:
    // Without a bound, or for a vector off the finite plane, every cell is tried as the plain scan does.
    bool bounded(double vr, double vm) const { return reach && std::isfinite(vr) && std::isfinite(vm); }

    const QVector<TrimVector> &vectors;
    const TuneValues &tune;
    const std::vector<double> rpm_midpoints;
    const std::vector<double> map_midpoints;
    const std::optional<double> reach;
    const double reach_square;
};

// Which cells of one axis contain a coordinate, for any set of inclusive ranges (overlapping, empty or out of
// order, as stored layouts may have them): the range ends cut the line into single points and the open gaps
// between them, and each piece lists the cells that cover it.
class AxisRanges final {
public:
    explicit AxisRanges(const std::vector<CellBounds> &bounds)
    {
        for (const CellBounds &b : bounds) {
            if (!std::isnan(b.low) && !std::isnan(b.high)) {
                points.push_back(b.low);
                points.push_back(b.high);
            }
        }
        std::sort(points.begin(), points.end());
        points.erase(std::unique(points.begin(), points.end()), points.end());
        const int pieces = 2 * int(points.size()) + 1;
        piece_start.reserve(size_t(pieces) + 1);
        piece_start.push_back(0);
        for (int piece = 0; piece < pieces; ++piece) {
            for (int cell = 0; cell < int(bounds.size()); ++cell) {
                if (covers(bounds[size_t(cell)], piece))
                    piece_cells.push_back(cell);
            }
            piece_start.push_back(int(piece_cells.size()));
        }
    }

    struct Span {
        int begin = 0;
        int end = 0;
    };

    // The cells containing x: piece_cells[begin] up to piece_cells[end - 1].
    Span cells_at(float x) const
    {
        const double value = x;
        if (std::isnan(value))
            return Span{};
        const size_t j = lower_bound(value);
        const int piece = int(2 * j) + (j < points.size() && points[j] == value ? 1 : 0);
        return Span{piece_start[size_t(piece)], piece_start[size_t(piece) + 1]};
    }

    int cell(int i) const { return piece_cells[size_t(i)]; }

private:
    // The first point not below value. Without branches on the comparisons, which no predictor can guess for
    // scattered log data.
    size_t lower_bound(double value) const
    {
        size_t n = points.size();
        if (n == 0)
            return 0;
        const double *base = points.data();
        while (n > 1) {
            const size_t half = n / 2;
            base = base[half] < value ? base + half : base;
            n -= half;
        }
        return size_t(base - points.data()) + (*base < value ? 1 : 0);
    }

    // Piece 2j is the gap below points[j] (2 * size: above the last point), piece 2j + 1 is points[j] itself.
    bool covers(const CellBounds &b, int piece) const
    {
        const size_t j = size_t(piece / 2);
        if (piece % 2 == 1)
            return b.low <= points[j] && points[j] <= b.high;
        if (j == 0 || j == points.size())
            return false;
        return b.low <= points[j - 1] && points[j] <= b.high;
    }

    std::vector<double> points;
    std::vector<int> piece_start;
    std::vector<int> piece_cells;
};

// Counts the vectors into the RPM rows [begin, end) only; the rest are left alone.
class CountedRows final {
public:
    struct Count {
        double sum = 0;
        qint64 count = 0;
    };

    CountedRows(const QVector<TrimVector> &vectors, const std::vector<CellBounds> &rpm_bounds,
                const std::vector<CellBounds> &map_bounds)
        : vectors(vectors), rpm_bounds(rpm_bounds), map_count(map_bounds.size()), rpm_ranges(rpm_bounds),
          map_ranges(map_bounds)
    {
    }

    int rows() const { return int(rpm_bounds.size()); }

    bool reaches(const TrimVector &v, int r) const { return rpm_bounds[size_t(r)].contains(v.rpm); }

    void sum(int begin, int end, std::vector<Count> &counts) const
    {
        // A vector outside every row of the range is passed over without looking up its cells.
        const CellBounds hull = rows_hull(begin, end);
        for (const TrimVector &v : vectors) {
            if (!hull.contains(v.rpm))
                continue;
            const AxisRanges::Span rpm_span = rpm_ranges.cells_at(v.rpm);
            if (rpm_span.begin == rpm_span.end)
                continue;
            const AxisRanges::Span map_span = map_ranges.cells_at(v.map);
            for (int i = rpm_span.begin; i < rpm_span.end; ++i) {
                const int r = rpm_ranges.cell(i);
                if (r < begin || r >= end)
                    continue;
                Count *row = &counts[size_t(r) * map_count];
                for (int k = map_span.begin; k < map_span.end; ++k) {
                    Count &c = row[map_ranges.cell(k)];
                    c.sum += v.trim;
                    ++c.count;
                }
            }
        }
    }

private:
    // The smallest bounds holding every row of the range; NaN bounds hold no value, so they widen nothing.
    CellBounds rows_hull(int begin, int end) const
    {
        const double inf = std::numeric_limits<double>::infinity();
        CellBounds hull{inf, -inf};
        for (int r = begin; r < end; ++r) {
            const CellBounds &b = rpm_bounds[size_t(r)];
            if (std::isnan(b.low) || std::isnan(b.high))
                continue;
            hull.low = std::min(hull.low, b.low);
            hull.high = std::max(hull.high, b.high);
        }
        return hull;
    }

    const QVector<TrimVector> &vectors;
    const std::vector<CellBounds> &rpm_bounds;
    const size_t map_count;
    const AxisRanges rpm_ranges;
    const AxisRanges map_ranges;
};

// How much work each row is, from a sample of the vectors spread over the whole list: one for every sampled
// vector that may reach the row.
template <typename Rows>
std::vector<double> sampled_row_work(const QVector<TrimVector> &vectors, const Rows &rows)
{
    constexpr int sample_size = 4096;
    const int stride = std::max(1, vectors.size() / sample_size);
    std::vector<double> work(size_t(rows.rows()), 0);
    for (int i = 0; i < vectors.size(); i += stride) {
        for (int r = 0; r < rows.rows(); ++r)
            work[size_t(r)] += rows.reaches(vectors[i], r) ? 1 : 0;
    }
    return work;
}

// Where to cut the rows into at most `parts` consecutive ranges of about equal work: the first row of every
// range, then the row count.
std::vector<int> balanced_cuts(const std::vector<double> &row_work, int parts)
{
    const int rows = int(row_work.size());
    double total = 0;
    for (const double work : row_work)
        total += work;
    std::vector<int> cuts{0};
    double done = 0;
    for (int r = 0; r < rows; ++r) {
        done += row_work[size_t(r)];
        const int part = int(cuts.size());
        if (part < parts && r + 1 < rows && done >= total * part / parts)
            cuts.push_back(r + 1);
    }
    cuts.push_back(rows);
    return cuts;
}

// Sums every row once, the rows cut into ranges of about equal work, one range to a thread, this thread
// included. A thread that cannot be started leaves its range to this one.
template <typename Rows, typename Sums>
void sum_by_rows(const QVector<TrimVector> &vectors, const Rows &rows, int threads, Sums &sums)
{
    if (threads <= 1 || rows.rows() <= 1) {
        rows.sum(0, rows.rows(), sums);
        return;
    }
    const std::vector<int> cuts = balanced_cuts(sampled_row_work(vectors, rows), threads);
    const auto sum_range = [&](size_t range) { rows.sum(cuts[range], cuts[range + 1], sums); };
    std::vector<std::thread> helpers;
    size_t range = 1;
    try {
        for (; range + 1 < cuts.size(); ++range)
            helpers.emplace_back(sum_range, range);
    } catch (const std::system_error &) {
    }
    sum_range(0);
    for (; range + 1 < cuts.size(); ++range)
        sum_range(range);
    for (std::thread &helper : helpers)
        helper.join();
}

TrimCells geometric_cells(const QVector<TrimVector> &vectors, const TableLayout &layout, const TuneValues &tune,
                          int threads)
{
    const int rpm_count = layout.rpm_axis.size();
    const int map_count = layout.map_axis.size();
    const GeometricRows rows(vectors, layout, tune);
    std::vector<Accumulator> accumulators(size_t(rpm_count) * size_t(map_count));
    sum_by_rows(vectors, rows, threads, accumulators);
    return to_cells(rpm_count, map_count, accumulators);
}

TrimCells counted_cells(const QVector<TrimVector> &vectors, const std::vector<CellBounds> &rpm_bounds,
                        const std::vector<CellBounds> &map_bounds, int threads)
{
    const int rpm_count = int(rpm_bounds.size());
    const int map_count = int(map_bounds.size());
    const CountedRows rows(vectors, rpm_bounds, map_bounds);
    std::vector<CountedRows::Count> counts(size_t(rpm_count) * size_t(map_count));
    sum_by_rows(vectors, rows, threads, counts);
    std::vector<Accumulator> accumulators(counts.size());
    for (size_t i = 0; i < counts.size(); ++i)
        accumulators[i] = Accumulator{counts[i].sum, double(counts[i].count)};
    return to_cells(rpm_count, map_count, accumulators);
}

template <typename Bounds>
std::vector<CellBounds> axis_bounds(const QVector<qint32> &axis, Bounds bounds)
{
    std::vector<CellBounds> result;
    result.reserve(size_t(axis.size()));
    for (int i = 0; i < axis.size(); ++i)
        result.push_back(bounds(axis, i));
    return result;
}

} // namespace

TrimCells compute_trim_cells(TrimMethod method, const QVector<TrimVector> &vectors, const TableLayout &layout,
                             const TuneValues &tune, int threads)
{
    if (layout.rpm_axis.isEmpty() || layout.map_axis.isEmpty())
        return TrimCells(layout.rpm_axis.size(), layout.map_axis.size());
    switch (method) {
    case TrimMethod::Geometric:
        return geometric_cells(vectors, layout, tune, threads);
    case TrimMethod::StrictCell:
        return counted_cells(vectors, axis_bounds(layout.rpm_axis, strict_bounds),
                             axis_bounds(layout.map_axis, strict_bounds), threads);
    case TrimMethod::LooseCell: {
        const auto rpm = [&](const QVector<qint32> &axis, int i) {
            return loose_bounds(axis, i, tune.cell_hystersis_rpm);
        };
        const auto map = [&](const QVector<qint32> &axis, int i) {
            return loose_bounds(axis, i, tune.cell_hystersis_map);
        };
        return counted_cells(vectors, axis_bounds(layout.rpm_axis, rpm), axis_bounds(layout.map_axis, map), threads);
    }
    }
    return TrimCells(layout.rpm_axis.size(), layout.map_axis.size());
}
