#include "core/analysis/trim/TrimTable.h"

#include "core/analysis/trim/CellGeometry.h"
#include "core/analysis/trim/TrimCellRules.h"
#include "core/analysis/reading/ThreadParts.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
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

// Wider SIMD weighs more pairs per instruction; the processor picks its version when the program loads. Not
// under ThreadSanitizer: the picking runs before the sanitizer has started, and crashes.
#if defined(__x86_64__) && defined(__ELF__) && !defined(__SANITIZE_THREAD__)
#define KORVANE_WIDE_SIMD __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define KORVANE_WIDE_SIMD
#endif

} // namespace

namespace {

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

// The Geometric sums go this many doubles at a time through loops of fixed length over arrays that cannot
// overlap, which the compiler turns into SIMD: 8 fill the widest registers.
constexpr size_t lanes = 8;

// Room for count values and the lanes beyond them that a loop over whole groups of lanes may touch.
size_t with_spare_lanes(size_t count)
{
    return (count + 2 * lanes - 1) / lanes * lanes;
}

// Some cells of one axis ordered by their scaled midpoints, so that the cells near a coordinate are one run.
// Stored layouts may be in any order.
class SortedMidpoints final {
public:
    // Midpoints that are not all finite are left unsorted: only a bounded vector looks for a run, and then they
    // are finite.
    SortedMidpoints(const std::vector<double> &scaled, size_t begin, size_t end) : count(end - begin)
    {
        for (size_t cell = begin; cell < end; ++cell)
            cells.push_back(cell);
        if (all_finite(scaled))
            std::sort(cells.begin(), cells.end(), [&](size_t a, size_t b) { return scaled[a] < scaled[b]; });
        for (const size_t cell : cells)
            midpoints.push_back(scaled[cell]);
        // The spare lanes hold a midpoint no finite coordinate is near, above all others.
        midpoints.resize(with_spare_lanes(count), std::numeric_limits<double>::infinity());
    }

    size_t size() const { return count; }
    size_t cell(size_t i) const { return cells[i]; }
    double midpoint(size_t i) const { return midpoints[i]; }
    // From position i on, with spare lanes after the last.
    const double *midpoints_from(size_t i) const { return &midpoints[i]; }

    struct Run {
        size_t begin = 0;
        size_t end = 0;

        size_t size() const { return end - begin; }
    };

    Run all() const { return Run{0, size()}; }

    // The positions whose midpoint m is near x, |x - m| <= limit, for a finite x and limit. x - m falls as m
    // rises, so the midpoints too far below x come first and those too far above it last: counting each kind
    // gives the run, with neither branches nor a chain of dependent loads as a search would have.
    Run near(double x, double limit) const
    {
        size_t too_low[lanes] = {};
        size_t not_too_high[lanes] = {};
        for (size_t start = 0; start < count; start += lanes) {
            for (size_t j = 0; j < lanes; ++j) {
                const double d = x - midpoints[start + j];
                too_low[j] += d > limit ? 1 : 0;
                not_too_high[j] += d < -limit ? 0 : 1;
            }
        }
        const size_t begin = std::accumulate(too_low, too_low + lanes, size_t(0));
        const size_t end = std::accumulate(not_too_high, not_too_high + lanes, size_t(0));
        return Run{begin, std::max(begin, end)};
    }

private:
    size_t count;
    std::vector<size_t> cells;
    std::vector<double> midpoints;
};

// The near runs of one axis for the vectors within the reach, looked up rather than counted where the axis
// allows: the line around the midpoints is cut into buckets, each with one run holding the near runs of every
// coordinate in it or in the bucket on either side, so that a bucket number off by one from rounding does no
// harm. A run may then hold a cell that is not near: its pairs are weighed exactly like any other and fall below
// the noise floor, so it changes no sum.
class NearRuns final {
public:
    // Only vectors within a reach look their runs up.
    NearRuns(const SortedMidpoints &axis, const std::optional<double> &reach) : axis(axis), limit(reach.value_or(0))
    {
        if (!reach || !(limit > 0) || axis.size() == 0)
            return;
        const double low = axis.midpoint(0) - limit;
        const double high = axis.midpoint(axis.size() - 1) + limit;
        // Narrow, so that a run holds little more than is near.
        const double width = std::max(limit / 64, (high - low) / double(most_buckets));
        // Far from 0 compared with the buckets, a bucket number could be off by more than one.
        if (!std::isfinite(width) || std::max(std::fabs(low), std::fabs(high)) > width * 0x1p40)
            return;
        origin = low;
        scale = 1 / width;
        const size_t buckets = size_t((high - low) * scale) + 1;
        std::vector<SortedMidpoints::Run> bucket_runs;
        for (size_t b = 0; b < buckets; ++b) {
            const size_t begin = b == 0 ? 0 : axis.near(origin + double(b - 1) * width, limit).begin;
            const size_t end = b + 1 == buckets ? axis.size() : axis.near(origin + double(b + 2) * width, limit).end;
            bucket_runs.push_back(SortedMidpoints::Run{begin, std::max(begin, end)});
        }
        // The coordinates less than a bucket below or above every bucket get the run of the first or the last
        // bucket, those further out an empty run.
        runs.push_back(SortedMidpoints::Run{});
        runs.push_back(bucket_runs.front());
        runs.insert(runs.end(), bucket_runs.begin(), bucket_runs.end());
        runs.push_back(bucket_runs.back());
        runs.push_back(SortedMidpoints::Run{});
        runs.push_back(axis.all());
    }

