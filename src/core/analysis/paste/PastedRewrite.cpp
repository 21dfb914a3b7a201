/*
 * Turns a pasted table into the same text with corrected cells. The paste is read first; then each
 * cell's value, trim text and low-confidence flag go into three parallel lists, with the trims
 * taken from the shown table when the paste has no axes and from a table computed on its own
 * breakpoints when it has them. rewrite_cells sees only these lists and write_pasted_table puts
 * its values back by position, so the lists must keep the order of table.cells, row by row.
 */
#include "core/analysis/paste/PastedRewrite.h"

#include "core/analysis/paste/PastedGrid.h"
#include "core/analysis/paste/PastedTable.h"
#include "core/analysis/trim/CellRewrite.h"

namespace {

const QString nothing_changed = QStringLiteral("\nNo modifications were made.");

ClipboardRewrite failure(const QString &message)
{
    return {false, QString(), message};
}

// The pasted values and the trim behind each, cell by cell, on the selected layout's table as shown.
ClipboardRewrite rewrite_without_axes(const PastedTable &table, const TrimTableTexts &shown,
                                      QVector<double> &values, QVector<QString> &trims,
                                      QVector<bool> &low_confidence)
{
    // The row count is checked before the loop and each row's width before its cells, so the shown
    // table is asked only for positions it has. A failure can leave the lists partly filled; the
    // caller returns without using them.
    if (table.cells.size() != shown.rows)
        return failure(clipboard_rows_message());
    for (int row = 0; row < table.cells.size(); ++row) {
        const QVector<PastedField> &cells = table.cells.at(row);
        if (cells.size() != shown.columns)
            return failure(clipboard_columns_message());
        for (int column = 0; column < cells.size(); ++column) {
            bool ok = false;
            values.append(table.value(cells.at(column), &ok));
            if (!ok)
                return failure(clipboard_bad_data_message());
            trims.append(shown.text(row, column));
            low_confidence.append(shown.left_for_confidence(row, column));
        }
    }
    return {true, QString(), QString()};
}

ClipboardRewrite rewrite_with_axes(const PastedTable &table, const TrimTextsOf &trims_on, QVector<double> &values,
                                   QVector<QString> &trims, QVector<bool> &low_confidence)
{
    const PastedGrid grid = pasted_grid(table);
    if (!grid.problem.isEmpty())
        return failure(grid.problem + nothing_changed);
    TableLayout rpm_rows = grid.layout;
    // Unflipped, the computed table has RPM as rows and MAP as columns, so the (rpm, map) lookups
    // below hold whichever way the paste runs.
    rpm_rows.flipped = false;
    const TrimTableTexts grid_trims = trims_on(rpm_rows);
    for (int row = 0; row < table.cells.size(); ++row) {
        const QVector<PastedField> &cells = table.cells.at(row);
        for (int column = 0; column < cells.size(); ++column) {
            // This ok goes untested because read_pasted_table already refuses a table with axes in
            // which any field is not a number.
            bool ok = false;
            values.append(table.value(cells.at(column), &ok));
            // The value keeps its pasted place while its trim is looked up on the rising axes:
            // with RPM rows pasted as 4000, 800, row 0 takes its trim from RPM index 1.
            const int rpm = grid.rpm_of(table, row, column);
            const int map = grid.map_of(table, row, column);
            trims.append(grid_trims.text(rpm, map));
            low_confidence.append(grid_trims.left_for_confidence(rpm, map));
        }
    }
    return {true, QString(),
            QStringLiteral("\nCorrected on the pasted breakpoints: %1 RPM x %2 load.")
                .arg(grid.layout.rpm_axis.size())
                .arg(grid.layout.map_axis.size())};
}

} // namespace

ClipboardRewrite rewrite_pasted_table(const QString &clipboard, const TrimTableTexts &shown,
                                      const TrimTextsOf &trims_on, double max_change_percent)
{
    const PastedTableReading reading = read_pasted_table(clipboard);
    const PastedTable &table = reading.table;
    if (!reading.problem.isEmpty()) {
        // An empty paste still fits a layout without cells, as it always has.
        if (table.cells.isEmpty() && !table.has_axes && shown.rows == 0)
            return {true, QString(), clipboard_success_message()};
        return failure(reading.problem + nothing_changed);
    }
    QVector<double> values;
    QVector<QString> trims;
    QVector<bool> low_confidence;
    const ClipboardRewrite matched = table.has_axes
        ? rewrite_with_axes(table, trims_on, values, trims, low_confidence)
        : rewrite_without_axes(table, shown, values, trims, low_confidence);
    if (!matched.ok)
        return matched;
    const CellRewrite cells = rewrite_cells(values, trims, low_confidence, max_change_percent);
    if (!cells.ok)
        return failure(clipboard_bad_data_message());
    QString message = clipboard_success_message() + matched.message;
    // A limit of 0 or less adds no note about held changes.
    if (max_change_percent > 0)
        message += change_limit_note(max_change_percent, cells.held);
    message += confidence_note(cells.changed, cells.left);
    return {true, write_pasted_table(table, cells.values), message};
}
