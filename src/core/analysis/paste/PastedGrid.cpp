/*
 * Turns a pasted table into a table layout with whole-number, rising axes, plus indexes that tell
 * where each pasted breakpoint ended up. The text overload parses the clipboard and passes a table
 * with axes to the other overload, which sorts out which axis is RPM, checks the sizes and
 * converts both axes. A failure at any step is reported through `problem`, which must be looked at
 * first, because the layout may then hold a partly filled axis.
 */
#include "core/analysis/paste/PastedGrid.h"

#include "core/analysis/layouts/TableLayoutRules.h"

#include <algorithm>
#include <cmath>

namespace {

// No pressure axis in kPa ends at 5 or below, nor any load axis in percent: such an axis is in bar.
constexpr double highest_bar_breakpoint = 5;

// The breakpoints rounded to whole numbers, rising, and where each pasted one went. Empty when two fall on
// the same whole number.
bool rising_whole_axis(const QVector<double> &pasted, double scale, QVector<qint32> &axis, QVector<int> &index)
{
    // The two ends decide the direction; a falling axis is read from its end so that the result
    // rises.
    const bool falling = pasted.size() > 1 && pasted.first() > pasted.last();
    axis.clear();
    index.clear();
    for (int i = 0; i < pasted.size(); ++i) {
        const int from = falling ? int(pasted.size()) - 1 - i : i;
        axis.append(qint32(std::lround(pasted.at(from) * scale)));
        // Compared after scaling and rounding, so 0.201 and 0.204 bar, both 20 kPa, are refused.
        if (i > 0 && axis.at(i) <= axis.at(i - 1))
            return false;
    }
    // Entry i is the new position of pasted breakpoint i: 100, 60, 20 becomes the axis 20, 60, 100
    // with the index 2, 1, 0. Filled only once the whole axis has passed, so it stays empty on
    // failure.
    for (int i = 0; i < pasted.size(); ++i)
        index.append(falling ? int(pasted.size()) - 1 - i : i);
    return true;
}

} // namespace

PastedGrid pasted_grid(const PastedTable &table)
{
    PastedGrid grid;
    const QVector<double> &rpm = table.rpm_down ? table.row_axis : table.column_axis;
    const QVector<double> &load = table.rpm_down ? table.column_axis : table.row_axis;
    if (rpm.size() > max_breakpoints_per_axis || load.size() > max_breakpoints_per_axis) {
        grid.problem = QStringLiteral("The pasted table has ") + QString::number(rpm.size())
            + QStringLiteral(" RPM and ") + QString::number(load.size())
            + QStringLiteral(" load breakpoints; a table layout holds at most ")
            + QString::number(max_breakpoints_per_axis) + QStringLiteral(" per axis.");
        return grid;
    }
    // The largest breakpoint decides the unit: an axis from 0.2 to 2.5 is taken as bar and becomes
    // 20 to 250, while one from 20 to 250 is kept. The load axis must not be empty here, since the
    // result of max_element is dereferenced.
    const bool bar = *std::max_element(load.cbegin(), load.cend()) <= highest_bar_breakpoint;
    if (!rising_whole_axis(rpm, 1, grid.layout.rpm_axis, grid.rpm_index)) {
        grid.problem = QStringLiteral("Two pasted RPM breakpoints fall on the same whole RPM.");
        return grid;
    }
    if (!rising_whole_axis(load, bar ? 100 : 1, grid.layout.map_axis, grid.map_index)) {
        grid.problem = bar ? QStringLiteral("Two pasted load breakpoints fall on the same whole kPa (bar x 100).")
                           : QStringLiteral("Two pasted load breakpoints fall on the same whole number.");
        return grid;
    }
    // Flipped means that MAP runs down the rows, which is the case when RPM does not.
    grid.layout.flipped = !table.rpm_down;
    grid.layout.name = QStringLiteral("Pasted %1 x %2").arg(rpm.size()).arg(load.size());
    return grid;
}

PastedGrid pasted_grid(const QString &pasted)
{
    const PastedTableReading reading = read_pasted_table(pasted);
    if (!reading.problem.isEmpty()) {
        PastedGrid none;
        none.problem = reading.problem;
        return none;
    }
    // Without axes there are no breakpoints to build a layout from, so this is settled before the
    // other overload, which relies on them.
    if (!reading.table.has_axes) {
        PastedGrid none;
        none.problem = QStringLiteral(
            "The table in the clipboard has no axes. Expected a first row of load breakpoints and a first column "
            "of RPM breakpoints (or the other way round), as tuning editors and spreadsheets copy a table with "
            "its axes.");
        return none;
    }
    return pasted_grid(reading.table);
}