    // The runs of a group of lanes coordinates: the near run of x[k] where bounded[k] (then x[k] is finite), the
    // whole axis elsewhere. The buckets of the whole group are worked out at once and without a branch: when the
    // axis is one thread's share of the rows, which side of it a vector falls on changes from vector to vector.
    void near_lanes(const double *x, const int *bounded, SortedMidpoints::Run *near) const
    {
        if (runs.empty()) {
            for (size_t k = 0; k < lanes; ++k)
                near[k] = bounded[k] ? axis.near(x[k], limit) : axis.all();
            return;
        }
        // The whole axis is the last run; more than a bucket beyond every bucket, x is beyond the reach of every
        // midpoint and gets an empty run.
        const int whole_axis = int(runs.size()) - 1;
        const double last_bucket = double(whole_axis - 1);
        int index[lanes];
        for (size_t k = 0; k < lanes; ++k) {
            const double position = (x[k] - origin) * scale + 2;
            const double clamped = position > 0 ? (position < last_bucket ? position : last_bucket) : 0;
            index[k] = bounded[k] ? int(clamped) : whole_axis;
        }
        for (size_t k = 0; k < lanes; ++k)
            near[k] = runs[size_t(index[k])];
    }

private:
    static constexpr size_t most_buckets = 4096;

    const SortedMidpoints &axis;
    const double limit;
    double origin = 0;
    double scale = 0;
    std::vector<SortedMidpoints::Run> runs;
};

// The Geometric sums of every cell. A row keeps its columns in the order of their midpoints, then spare lanes, so
// that a vector adds to a run of columns whole groups of lanes at a time without reaching into the next row,
// which another thread may be summing. What the spare lanes take is never read.
class GeometricSums final {
public:
    GeometricSums(size_t row_count, const SortedMidpoints &columns)
        : columns(columns), row_length(with_spare_lanes(columns.size())), sums(row_count * row_length),
          squares(sums.size()), weights(sums.size())
    {
    }

    // From the column at sorted position `position` of a row on.
    double *sums_from(size_t row, size_t position) { return &sums[row * row_length + position]; }
    double *squares_from(size_t row, size_t position) { return &squares[row * row_length + position]; }
    double *weights_from(size_t row, size_t position) { return &weights[row * row_length + position]; }

