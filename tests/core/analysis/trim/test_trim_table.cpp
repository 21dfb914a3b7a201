/*
 * Checks how logged trim vectors become the cells of a trim table: cell bounds, the three
 * averaging methods, the text and colour of a cell, and the exported views. Hand-worked cases fix
 * single numbers, with a TableLayout and TuneValues built for the purpose. Random cases then
 * require compute_trim_cells to match plain_cell bit for bit, and to give the same cells for
 * different thread counts. A slot whose name ends in _data fills the rows that the slot of the
 * same name without the suffix fetches by column name. The random tests start from fixed seeds, so
 * a failing round comes back on the next run.
 */
#include "core/analysis/layouts/BuiltinPresets.h"
#include "core/analysis/trim/CellConfidence.h"
#include "core/analysis/trim/CellGeometry.h"
#include "core/analysis/trim/CellPresentation.h"
#include "core/analysis/layouts/TableLayoutRules.h"
#include "core/analysis/trim/TrimTable.h"
#include "core/tuning/TuneSettings.h"

#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <cstring>
#include <limits>

using Axis = QVector<qint32>;
using Vectors = QVector<TrimVector>;

namespace {

// The index is not checked, so it must lie within builtin_presets(). make_layout takes the MAP
// text before the RPM text, the opposite of the RPM-first order of layout_of and at.
TableLayout builtin(int index)
{
    const BuiltinPreset &preset = builtin_presets()[index];
    return make_layout(preset.name(), QString::fromLatin1(preset.map_text), QString::fromLatin1(preset.rpm_text),
                       preset.flipped);
}

// The axes are taken by value and moved in, so callers can pass braced lists. Nothing is sorted or
// checked, and the layout gets no name from here.
TableLayout layout_of(Axis rpm, Axis map, bool flipped = false)
{
    TableLayout layout;
    layout.rpm_axis = std::move(rpm);
    layout.map_axis = std::move(map);
    layout.flipped = flipped;
    return layout;
}

// The third member is set to 0 and the trim goes in fourth, so the helper keeps the tests
// independent of that member.
TrimVector at(float rpm, float map, float trim)
{
    return TrimVector{rpm, map, 0, trim};
}

// Bit for bit, except that any NaN equals any NaN: a NaN's sign and payload depend on the operand order the
// compiler picks for a commutative addition, and no cell shows them.
bool same_bits(double a, double b)
{
    // QCOMPARE on doubles accepts a small relative difference, which would hide a changed order of
    // additions. Comparing bytes does not, and it also tells 0.0 from -0.0. The NaN test is needed
    // because two NaNs may differ in their bytes.
    return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

// One random table to compute: a layout, tuning values and vectors, drawn to reach the corners of every method.
struct RandomCase {
    TableLayout layout;
    TuneValues tune;
    Vectors vectors;
};

// Draws come from one generator in sequence, so a case depends on the calls made before it. To
// replay round 37, build the object with the same seed and call next() for rounds 0 to 37 in
// order. Adding or removing a draw changes the cases that follow it.
class RandomCases final {
public:
    explicit RandomCases(quint32 seed) : random(seed) {}

    // The round number only selects the kind of case: multiples of 4 use a built-in layout,
    // multiples of 5 may hold vectors off the finite plane. The content comes from the generator.
    RandomCase next(int round)
    {
        RandomCase c;
        // A layout: a built-in, or random axes that may be short, empty, unordered or negative.
        if (round % 4 == 0) {
            // bounded(5) gives 0 to 4, so at least five presets must exist.
            c.layout = builtin(random.bounded(5));
        } else {
            for (Axis *axis : {&c.layout.rpm_axis, &c.layout.map_axis}) {
                // Gives 0 to 8 values, so an axis can be empty, and the table then has no cells at
                // all.
                const int size = random.bounded(9);
                qint32 value = qint32(uniform(-200, 3000));
                for (int i = 0; i < size; ++i) {
                    axis->append(value);
                    // A step lies between -300 and 1500, so an axis mostly rises but can also fall
                    // or repeat a value. With at most eight values starting below 3000, it stays
                    // far inside 32 bits.
                    value += qint32(uniform(-300, 1500));
                }
            }
        }

        // Settings: the defaults, zero, negative, tiny, huge, or in between; some leave the reach unbounded.
        const TuneValues defaults = default_tune_values();
        c.tune = defaults;
        // The squares of 1e300 and 1e-300 leave the range of a double, to infinity and to zero. A
        // shortcut in the fast path has to end in the same bits as the plain definition there too.
        c.tune.distance_rpm = pick({defaults.distance_rpm, 0, -6875, uniform(1, 20000), 1e-300, 1e300});
        c.tune.distance_map = pick({defaults.distance_map, 0, -118.3, uniform(1, 500)});
        c.tune.interpolator_slope = pick({defaults.interpolator_slope, 0, -0.0725, uniform(0.001, 2), 1e-120});
        c.tune.interpolator_gain = pick({defaults.interpolator_gain, 0, -0.9, uniform(-2, 2), 1e300});
        // 1.421 is the strength a vector on the midpoint has with the default gain, so this floor
        // puts such a vector right at the limit between counting and not counting.
        c.tune.interpolator_noisefloor = pick({defaults.interpolator_noisefloor, 0, -0.5, uniform(-2, 2), 1.421});
        // 50.7 leaves a fraction for the loose bounds to truncate, and 1e300 pushes a widened
        // bound far outside 32 bits.
        c.tune.cell_hystersis_rpm = pick({defaults.cell_hystersis_rpm, 0, -80, 50.7, uniform(-500, 500), 1e300});
        c.tune.cell_hystersis_map = pick({defaults.cell_hystersis_map, 0, -3, 2.5, uniform(-20, 20)});

        // Vectors: anywhere near the grid, some on breakpoints, midpoints and whole numbers; in every fifth round a
        // few off the finite plane (one NaN coordinate reaches every geometric cell, so not in every round).
        const double inf = std::numeric_limits<double>::infinity();
        const int count = random.bounded(250);
        // Odd here means unusual, not an odd number: rounds 0, 5, 10 and so on qualify.
        const bool odd_round = round % 5 == 0;
        for (int i = 0; i < count; ++i) {
            TrimVector v = at(float(uniform(-1000, 12000)), float(uniform(-20, 140)), float(uniform(60, 140)));
            // One number decides the change, so a vector gets at most one of them. Kinds 6 to 19
            // leave it as drawn, which keeps about 14 in 20 vectors ordinary.
            const int kind = random.bounded(20);
            // The emptiness check must come first, since an empty axis has no element to index.
            if (kind == 0 && !c.layout.rpm_axis.isEmpty())
                v.rpm = float(c.layout.rpm_axis[random.bounded(c.layout.rpm_axis.size())]);
            // Uses the midpoint the geometric method measures from, so that some vectors lie at
            // zero MAP distance from a cell.
            if (kind == 1 && !c.layout.map_axis.isEmpty())
                v.map = float(cell_midpoint(c.layout.map_axis, random.bounded(c.layout.map_axis.size())));
            if (kind == 5) {
                v.rpm = std::round(v.rpm);
                v.map = std::round(v.map);
            }
            // 3e38 is still finite as a float, whose largest value is about 3.4e38, so it tests a
            // huge distance apart from a truly infinite one.
            if (kind == 2 && odd_round)
                v.rpm = float(pick({inf, -inf, 3e38}));
            // An infinite trim leaves the vector's place in the grid intact, so it is the sums of
            // the value and spread that meet infinity, and possibly NaN, not the choice of cells.
            if (kind == 3 && odd_round)
                v.trim = float(pick({inf, 0}));
            if (kind == 4 && odd_round)
                v.map = std::nanf("");
            c.vectors.append(v);
        }
        return c;
    }

private:
    // The list must not be empty. Its values are worked out before the choice is made, so a
    // uniform() in the list uses up a draw even when another value is picked, and the number of
    // draws does not depend on the pick.
    double pick(std::initializer_list<double> values)
    {
        return *(values.begin() + random.bounded(int(values.size())));
    }

    // generateDouble gives 0 up to but not including 1, so low can occur. A cast of the result to
    // qint32 drops the fraction toward zero.
    double uniform(double low, double high) { return low + (high - low) * random.generateDouble(); }

    QRandomGenerator random;
};

} // namespace

// Qt Test finds the tests as private slots, so a new test must be declared under that heading to
// run. A slot with a _data partner runs once per row, and a failed check ends the current row
// only.
class TestTrimTable : public QObject {
    Q_OBJECT

private slots:
    void cell_edges_and_midpoints_data()
    {
        QTest::addColumn<Axis>("axis");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("lower");
        QTest::addColumn<int>("midpoint");
        // Preset 4 is the generic layout. The row names below rely on that position in
        // builtin_presets().
        const Axis generic_rpm = builtin(4).rpm_axis;
        const Axis generic_map = builtin(4).map_axis;
        QTest::newRow("generic first RPM cell") << generic_rpm << 0 << 0 << 100;
        QTest::newRow("generic first MAP cell") << generic_map << 0 << 0 << 5;
        QTest::newRow("generic later RPM cell") << generic_rpm << 15 << 3000 << 3250;
        // The lower edge of a first cell is normally 0. When the first value is above 1250 it is
        // mirrored from the second instead: 2000 - (2200 - 2000) = 1800, and the midpoint is 1900.
        QTest::newRow("first cell mirrors the second above 1250") << builtin(1).rpm_axis << 0 << 1800 << 1900;
        QTest::newRow("1250 exactly is not above") << Axis{1250, 1500} << 0 << 0 << 625;
        QTest::newRow("one value") << Axis{2000} << 0 << 0 << 1000;
        // The half span is truncated, not rounded: 0 + 25 / 2 gives 12.
        QTest::newRow("half truncated") << Axis{25, 50} << 0 << 0 << 12;
        QTest::newRow("third cell") << Axis{400, 600, 900} << 2 << 600 << 750;
        // The half span is what gets truncated, then added to the lower edge: -5 + 5 / 2 = -5 + 2
        // = -3. Halving the sum of the edges, -5, would give -2.
        QTest::newRow("truncated toward zero") << Axis{-5, 0} << 1 << -5 << -3;
        // The mirrored edge is 2000000000 - 100000000. Adding the edges 1900000000 and 2000000000
        // before halving would pass the 32-bit limit, so the midpoint needs wider arithmetic or
        // the half span.
        QTest::newRow("huge first values") << Axis{2000000000, 2100000000} << 0 << 1900000000 << 1950000000;
        // The mirror is 2147483647 + 4294967295, which is held at 2147483647. The lowest value is
        // written as -2147483647 - 1 because 2147483648 does not fit an int, and a row value must
        // have exactly the type of its column.
        QTest::newRow("mirror beyond 32 bits is held at the limit")
            << Axis{2147483647, -2147483647 - 1} << 0 << 2147483647 << 2147483647;
        // The span is 4294967295 and its truncated half 2147483647, so the midpoint is -2147483648
        // + 2147483647 = -1.
        QTest::newRow("span beyond 32 bits") << Axis{-2147483647 - 1, 2147483647} << 1 << -2147483647 - 1 << -1;
    }

