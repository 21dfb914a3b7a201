/*
 * Turns fuzz bytes into a trim table and a clipboard text, runs the rewrite once and checks the
 * answer. A refused rewrite must carry no text and one of three known messages. An accepted one
 * must match the table's shape and hold only finite numbers with three decimals.
 */
#include "FuzzTargets.h"

#include "core/analysis/trim/ClipboardRewrite.h"
#include "core/mapping/ReadNumber.h"

#include <QRegularExpression>
#include <QString>

#include <cmath>

namespace {

const QString row_message = QStringLiteral(
    "The number of rows in the clipboard data doesn't match the current layout.\nNo modifications were made.");
const QString column_message = QStringLiteral(
    "The number of columns in the clipboard data doesn't match the current layout.\nNo modifications were made.");
const QString bad_data_message = QStringLiteral("There is bad data in the clipboard.\nNo modifications were made.");

} // namespace

// Input: one byte of table shape (rows and columns 0..7), then the trim texts separated by 0x01 and, after
// the first 0x00, the clipboard text.
void fuzz_clipboard_rewrite(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return;
    const QByteArray input(reinterpret_cast<const char *>(data + 1), int(size - 1));
    const int separator = input.indexOf('\0');
    // Without a 0x00 the whole rest is clipboard text and the trims are all empty.
    const QList<QByteArray> trim_parts = input.left(separator < 0 ? 0 : separator).split('\x01');
    const QByteArray clipboard_bytes = separator < 0 ? input : input.mid(separator + 1);
    const QString clipboard = QString::fromUtf8(clipboard_bytes.constData(), clipboard_bytes.size());

    TrimTableTexts trims;
    // The low three bits give rows and the next three columns: 0x1A makes 2 rows by 3 columns.
    trims.rows = data[0] & 7;
    trims.columns = (data[0] >> 3) & 7;
    // Missing trims are filled with empty texts and surplus ones ignored, so the list always holds
    // rows times columns entries.
    for (int i = 0; i < trims.rows * trims.columns; ++i)
        trims.texts.append(i < trim_parts.size() ? QString::fromUtf8(trim_parts[i].constData(), trim_parts[i].size())
                                                 : QString());

    const ClipboardRewrite rewrite = rewrite_clipboard_table(clipboard, trims, 0);
    if (!rewrite.ok) {
        FUZZ_CHECK(rewrite.text.isEmpty());
        FUZZ_CHECK(rewrite.message == row_message || rewrite.message == column_message
                   || rewrite.message == bad_data_message);
        return;
    }
    // One line per non-empty input row, each with the table's column count of finite three-decimal numbers.
    static const QRegularExpression row_split(QStringLiteral("[\\r\\n]"));
    // Skipping empty parts keeps a \r\n pair from counting as an extra row.
    const int input_rows = clipboard.split(row_split, Qt::SkipEmptyParts).size();
    FUZZ_CHECK(input_rows == trims.rows);
    FUZZ_CHECK(rewrite.text.count(QLatin1Char('\n')) == trims.rows);
    FUZZ_CHECK(rewrite.text.isEmpty() || rewrite.text.endsWith(QLatin1Char('\n')));
    QStringList lines = rewrite.text.split(QLatin1Char('\n'));
    // Text ending in a line end splits into one empty last piece; an empty text also gives one,
    // leaving zero lines for zero rows.
    lines.removeLast(); // after the last line end
    FUZZ_CHECK(lines.size() == trims.rows);
    for (const QString &line : lines) {
        const QStringList cells = line.split(QLatin1Char('\t'), Qt::SkipEmptyParts);
        FUZZ_CHECK(cells.size() == trims.columns);
        // Together with the cell count this rules out empty cells and stray tabs; qMax covers a
        // table with no columns.
        FUZZ_CHECK(line.count(QLatin1Char('\t')) == qMax(0, trims.columns - 1));
        for (const QString &cell : cells) {
            bool ok = false;
            FUZZ_CHECK(std::isfinite(read_number(cell, &ok)) && ok);
            const int point = cell.indexOf(QLatin1Char('.'));
            // "103.500" passes with its point at 3, since 7 - 3 - 1 is 3; a missing point gives -1
            // and fails.
            FUZZ_CHECK(point > 0 && cell.size() - point - 1 == 3);
        }
    }
}