    TrimCells cells() const
    {
        const size_t row_count = sums.size() / row_length;
        TrimCells cells(int(row_count), int(columns.size()));
        for (size_t r = 0; r < row_count; ++r) {
            for (size_t position = 0; position < columns.size(); ++position) {
                const size_t i = r * row_length + position;
                cells.at(int(r), int(columns.cell(position))) = finished_cell(sums[i], squares[i], weights[i]);
            }
        }
        return cells;
    }

private:
    const SortedMidpoints &columns;
    const size_t row_length;
    std::vector<double> sums;
    std::vector<double> squares;
    std::vector<double> weights;
};

// Adds the pairs of one vector and `count` cells of a row, whole groups of lanes at a time, each to its cell's
// sums. The lanes beyond count hold cells further along the row or spare lanes: a cell there is weighed as any
// other, and a vector passes each row once, so it gets exactly what the plain scan adds to it. A pair
// below the noise floor adds -0.0 to every sum, which leaves any sum the same bit for bit (x + -0.0 == x for
// every x, signed zeros and NaN included), so no lane needs a branch. Its w * trim is worked out all the same and
// thrown away: it could be NaN.
inline void add_row_pairs(double row_square, double vm, double trim, double deviation_square,
                          const double *midpoints, size_t count, double *sums, double *squares, double *weights,
                          const TuneValues &tune)
{
    for (size_t start = 0; start < count; start += lanes) {
        // Worked out for every lane and then added to every lane, so that the compiler neither branches on nor
        // masks the stores, which would keep the next loads of these sums waiting.
        double sum_addition[lanes];
        double square_addition[lanes];
        double weight_addition[lanes];
        for (size_t k = 0; k < lanes; ++k) {
            const double dm = vm - midpoints[start + k];
            double w = 0;
            const bool counts = geometric_weight(row_square + dm * dm, tune, w);
            const double term = w * trim;
            const double square_term = w * deviation_square;
            sum_addition[k] = counts ? term : -0.0;
            square_addition[k] = counts ? square_term : -0.0;
            weight_addition[k] = counts ? w : -0.0;
        }
        // Through copies no store can alias, so that the compiler adds whole groups.
        double sum[lanes];
        double square[lanes];
        double weight[lanes];
        std::copy_n(&sums[start], lanes, sum);
        std::copy_n(&squares[start], lanes, square);
        std::copy_n(&weights[start], lanes, weight);
        for (size_t k = 0; k < lanes; ++k) {
            sum[k] += sum_addition[k];
            square[k] += square_addition[k];
            weight[k] += weight_addition[k];
        }
        std::copy_n(sum, lanes, &sums[start]);
        std::copy_n(square, lanes, &squares[start]);
        std::copy_n(weight, lanes, &weights[start]);
    }
}

// Whether a vector may pass over the cells beyond the reach: only when the settings set one and the vector lies on
// the finite plane. Written with comparisons that vectorise.
inline bool bounded_vector(bool has_reach, double vr, double vm)
{
    constexpr double most = std::numeric_limits<double>::max();
    return has_reach & (std::fabs(vr) <= most) & (std::fabs(vm) <= most);
}

// The coordinates of a block of vectors divided by their distance scales, worked out a group of lanes at a time,
// so that many divisions go to an instruction. Small enough to stay in the nearest cache. A vector is bounded when
// the settings set a reach and both its coordinates are finite: only then may it pass over the cells beyond it.
class ScaledBlock final {
public:
    static constexpr size_t capacity = 512; // whole groups of lanes