    void cell_edges_and_midpoints()
    {
        QFETCH(Axis, axis);
        QFETCH(int, index);
        QFETCH(int, lower);
        QFETCH(int, midpoint);
        QCOMPARE(cell_lower_edge(axis, index), lower);
        QCOMPARE(cell_midpoint(axis, index), midpoint);
    }

    // The method numbers must survive the way there and back through trim_method_from_number, and
    // numbers just outside the range must give an empty optional rather than some default method.
    void methods_are_listed_in_order()
    {
        QCOMPARE(trim_methods().size(), 3);
        QStringList names;
        for (const TrimMethod method : trim_methods()) {
            names.append(trim_method_name(method));
            QCOMPARE(trim_method_from_number(static_cast<int>(method)), std::optional<TrimMethod>(method));
        }
        QCOMPARE(names, QStringList({"Geometric", "Strict Cell", "Loose Cell"}));
        QCOMPARE(static_cast<int>(trim_methods()[0]), 0);
        QCOMPARE(static_cast<int>(trim_methods()[2]), 2);
        QVERIFY(!trim_method_from_number(3));
        QVERIFY(!trim_method_from_number(-1));
    }

    void strict_cells_include_both_ends()
    {
        // $EE : Upper VE Table, first RPM cell 1800 to 2000; MAP cell of 25 is 20 to 25.
        const TableLayout layout = builtin(1);
        // Three of the six vectors fall in the cell: RPM 1800 and 2000 and MAP 20 sit on its ends.
        // RPM 1799, RPM 2001 and MAP 25.5 lie just outside.
        const Vectors vectors{at(1799, 22, 90), at(1800, 22, 100), at(2000, 22, 104), at(2001, 22, 80),
                              at(1900, 20, 110), at(1900, 25.5f, 70)};
        const CellResult cell = strict_cell(vectors, layout, 0, 1);
        QCOMPARE(cell.weight, 3.0);
        QCOMPARE(cell.value, (100.0 + 104.0 + 110.0) / 3);
        // The vector at RPM 2000 also counts in the next RPM cell (2000 to 2200), with the one at 2001.
        QCOMPARE(strict_cell(vectors, layout, 1, 1).weight, 2.0);
        QCOMPARE(strict_cell(vectors, layout, 1, 1).value, (104.0 + 80.0) / 2);
    }

