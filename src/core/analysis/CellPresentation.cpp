/*
 * Decides what a trim table shows: trim_table_view places each cell by the layout, present_cell
 * words it and cell_colour picks its background from the tune's limits.
 */
#include "core/analysis/CellPresentation.h"

#include <cmath>

namespace {

constexpr CellColour rich_colour{180, 75, 75};
constexpr CellColour lean_colour{75, 180, 75};
constexpr CellColour neutral_colour{180, 180, 220};

} // namespace

CellColour cell_colour(double value, const TuneValues &tune)
{
    // Should the two limits overlap, a value within both counts as rich.
    if (value <= tune.visual_rich_trim)
        return rich_colour;
    if (value >= tune.visual_lean_trim)
        return lean_colour;
    return neutral_colour;
}

CellView present_cell(double value, double weight, const TuneValues &tune)
{
    // NaN fails both weight comparisons below, so without this test a NaN weight would pass as
    // enough data.
    const bool finite = std::isfinite(value) && std::isfinite(weight);
    // Zero is tested apart because a minimum of 0 would otherwise let a cell without records show
    // a value.
    if (!finite || weight == 0 || weight < tune.minimum_records) {
        const QString shown_weight = std::isfinite(weight) ? QString::number(weight, 'g', 6) : QStringLiteral("0");
        return CellView{QStringLiteral("---"),
                        QStringLiteral("Not enough records (") + shown_weight + QStringLiteral(") for accurate result"),
                        std::nullopt};
    }
    // The colour follows the unrounded value, so two cells with the same text can differ in
    // colour.
    return CellView{QString::number(value, 'f', 1),
                    QStringLiteral("Based on ") + QString::number(weight, 'f', 2) + QStringLiteral(" records..."),
                    cell_colour(value, tune)};
}

TrimTableView trim_table_view(const TableLayout &layout, const TrimCells &cells, const TuneValues &tune)
{
    TrimTableView view;
    view.shape = table_shape(layout);
    view.cells.resize(view.shape.rows * view.shape.columns);
    for (int m = 0; m < cells.map_count(); ++m) {
        for (int r = 0; r < cells.rpm_count(); ++r) {
            const CellPosition at = cell_position(layout, r, m);
            const CellResult &result = cells.at(r, m);
            view.cells[at.row * view.shape.columns + at.column] = present_cell(result.value, result.weight, tune);
        }
    }
    return view;
}