    // Takes the vectors from `first` on, up to the capacity, and returns how many it took. Up to the end of the
    // last group of lanes, the values past them are those of made-up vectors at 0, 0.
    size_t fill(const QVector<TrimVector> &vectors, size_t first, const TuneValues &tune, bool has_reach)
    {
        const size_t count = std::min(capacity, size_t(vectors.size()) - first);
        const size_t whole_groups = (count + lanes - 1) / lanes * lanes;
        float rpm_values[capacity];
        float map_values[capacity];
        for (size_t i = 0; i < count; ++i) {
            rpm_values[i] = vectors[int(first + i)].rpm;
            map_values[i] = vectors[int(first + i)].map;
        }
        std::fill(rpm_values + count, rpm_values + whole_groups, 0.0f);
        std::fill(map_values + count, map_values + whole_groups, 0.0f);
        // Copies no store to the block can alias, so that the compiler need not load them again.
        const double distance_rpm = tune.distance_rpm;
        const double distance_map = tune.distance_map;
        for (size_t start = 0; start < count; start += lanes) {
            for (size_t k = 0; k < lanes; ++k) {
                const double vr = rpm_values[start + k] / distance_rpm;
                const double vm = map_values[start + k] / distance_map;
                rpm[start + k] = vr;
                map[start + k] = vm;
                bounded[start + k] = bounded_vector(has_reach, vr, vm);
            }
        }
        return count;
    }

    double rpm[capacity];
    double map[capacity];
    int bounded[capacity]; // as wide as the floats read, which vectorises where bool would not
};

// Sums the vectors into the RPM rows [begin, end) only; the rest are left alone.
class GeometricRows final {
public:
    GeometricRows(const QVector<TrimVector> &vectors, const TableLayout &layout, const TuneValues &tune)
        : vectors(vectors), tune(tune), rpm_midpoints(scaled_midpoints(layout.rpm_axis, tune.distance_rpm)),
          map_midpoints(scaled_midpoints(layout.map_axis, tune.distance_map)),
          columns(map_midpoints, 0, map_midpoints.size()), reach(geometric_reach(tune, rpm_midpoints, map_midpoints)),
          column_runs(columns, reach)
    {
    }

    int rows() const { return int(rpm_midpoints.size()); }
    const SortedMidpoints &sorted_columns() const { return columns; }

    // Whether the vector may reach a cell of row r: only such pairs cost more than a comparison.
    bool reaches(const TrimVector &v, int r) const
    {
        const double vr = v.rpm / tune.distance_rpm;
        return !bounded(vr, v.map / tune.distance_map) || std::fabs(vr - rpm_midpoints[size_t(r)]) <= *reach;
    }

    KORVANE_WIDE_SIMD void sum(int begin, int end, GeometricSums &sums) const
    {
        // A copy no store to the sums can alias, so the compiler keeps it in registers.
        const TuneValues settings = tune;
        const SortedMidpoints rows(rpm_midpoints, size_t(begin), size_t(end));
        const NearRuns row_runs(rows, reach);
        ScaledBlock scaled;
        std::vector<Reaching> reaching(ScaledBlock::capacity);
        for (size_t first = 0; first < size_t(vectors.size()); first += ScaledBlock::capacity) {
            const size_t count = scaled.fill(vectors, first, settings, reach.has_value());
            // Every vector is written and only those near a row are kept, which no predictor could guess.
            size_t kept = 0;
            for (size_t start = 0; start < count; start += lanes) {
                SortedMidpoints::Run near_rows[lanes];
                SortedMidpoints::Run near_columns[lanes];
                row_runs.near_lanes(&scaled.rpm[start], &scaled.bounded[start], near_rows);
                column_runs.near_lanes(&scaled.map[start], &scaled.bounded[start], near_columns);
                for (size_t k = 0; k < lanes; ++k) {
                    reaching[kept] = Reaching{start + k, near_rows[k], near_columns[k]};
                    kept += start + k < count && near_rows[k].size() != 0 ? 1 : 0;
                }
            }
            for (size_t k = 0; k < kept; ++k) {
                const Reaching &r = reaching[k];
                const double vr = scaled.rpm[r.index];
                const double vm = scaled.map[r.index];
                const double trim = vectors[int(first + r.index)].trim;
                const double deviation_square = trim_deviation_square(trim);
                const double *midpoints = columns.midpoints_from(r.columns.begin);
                for (size_t j = r.rows.begin; j < r.rows.end; ++j) {
                    const double dr = vr - rows.midpoint(j);
                    const size_t row = rows.cell(j);
                    add_row_pairs(dr * dr, vm, trim, deviation_square, midpoints, r.columns.size(),
                                  sums.sums_from(row, r.columns.begin), sums.squares_from(row, r.columns.begin),
                                  sums.weights_from(row, r.columns.begin), settings);
                }
            }
        }
    }

private:
    // A vector and the runs of rows and columns it may reach.
    struct Reaching {
        size_t index = 0;
        SortedMidpoints::Run rows;
        SortedMidpoints::Run columns;
    };