    void strict_breakpoint_counts_in_both_cells()
    {
        const TableLayout layout = layout_of({1000}, {20, 25, 30});
        // MAP 25 ends the cell of 20 to 25 and starts the cell of 25 to 30. A fast path that sorts
        // each vector into a single cell would lose one of the two counts, so compute_trim_cells
        // is checked as well.
        const Vectors vectors{at(500, 25, 96)};
        QCOMPARE(strict_cell(vectors, layout, 0, 0).weight, 0.0);
        QCOMPARE(strict_cell(vectors, layout, 0, 1).weight, 1.0);
        QCOMPARE(strict_cell(vectors, layout, 0, 2).weight, 1.0);
        const TrimCells cells = compute_trim_cells(TrimMethod::StrictCell, vectors, layout, default_tune_values());
        QCOMPARE(cells.at(0, 1).weight, 1.0);
        QCOMPARE(cells.at(0, 2).value, 96.0);
    }

    void loose_bounds_are_widened_then_truncated_data()
    {
        // The columns are float, so the row values below need the f suffix: a double would not
        // match the column type.
        QTest::addColumn<float>("rpm");
        QTest::addColumn<float>("map");
        QTest::addColumn<bool>("counted");
        // RPM cell 1800 to 2000 with 50.7: 1749 to 2050. First MAP cell 0 to 20 with 2.5: -2 to 22.
        QTest::newRow("low RPM bound") << 1749.f << 10.f << true;
        // The rows pin the truncation, not just the widening. 1800 - 50.7 = 1749.3, yet 1749
        // counts; 2000 + 50.7 = 2050.7, yet 2050.5 does not.
        QTest::newRow("below low RPM bound") << 1748.9f << 10.f << false;
        QTest::newRow("high RPM bound") << 2050.f << 10.f << true;
        QTest::newRow("above high RPM bound") << 2050.5f << 10.f << false;
        QTest::newRow("low MAP bound") << 1900.f << -2.f << true;
        // -2.5 is the untruncated bound. Truncation goes toward zero, to -2, so this vector drops
        // out; rounding down to -3 would have let it in.
        QTest::newRow("below low MAP bound") << 1900.f << -2.5f << false;
        QTest::newRow("high MAP bound") << 1900.f << 22.f << true;
        QTest::newRow("above high MAP bound") << 1900.f << 22.1f << false;
    }

