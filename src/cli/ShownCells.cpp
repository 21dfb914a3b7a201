/*
 * Carries cell results from the RPM and MAP order of TrimCells to their places in the shown table,
 * and writes cell colours as text.
 */
#include "cli/ShownCells.h"

QVector<CellResult> cells_as_shown(const TableLayout &layout, const TrimCells &cells, const TableShape &shape)
{
    QVector<CellResult> shown(shape.rows * shape.columns);
    for (int r = 0; r < cells.rpm_count(); ++r) {
        for (int m = 0; m < cells.map_count(); ++m) {
            const CellPosition position = cell_position(layout, r, m);
            shown[position.row * shape.columns + position.column] = cells.at(r, m);
        }
    }
    return shown;
}

QString cell_colour_text(const std::optional<CellColour> &colour)
{
    if (!colour)
        return QStringLiteral("-");
    // Two hex digits per channel, padded with a zero: 75, 180, 75 gives #4bb44b.
    return QStringLiteral("#%1%2%3")
        .arg(colour->red, 2, 16, QLatin1Char('0'))
        .arg(colour->green, 2, 16, QLatin1Char('0'))
        .arg(colour->blue, 2, 16, QLatin1Char('0'));
}
