#include "FuzzTargets.h"

#include "core/analysis/paste/PastedRewrite.h"
#include "core/analysis/paste/PastedTable.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <cmath>

namespace {

// The text between the cells: everything an answer must keep as it was.
QStringList text_between_cells(const PastedTable &table)
{
    QStringList pieces;
    int copied = 0;
    for (const QVector<PastedField> &row : table.cells) {
        for (const PastedField &field : row) {
            pieces.append(table.text.mid(copied, field.start - copied));
            copied = field.start + field.length;
        }
    }
    pieces.append(table.text.mid(copied));
    return pieces;
}

// Every trim a shade above 100, on whatever grid is asked for.
TrimTableTexts trims_of(int rows, int columns)
{
    TrimTableTexts trims{rows, columns, {}};
    for (int i = 0; i < rows * columns; ++i)
        trims.texts.append(i % 3 == 0 ? QStringLiteral("---") : QStringLiteral("103.5"));
    return trims;
}

} // namespace

// Input: one byte of the selected layout's shape (rows and columns 0..7), then the pasted text.
void fuzz_pasted_table(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return;
    const QString pasted = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), int(size - 1));
    const TrimTableTexts shown = trims_of(data[0] & 7, (data[0] >> 3) & 7);
    const TrimTextsOf trims_on = [](const TableLayout &layout) {
        FUZZ_CHECK(layout.rpm_axis.size() <= 300 && layout.map_axis.size() <= 300);
        return trims_of(int(layout.rpm_axis.size()), int(layout.map_axis.size()));
    };
    const ClipboardRewrite rewrite = rewrite_pasted_table(pasted, shown, trims_on, 0);
    if (!rewrite.ok) {
        FUZZ_CHECK(rewrite.text.isEmpty());
        FUZZ_CHECK(rewrite.message.endsWith(QStringLiteral("No modifications were made.")));
        return;
    }
    if (rewrite.text.isEmpty())
        return; // an empty paste for a layout without cells
    // The answer reads as the paste did: the same shape, finite cells, and every character between them kept.
    const PastedTableReading before = read_pasted_table(pasted);
    const PastedTableReading after = read_pasted_table(rewrite.text);
    FUZZ_CHECK(after.problem.isEmpty());
    FUZZ_CHECK(after.table.has_axes == before.table.has_axes);
    FUZZ_CHECK(after.table.cells.size() == before.table.cells.size());
    for (int row = 0; row < before.table.cells.size(); ++row) {
        FUZZ_CHECK(after.table.cells.at(row).size() == before.table.cells.at(row).size());
        for (const PastedField &field : after.table.cells.at(row)) {
            bool ok = false;
            FUZZ_CHECK(std::isfinite(after.table.value(field, &ok)) && ok);
        }
    }
    FUZZ_CHECK(text_between_cells(after.table) == text_between_cells(before.table));
}