    void loose_bounds_are_widened_then_truncated()
    {
        QFETCH(float, rpm);
        QFETCH(float, map);
        QFETCH(bool, counted);
        // The first RPM value is above 1250, so the cell starts at the mirrored 1800. The first
        // MAP cell starts at 0, which lets its widened lower bound go negative.
        const TableLayout layout = layout_of({2000, 2200}, {20, 40});
        TuneValues tune = default_tune_values();
        tune.cell_hystersis_rpm = 50.7;
        tune.cell_hystersis_map = 2.5;
        const Vectors vectors{at(rpm, map, 104)};
        QCOMPARE(loose_cell(vectors, layout, 0, 0, tune).weight, counted ? 1.0 : 0.0);
        QCOMPARE(compute_trim_cells(TrimMethod::LooseCell, vectors, layout, tune).at(0, 0).weight,
                 counted ? 1.0 : 0.0);
    }

    void geometric_weights_with_the_defaults()
    {
        // $Generic : Default, RPM cell of 2200 (midpoint 2100), MAP cell of 50 (midpoint 47).
        const TableLayout layout = builtin(4);
        const TuneValues tune = default_tune_values();
        const int r = 10;
        const int m = 8;
        QCOMPARE(cell_midpoint(layout.rpm_axis, r), 2100);
        QCOMPARE(cell_midpoint(layout.map_axis, m), 47);

        const CellResult centre = geometric_cell({at(2100, 47, 104)}, layout, r, m, tune);
        QCOMPARE(centre.weight, 1.0); // strength 1.421, held at 1
        QCOMPARE(centre.value, 104.0);

        const CellResult near = geometric_cell({at(2100 + 343.75f, 47, 96)}, layout, r, m, tune);
        QVERIFY(std::fabs(near.weight - 0.7313448) < 1e-7);
        QCOMPARE(near.value, 96.0);

        const CellResult far = geometric_cell({at(2100 + 687.5f, 47, 96)}, layout, r, m, tune);
        QCOMPARE(far.weight, 0.0); // strength about 0.0417, below the noise floor
        // With no weight there is nothing to divide by, so the value is NaN and not 0, which would
        // read as a real trim.
        QVERIFY(std::isnan(far.value));

        // The third vector is 20 MAP away, beyond the reach of about 10.74, so its trim of 50 must
        // leave no trace. The other two give (104 + 0.7313 * 96) / 1.7313, about 100.62.
        const Vectors both{at(2100, 47, 104), at(2100 - 343.75f, 47, 96), at(2100, 47 + 20.f, 50)};
        const CellResult mixed = geometric_cell(both, layout, r, m, tune);
        QCOMPARE(mixed.weight, 1 + near.weight);
        QCOMPARE(mixed.value, (104 + near.weight * 96) / (1 + near.weight));

        // Full weight reaches about 209.8 RPM from the midpoint, the noise floor about 624.3 RPM or 10.74 MAP.
        QCOMPARE(geometric_cell({at(2100 + 209.f, 47, 100)}, layout, r, m, tune).weight, 1.0);
        QVERIFY(geometric_cell({at(2100 + 211.f, 47, 100)}, layout, r, m, tune).weight < 1.0);
        QVERIFY(geometric_cell({at(2100 + 624.f, 47, 100)}, layout, r, m, tune).weight > 0.0);
        QCOMPARE(geometric_cell({at(2100 + 625.f, 47, 100)}, layout, r, m, tune).weight, 0.0);
        QVERIFY(geometric_cell({at(2100, 47 + 10.7f, 100)}, layout, r, m, tune).weight > 0.0);
        QCOMPARE(geometric_cell({at(2100, 47 + 10.8f, 100)}, layout, r, m, tune).weight, 0.0);
    }

    // Guards the comparison with the noise floor as at least, not more than. 1.5 and 0.5 are exact
    // in binary, and the vector at 500 and 10 is exactly on both midpoints, so no rounding blurs
    // the result.
    void geometric_strength_equal_to_the_floor_counts()
    {
        const TableLayout layout = layout_of({1000, 2000}, {20, 40});
        TuneValues tune = default_tune_values();
        tune.interpolator_gain = 0.5;
        tune.interpolator_noisefloor = 1.5; // a vector at the midpoint has strength exactly 1.5
        const Vectors vectors{at(500, 10, 99)};
        QCOMPARE(geometric_cell(vectors, layout, 0, 0, tune).weight, 1.0);
        QCOMPARE(compute_trim_cells(TrimMethod::Geometric, vectors, layout, tune).at(0, 0).weight, 1.0);
        // The next double above 1.5 is the smallest possible rise of the floor, and it already
        // drops the vector.
        tune.interpolator_noisefloor = std::nextafter(1.5, 2.0);
        QCOMPARE(compute_trim_cells(TrimMethod::Geometric, vectors, layout, tune).at(0, 0).weight, 0.0);
    }