    // Without a bound, or for a vector off the finite plane, every cell is tried as the plain scan does.
    bool bounded(double vr, double vm) const { return bounded_vector(reach.has_value(), vr, vm); }

    const QVector<TrimVector> &vectors;
    const TuneValues &tune;
    const std::vector<double> rpm_midpoints;
    const std::vector<double> map_midpoints;
    const SortedMidpoints columns;
    const std::optional<double> reach;
    const NearRuns column_runs;
};

// Which cells of one axis contain a coordinate, for any set of inclusive ranges (overlapping, empty or out of
// order, as stored layouts may have them): the range ends cut the line into single points and the open gaps
// between them, and each piece lists the cells that cover it. A loop over the list of each vector in turn goes
// round as often as the list is long, and mispredicts where that changes from one vector to the next: when the
// gaps between points hold lists of different lengths (cells that overlap, as Loose ones do), every list is
// filled up to the longest with a stand-in cell number and walked at that length. What is added to the stand-in is
// never read.
class AxisRanges final {
public:
    AxisRanges(const std::vector<CellBounds> &bounds, int stand_in)
    {
        for (const CellBounds &b : bounds) {
            if (!std::isnan(b.low) && !std::isnan(b.high)) {
                points.push_back(b.low);
                points.push_back(b.high);
            }
        }
        std::sort(points.begin(), points.end());
        points.erase(std::unique(points.begin(), points.end()), points.end());
        // Then one more piece, covered by no cell, for NaN.
        const int pieces = 2 * int(points.size()) + 1;
        std::vector<std::vector<int>> lists(size_t(pieces) + 1);
        for (int piece = 0; piece < pieces; ++piece) {
            for (int cell = 0; cell < int(bounds.size()); ++cell) {
                if (covers(bounds[size_t(cell)], piece))
                    lists[size_t(piece)].push_back(cell);
            }
            width = std::max(width, int(lists[size_t(piece)].size()));
        }
        const bool walk_longest = !gap_lists_of_one_length(lists);
        for (std::vector<int> &list : lists) {
            walked_lengths.push_back(walk_longest ? width : int(list.size()));
            list.resize(size_t(width), stand_in);
            piece_cells.insert(piece_cells.end(), list.begin(), list.end());
        }
        tabulate_whole_numbers();
    }

    struct Cells {
        const int *cells = nullptr;
        int count = 0;
    };

    // The cells containing x, then maybe the stand-in.
    Cells cells_at(float x) const
    {
        const double value = x;
        const int piece = std::isnan(value) ? nan_piece() : piece_of(value);
        return Cells{piece_cells.data() + size_t(piece) * size_t(width), walked_lengths[size_t(piece)]};
    }

private:
    // Cell bounds are whole numbers, and an axis spans a few thousand at most: then the piece of every whole
    // number between the first and the last point is kept, and a value's piece is found from its floor in one
    // step rather than by a search.
    void tabulate_whole_numbers()
    {
        constexpr double most_whole_numbers = 1 << 15;
        if (points.empty() || !(points.back() - points.front() < most_whole_numbers))
            return;
        if (!std::all_of(points.begin(), points.end(), [](double p) { return std::floor(p) == p; }))
            return;
        for (double whole = points.front(); whole <= points.back(); ++whole)
            whole_number_pieces.push_back(searched_piece_of(whole));
    }

    // The piece holding a value that is not NaN.
    int piece_of(double value) const
    {
        if (whole_number_pieces.empty() || !(points.front() <= value && value <= points.back()))
            return searched_piece_of(value);
        const double floor = std::floor(value);
        const int at_floor = whole_number_pieces[size_t(floor - points.front())];
        // Between two whole numbers lies no point: the gap above the floor, which is the floor's own gap or the
        // one after the point the floor is.
        return value == floor ? at_floor : (at_floor + 1) & ~1;
    }

    int searched_piece_of(double value) const
    {
        const size_t j = lower_bound(value);
        return int(2 * j) + (j < points.size() && points[j] == value ? 1 : 0);
    }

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

    int nan_piece() const { return 2 * int(points.size()) + 1; }

    // Whether the gaps between two points all hold lists of one length.
    static bool gap_lists_of_one_length(const std::vector<std::vector<int>> &lists)
    {
        // The gaps below and above every point hold no cell, and few vectors fall there; then comes NaN's list.
        for (size_t gap = 2; gap + 3 < lists.size(); gap += 2) {
            if (lists[gap].size() != lists[2].size())
                return false;
        }
        return true;
    }

    std::vector<double> points;
    int width = 0; // of the longest list
    std::vector<int> walked_lengths;
    std::vector<int> piece_cells;
    std::vector<int> whole_number_pieces; // from the first point on; empty where the points do not allow it
};

// Counts the vectors into the RPM rows [begin, end) only; the rest are left alone. Each row of counts ends in a
// spare column, the stand-in cell of the MAP lists. A thread has a spare row of its own for the stand-in of the RPM
// lists and for the rows of other threads, chosen without a branch since which rows those are changes from vector
// to vector. Neither spare is ever read.
class CountedRows final {
public:
    struct Count {
        double sum = 0;
        double squares = 0;
        qint64 count = 0;
    };

    CountedRows(const QVector<TrimVector> &vectors, const std::vector<CellBounds> &rpm_bounds,
                const std::vector<CellBounds> &map_bounds)
        : vectors(vectors), rpm_bounds(rpm_bounds), map_count(int(map_bounds.size())),
          row_length(map_bounds.size() + 1), rpm_ranges(rpm_bounds, -1), map_ranges(map_bounds, map_count)
    {
    }

    int rows() const { return int(rpm_bounds.size()); }

    bool reaches(const TrimVector &v, int r) const { return rpm_bounds[size_t(r)].contains(v.rpm); }

    std::vector<Count> empty_counts() const { return std::vector<Count>(rpm_bounds.size() * row_length); }

    void sum(int begin, int end, std::vector<Count> &counts) const
    {
        // A vector outside every row of the range is passed over without looking up its cells. Which vectors
        // those are changes from vector to vector, so a block's vectors inside are listed first, without a branch.
        const CellBounds hull = rows_hull(begin, end);
        std::vector<Count> spare_row(row_length);
        std::vector<int> inside(block_size);
        for (int first = 0; first < vectors.size(); first += block_size) {
            const TrimVector *block = vectors.data() + first;
            const int count = std::min(block_size, int(vectors.size()) - first);
            int kept = 0;
            for (int i = 0; i < count; ++i) {
                inside[size_t(kept)] = i;
                kept += (hull.low <= double(block[i].rpm)) & (double(block[i].rpm) <= hull.high) ? 1 : 0;
            }
            for (int k = 0; k < kept; ++k)
                add(block[inside[size_t(k)]], begin, end, counts.data(), spare_row.data());
        }
    }

    TrimCells cells(const std::vector<Count> &counts) const
    {
        TrimCells cells(rows(), map_count);
        for (int r = 0; r < rows(); ++r) {
            for (int m = 0; m < map_count; ++m) {
                const Count &c = counts[size_t(r) * row_length + size_t(m)];
                cells.at(r, m) = finished_cell(c.sum, c.squares, double(c.count));
            }
        }
        return cells;
    }

private:
    static constexpr int block_size = 1024;