    void presents_cells_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("weight");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tooltip");
        const double weak = 0.7313448;
        QTest::newRow("shown") << 103.54 << 12.0 << 5.21 << "103.5" << "Based on 12.00 records...";
        // The minimum itself is enough to show the cell, and 99.96 rounds to one decimal as 100.0.
        QTest::newRow("weight equal to the minimum") << 99.96 << 5.21 << 5.21 << "100.0"
                                                     << "Based on 5.21 records...";
        QTest::newRow("below the minimum") << 100.0 << 3.0 << 5.21 << "---"
                                           << "Not enough records (3) for accurate result";
        // A hidden cell gives its weight with up to six significant digits and no padding,
        // 0.7313448 as 0.731345 and 3 as 3, while a shown cell uses two decimals.
        QTest::newRow("six significant digits") << 100.0 << weak << 5.21 << "---"
                                                << "Not enough records (0.731345) for accurate result";
        QTest::newRow("half") << 100.0 << 2.5 << 5.21 << "---" << "Not enough records (2.5) for accurate result";
        QTest::newRow("no data") << std::nan("") << 0.0 << 5.21 << "---"
                                 << "Not enough records (0) for accurate result";
        QTest::newRow("no data, minimum 0") << std::nan("") << 0.0 << 0.0 << "---"
                                            << "Not enough records (0) for accurate result";
        // Here the value is finite and the weight above the minimum, so the comparison alone would
        // show the cell. A weight of 0 has to hide it on its own account.
        QTest::newRow("no data, minimum below 0") << 0.0 << 0.0 << -1.0 << "---"
                                                  << "Not enough records (0) for accurate result";
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("infinite value") << inf << 7.0 << 0.0 << "---" << "Not enough records (7) for accurate result";
        QTest::newRow("nan value") << std::nan("") << 7.0 << 0.0 << "---"
                                   << "Not enough records (7) for accurate result";
        // A weight that is not finite is reported as 0 records, while a bad value with a finite
        // weight keeps its count of 7.
        QTest::newRow("infinite weight") << 100.0 << inf << 0.0 << "---"
                                         << "Not enough records (0) for accurate result";
        QTest::newRow("nan weight") << 100.0 << std::nan("") << 0.0 << "---"
                                    << "Not enough records (0) for accurate result";
        // Only a weight of exactly 0 counts as no data; -2 is above the minimum of -5 and is
        // shown.
        QTest::newRow("negative weight shown") << 100.0 << -2.0 << -5.0 << "100.0" << "Based on -2.00 records...";
    }

    void presents_cells()
    {
        QFETCH(double, value);
        QFETCH(double, weight);
        QFETCH(double, minimum);
        QFETCH(QString, text);
        QFETCH(QString, tooltip);
        TuneValues tune = default_tune_values();
        tune.minimum_records = minimum;
        const CellView view = present_cell(value, weight, tune);
        QCOMPARE(view.text, text);
        QCOMPARE(view.tooltip, tooltip);
        // Text and colour go together: a cell showing dashes has no colour, and a cell showing a
        // trim has one.
        QCOMPARE(view.colour.has_value(), text != QLatin1String("---"));
    }