    void add(const TrimVector &v, int begin, int end, Count *counts, Count *spare_row) const
    {
        const AxisRanges::Cells rpm_cells = rpm_ranges.cells_at(v.rpm);
        const AxisRanges::Cells map_cells = map_ranges.cells_at(v.map);
        const double deviation_square = trim_deviation_square(v.trim);
        for (int i = 0; i < rpm_cells.count; ++i) {
            const int r = rpm_cells.cells[i];
            const bool in_range = (r >= begin) & (r < end);
            Count *row = in_range ? counts + size_t(r) * row_length : spare_row;
            for (int k = 0; k < map_cells.count; ++k) {
                Count &c = row[map_cells.cells[k]];
                c.sum += v.trim;
                c.squares += deviation_square;
                ++c.count;
            }
        }
    }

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
    const int map_count;
    const size_t row_length;
    const AxisRanges rpm_ranges;
    const AxisRanges map_ranges;
};

// How much work each row is, from a sample of the vectors spread over the whole list: one for every sampled
// vector that may reach the row.
template <typename Rows>
std::vector<double> sampled_row_work(const QVector<TrimVector> &vectors, const Rows &rows)
{
    constexpr int sample_size = 4096;
    const int stride = std::max(1, int(vectors.size()) / sample_size);
    std::vector<double> work(size_t(rows.rows()), 0);
    for (int i = 0; i < vectors.size(); i += stride) {
        for (int r = 0; r < rows.rows(); ++r)
            work[size_t(r)] += rows.reaches(vectors[i], r) ? 1 : 0;
    }
    return work;
}

// Where to cut the rows into at most `parts` consecutive ranges of about equal work: the first row of every
// range, then the row count. A range ends on the side of the row that crosses its share nearer the share, so
// that one heavy row does not always fall to the earlier range.
std::vector<int> balanced_cuts(const std::vector<double> &row_work, int parts)
{
    const int rows = int(row_work.size());
    double total = 0;
    for (const double work : row_work)
        total += work;
    std::vector<int> cuts{0};
    double done = 0;
    for (int r = 0; r < rows; ++r) {
        const double before = done;
        done += row_work[size_t(r)];
        const int part = int(cuts.size());
        const double share_end = total * part / parts;
        if (part < parts && r + 1 < rows && done >= share_end) {
            const bool before_row = r > cuts.back() && share_end - before < done - share_end;
            cuts.push_back(before_row ? r : r + 1);
        }
    }
    cuts.push_back(rows);
    return cuts;
}

// Sums every row once, the rows cut into ranges of about equal work, one range to a thread, this thread
// included. A range no pool thread has taken up by then is summed on this one.
template <typename Rows, typename Sums>
void sum_by_rows(const QVector<TrimVector> &vectors, const Rows &rows, int threads, Sums &sums)
{
    if (threads <= 1 || rows.rows() <= 1) {
        rows.sum(0, rows.rows(), sums);
        return;
    }
    const std::vector<int> cuts = balanced_cuts(sampled_row_work(vectors, rows), threads);
    run_thread_parts(int(cuts.size()) - 1,
                     [&](int range) { rows.sum(cuts[size_t(range)], cuts[size_t(range) + 1], sums); });
}

TrimCells geometric_cells(const QVector<TrimVector> &vectors, const TableLayout &layout, const TuneValues &tune,
                          int threads)
{
    const GeometricRows rows(vectors, layout, tune);
    GeometricSums sums(size_t(layout.rpm_axis.size()), rows.sorted_columns());
    sum_by_rows(vectors, rows, threads, sums);
    return sums.cells();
}

TrimCells counted_cells(const QVector<TrimVector> &vectors, const std::vector<CellBounds> &rpm_bounds,
                        const std::vector<CellBounds> &map_bounds, int threads)
{
    const CountedRows rows(vectors, rpm_bounds, map_bounds);
    std::vector<CountedRows::Count> counts = rows.empty_counts();
    sum_by_rows(vectors, rows, threads, counts);
    return rows.cells(counts);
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