    void colours_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("rich");
        QTest::addColumn<double>("lean");
        QTest::addColumn<int>("red");
        QTest::addColumn<int>("green");
        QTest::addColumn<int>("blue");
        QTest::newRow("rich at the threshold") << 97.0 << 97.0 << 103.0 << 180 << 75 << 75;
        QTest::newRow("lean at the threshold") << 103.0 << 97.0 << 103.0 << 75 << 180 << 75;
        QTest::newRow("neutral") << 100.0 << 97.0 << 103.0 << 180 << 180 << 220;
        // 100 meets both conditions, at most 105 and at least 95. The rich test has to come first
        // for this result.
        QTest::newRow("overlap is rich") << 100.0 << 105.0 << 95.0 << 180 << 75 << 75;
    }

    void colours()
    {
        QFETCH(double, value);
        QFETCH(double, rich);
        QFETCH(double, lean);
        QFETCH(int, red);
        QFETCH(int, green);
        QFETCH(int, blue);
        TuneValues tune = default_tune_values();
        tune.visual_rich_trim = rich;
        tune.visual_lean_trim = lean;
        QCOMPARE(cell_colour(value, tune), (CellColour{red, green, blue}));
        // The weight of 10 must reach the default minimum of records, or present_cell would return
        // no colour to compare.
        QCOMPARE(present_cell(value, 10, tune).colour, std::optional<CellColour>(CellColour{red, green, blue}));
    }

    // Flipping swaps only the presentation. Cells are still computed by RPM index then MAP index,
    // and cell_position turns that pair into row and column, so (2, 5) becomes row 5, column 2.
    void flipped_table_puts_rpm_across()
    {
        const TableLayout layout = builtin(3); // $61 : Main VE Table
        const TableShape shape = table_shape(layout);
        QCOMPARE(shape.rows, 9);
        QCOMPARE(shape.columns, 8);
        QCOMPARE(shape.row_labels.first(), QStringLiteral("20"));
        QCOMPARE(shape.row_labels.last(), QStringLiteral("100"));
        QCOMPARE(shape.column_labels.first(), QStringLiteral("400"));
        QCOMPARE(shape.column_labels.last(), QStringLiteral("3200"));
        QCOMPARE(cell_position(layout, 2, 5).row, 5);
        QCOMPARE(cell_position(layout, 2, 5).column, 2);

        // Six vectors in the cell of RPM index 2 (800 to 1200) and MAP index 5 (60 to 70).
        TuneValues tune = default_tune_values();
        // Six copies of one vector, enough to reach the default minimum of records; with fewer
        // than that minimum the cell would show dashes.
        const Vectors vectors(6, at(1000, 65, 94));
        const TrimTableView view =
            trim_table_view(layout, compute_trim_cells(TrimMethod::StrictCell, vectors, layout, tune), tune,
                            TrimMethod::StrictCell);
        QCOMPARE(view.cells.size(), 72);
        QCOMPARE(view.at(5, 2).text, QStringLiteral("94.0"));
        QCOMPARE(view.at(5, 2).tooltip, QStringLiteral("Based on 6.00 records..."));
        // Row 2, column 5 is where the cell would land if the flip were forgotten.
        QCOMPARE(view.at(2, 5).text, QStringLiteral("---"));

        const TableShape upright = table_shape(builtin(0));
        QCOMPARE(upright.rows, 9);
        QCOMPARE(upright.columns, 17);
        QCOMPARE(upright.row_labels.first(), QStringLiteral("400"));
        QCOMPARE(upright.column_labels.first(), QStringLiteral("20"));
        QCOMPARE(cell_position(builtin(0), 2, 5).row, 2);
    }

    void no_vectors_leave_every_cell_without_value()
    {
        const TableLayout layout = builtin(4);
        const TuneValues tune = default_tune_values();
        for (const TrimMethod method : trim_methods()) {
            const TrimTableView view =
                trim_table_view(layout, compute_trim_cells(method, {}, layout, tune), tune, method);
            QCOMPARE(view.cells.size(), 546);
            for (const CellView &cell : view.cells) {
                QCOMPARE(cell.text, QStringLiteral("---"));
                QCOMPARE(cell.tooltip, QStringLiteral("Not enough records (0) for accurate result"));
            }
        }
    }

    // plain_cell works out one cell at a time and serves as the reference; compute_trim_cells must
    // match it in value, weight and spread. A change to a method has to be made in both, down to
    // the order of the additions.
    void fast_path_equals_the_plain_definition()
    {
        RandomCases cases(20240611);
        for (int round = 0; round < 400; ++round) {
            const RandomCase c = cases.next(round);
            for (const TrimMethod method : trim_methods()) {
                const TrimCells fast = compute_trim_cells(method, c.vectors, c.layout, c.tune);
                // The sizes are checked before any cell is read. For an empty axis they are all
                // there is to compare.
                QCOMPARE(fast.rpm_count(), c.layout.rpm_axis.size());
                QCOMPARE(fast.map_count(), c.layout.map_axis.size());
                for (int r = 0; r < c.layout.rpm_axis.size(); ++r) {
                    for (int m = 0; m < c.layout.map_axis.size(); ++m) {
                        const CellResult plain = plain_cell(method, c.vectors, c.layout, r, m, c.tune);
                        if (!same_bits(fast.at(r, m).value, plain.value)
                            || !same_bits(fast.at(r, m).weight, plain.weight)
                            || !same_bits(fast.at(r, m).spread, plain.spread)) {
                            // QFAIL leaves the slot at once, so the numbers are printed first. 17
                            // significant digits are enough to identify a double exactly.
                            qWarning("round %d, method %d, cell %d,%d: fast %.17g/%.17g, plain %.17g/%.17g", round,
                                     int(method), r, m, fast.at(r, m).value, fast.at(r, m).weight, plain.value,
                                     plain.weight);
                            QFAIL("fast path differs from the plain definition");
                        }
                    }
                }
            }
        }
    }

    void threads_give_the_cells_of_one_thread_data()
    {
        QTest::addColumn<int>("threads");
        QTest::newRow("2 threads") << 2;
        QTest::newRow("4 threads") << 4;
        QTest::newRow("more threads than rows") << 40;
    }

    // Floating-point sums depend on the order of their terms, so splitting the vectors of a cell
    // among threads and adding partial sums could change the last bits. Equal bits require each
    // cell's result to be independent of how the work is divided.
    void threads_give_the_cells_of_one_thread()
    {
        QFETCH(int, threads);
        // The generator is built anew for each row, so each thread count sees the same 400 cases.
        RandomCases cases(20240612);
        for (int round = 0; round < 400; ++round) {
            const RandomCase c = cases.next(round);
            for (const TrimMethod method : trim_methods()) {
                const TrimCells one = compute_trim_cells(method, c.vectors, c.layout, c.tune, 1);
                const TrimCells many = compute_trim_cells(method, c.vectors, c.layout, c.tune, threads);
                QCOMPARE(many.rpm_count(), one.rpm_count());
                QCOMPARE(many.map_count(), one.map_count());
                for (int r = 0; r < one.rpm_count(); ++r) {
                    for (int m = 0; m < one.map_count(); ++m) {
                        if (!same_bits(many.at(r, m).value, one.at(r, m).value)
                            || !same_bits(many.at(r, m).weight, one.at(r, m).weight)
                            || !same_bits(many.at(r, m).spread, one.at(r, m).spread)) {
                            qWarning("round %d, method %d, cell %d,%d: %.17g/%.17g, one thread %.17g/%.17g", round,
                                     int(method), r, m, many.at(r, m).value, many.at(r, m).weight,
                                     one.at(r, m).value, one.at(r, m).weight);
                            QFAIL("the cells depend on the number of threads");
                        }
                    }
                }
            }
        }
    }

    void fast_path_equals_the_plain_definition_on_a_full_table()
    {
        const TableLayout layout = builtin(4);
        QRandomGenerator random(7);
        Vectors vectors;
        // Many vectors spread over 500 to 6500 RPM and 15 to 105 MAP, with trims of 85 to 115,
        // give the cells long sums, where a different order of additions would show up.
        for (int i = 0; i < 3000; ++i)
            vectors.append(at(float(500 + 6000 * random.generateDouble()), float(15 + 90 * random.generateDouble()),
                              float(85 + 30 * random.generateDouble())));
        const TuneValues tune = default_tune_values();
        for (const TrimMethod method : trim_methods()) {
            const TrimCells fast = compute_trim_cells(method, vectors, layout, tune);
            int shown = 0;
            for (int r = 0; r < layout.rpm_axis.size(); ++r) {
                for (int m = 0; m < layout.map_axis.size(); ++m) {
                    const CellResult plain = plain_cell(method, vectors, layout, r, m, tune);
                    QVERIFY(same_bits(fast.at(r, m).value, plain.value));
                    QVERIFY(same_bits(fast.at(r, m).weight, plain.weight));
                    QVERIFY(same_bits(fast.at(r, m).spread, plain.spread));
                    // Counts the cells that reach the minimum of records, separately for each
                    // method.
                    shown += plain.weight >= tune.minimum_records ? 1 : 0;
                }
            }
            QVERIFY(shown > 100); // the data covers the table, so the comparison is not between empty cells
        }
    }

    void change_of_a_trim_text_data()
    {
        QTest::addColumn<QString>("trim");
        QTest::addColumn<double>("limit");
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("held");
        QTest::newRow("richer") << "96.5" << 0.0 << "-3.5" << false;
        // The change is the trim text less 100, so it starts from the rounded figure on screen.
        // Gains carry a plus sign, and no change is written 0.0 without one.
        QTest::newRow("leaner") << "109.4" << 0.0 << "+9.4" << false;
        QTest::newRow("none") << "100.0" << 0.0 << "0.0" << false;
        QTest::newRow("too few records") << "---" << 0.0 << "---" << false;
        QTest::newRow("typed junk") << "abc" << 0.0 << "---" << false;
        QTest::newRow("nan") << "nan" << 0.0 << "---" << false;
        QTest::newRow("leaner than the limit") << "109.4" << 5.0 << "+5.0" << true;
        QTest::newRow("richer than the limit") << "90.0" << 2.5 << "-2.5" << true;
        // A change equal to the limit is not held: held means the limit altered the figure, as
        // when +9.4 is cut to +5.0.
        QTest::newRow("at the limit") << "105.0" << 5.0 << "+5.0" << false;
        QTest::newRow("within the limit") << "96.5" << 5.0 << "-3.5" << false;
        // Like 0, a negative limit switches limiting off. Used as a bound it would turn +20.0 into
        // nonsense.
        QTest::newRow("a negative limit is none") << "120.0" << -5.0 << "+20.0" << false;
        QTest::newRow("no trim, limited") << "---" << 5.0 << "---" << false;
    }

    void change_of_a_trim_text()
    {
        QFETCH(QString, trim);
        QFETCH(double, limit);
        QFETCH(QString, change);
        QFETCH(bool, held);
        QCOMPARE(change_text(trim, limit), change);
        QCOMPARE(change_held(trim, limit), held);
    }

    // The three views of one table, and the text a spreadsheet gets of each.
    // The spread is the weighted standard deviation of a cell's trims around its average.
    void spread_of_a_cell()
    {
        const TableLayout layout = layout_of({1000}, {50});
        const Vectors same{at(900, 40, 103.5f), at(950, 45, 103.5f), at(990, 48, 103.5f)};
        QCOMPARE(strict_cell(same, layout, 0, 0).spread, 0.0);
        // The average is 100 and each trim is 4 away, so the spread is sqrt(64 / 4) = 4. The
        // divisor is the full weight; dividing by one less would give about 4.62.
        const Vectors apart{at(900, 40, 96), at(950, 45, 104), at(990, 48, 96), at(990, 48, 104)};
        const CellResult cell = strict_cell(apart, layout, 0, 0);
        QCOMPARE(cell.value, 100.0);
        QCOMPARE(cell.spread, 4.0);
        QVERIFY(std::isnan(strict_cell(Vectors{}, layout, 0, 0).spread));
        // Geometric weighs each vector's square distance by its strength, as it weighs its trim: a strong 96
        // and a weak 104 spread less than 4 around an average below 100.
        const TuneValues tune = default_tune_values();
        // The cell's midpoint is 500 RPM and 25 MAP, so the 96 lies on it with full weight while
        // the 104 is farther off and weaker.
        const Vectors near_and_far{at(500, 25, 96), at(700, 30, 104)};
        const CellResult weighed = geometric_cell(near_and_far, layout, 0, 0, tune);
        QVERIFY(weighed.value < 100);
        QVERIFY(weighed.spread > 0 && weighed.spread < 4);
        // Two vectors in one place have equal weights, which cancel out, so the spread is again
        // the plain 4.
        const Vectors one_place{at(600, 28, 96), at(600, 28, 104)};
        QVERIFY(std::fabs(geometric_cell(one_place, layout, 0, 0, tune).spread - 4) < 1e-9);
    }

    void confidence_data()
    {
        QTest::addColumn<double>("weight");
        QTest::addColumn<double>("spread");
        QTest::addColumn<QString>("confidence");
        // With 10 records and a spread of 4 percent points.
        QTest::newRow("too few to show") << 5.0 << 0.0 << "Low";
        QTest::newRow("below the records") << 9.9 << 0.0 << "Low";
        QTest::newRow("at the records") << 10.0 << 0.0 << "Medium";
        // High needs four times the records, 40, and a spread of at most 4. Medium needs the
        // records, 10, and at most twice the spread, 8. Anything else is Low.
        QTest::newRow("four times, tight") << 40.0 << 4.0 << "High";
        QTest::newRow("four times, a bit wide") << 40.0 << 4.1 << "Medium";
        QTest::newRow("many, at twice the spread") << 1000.0 << 8.0 << "Medium";
        QTest::newRow("many, beyond twice the spread") << 1000.0 << 8.1 << "Low";
        QTest::newRow("just short of four times") << 39.9 << 1.0 << "Medium";
        // Any ordering comparison with NaN is false, so the limit must be tested as being met; a
        // test for exceeding it would let NaN through.
        QTest::newRow("spread not a number") << 50.0 << std::nan("") << "Low";
    }

    void confidence()
    {
        QFETCH(double, weight);
        QFETCH(double, spread);
        QFETCH(QString, confidence);
        TuneValues tune = default_tune_values();
        tune.confidence_records = 10;
        tune.confidence_spread = 4;
        QCOMPARE(confidence_name(cell_confidence(CellResult{101.0, weight, spread}, tune)), confidence);
    }

    void views_and_table_text()
    {
        TuneValues tune = default_tune_values();
        tune.minimum_records = 2;
        const TableLayout layout = make_layout("two", u"50,100", u"1000,2000", false);
        // Two vectors fall in the first cell and one in the last, so with a minimum of 2 one cell
        // is shown, one is thin and two are empty. 109.375 is exact as a float, which keeps the
        // average exact and the spread at 0.
        const Vectors vectors{at(900, 30, 109.375f), at(950, 35, 109.375f), at(1900, 70, 95.0f)};
        const TrimTableView view =
            trim_table_view(layout, compute_trim_cells(TrimMethod::StrictCell, vectors, layout, tune), tune,
                            TrimMethod::StrictCell);
        // The first line starts with the separator, for the empty corner above the row labels, and
        // each line including the last ends in a newline.
        QCOMPARE(table_text(view, TableView::Trim, QLatin1Char('\t')),
                 QStringLiteral("\t50\t100\n1000\t109.4\t---\n2000\t---\t---\n"));
        // The counts also appear for cells too thin to show a trim: the 1 here belongs to the cell
        // that has dashes in the other two texts.
        QCOMPARE(table_text(view, TableView::Records, QLatin1Char(',')),
                 QStringLiteral(",50,100\n1000,2,0\n2000,0,1\n"));
        QCOMPARE(table_text(view, TableView::Change, QLatin1Char(',')),
                 QStringLiteral(",50,100\n1000,+9.4,---\n2000,---,---\n"));
        // The tooltip describes the whole cell and must be the same whichever view is shown. For
        // the thin cell it still gives the record count, but dashes for trim and spread.
        for (const TableView shown : table_views()) {
            QCOMPARE(view.shown(shown, 0, 0).tooltip,
                     QStringLiteral("Trim: 109.4\nRecords: 2\nSpread: 0.0\nConfidence: Low\nChange: +9.4%"));
            QCOMPARE(view.shown(shown, 1, 1).tooltip,
                     QStringLiteral("Trim: ---\nRecords: 1\nSpread: ---\nConfidence: Low\nChange: none"));
            // Only a trim of low confidence is hatched, and never among the counts or the progress.
            QCOMPARE(view.shown(shown, 0, 0).hatched, shown != TableView::Records && shown != TableView::Progress);
            // The thin cell is of low confidence too, but it shows no trim, so there is nothing to
            // hatch.
            QVERIFY(!view.shown(shown, 1, 1).hatched);
        }
        // Thin cells are greyed out among the counts; the others keep the colour of their trim.
        QVERIFY(view.shown(TableView::Records, 1, 1).colour.has_value());
        QVERIFY(!view.shown(TableView::Records, 0, 0).colour.has_value());
        QCOMPARE(view.shown(TableView::Change, 0, 0).colour, view.at(0, 0).colour);
    }
};

// The main function it generates creates a QCoreApplication, so the tests run without a display.
// The moc file follows because a Q_OBJECT class declared in a source file needs its generated code
// included after the class.
QTEST_GUILESS_MAIN(TestTrimTable)
#include "test_trim_table.moc"
