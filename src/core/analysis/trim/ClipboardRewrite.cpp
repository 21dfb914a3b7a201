/*
 * Applies the shown trims to a table copied as text and builds the text and message to hand back.
 * rewrite_clipboard_table checks the row count, then takes each row in turn: its column count,
 * then each cell's trim through cell_trim and limited_trim, then the product. Any failure returns
 * at once through failure(), which drops the output gathered so far, so a table is rewritten whole
 * or not at all.
 */
#include "core/analysis/trim/ClipboardRewrite.h"

#include "core/mapping/ReadNumber.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace {

ClipboardRewrite failure(const QString &message)
{
    return {false, QString(), message};
}

// A cell the table cannot give a trim for (no item, "---", anything typed that is not a number) leaves the
// value as it is.
LimitedTrim cell_trim(const TrimTableTexts &trims, int row, int column, double max_change_percent)
{
    bool ok = false;
    const double trim = read_number(trims.text(row, column), &ok);
    return ok ? limited_trim(trim, max_change_percent) : LimitedTrim();
}

} // namespace

QString clipboard_rows_message()
{
    return QStringLiteral(
        "The number of rows in the clipboard data doesn't match the current layout.\nNo modifications were made.");
}

QString clipboard_columns_message()
{
    return QStringLiteral("The number of columns in the clipboard data doesn't match the current layout.\nNo "
                          "modifications were made.");
}

QString clipboard_bad_data_message()
{
    return QStringLiteral("There is bad data in the clipboard.\nNo modifications were made.");
}

QString clipboard_success_message()
{
    return QStringLiteral(
        "The table in the clipboard has been modified.  Go to your tuning software and paste the changes.");
}

QString change_limit_note(double max_change_percent, int held)
{
    return QStringLiteral("\nThe change limit of +/- %1% held %2 %3.")
        .arg(QString::number(max_change_percent, 'g', 10))
        .arg(held)
        .arg(held == 1 ? QStringLiteral("cell") : QStringLiteral("cells"));
}

QString confidence_note(int changed, int left)
{
    // Counts of 1 and 3 read "1 cell changed, 3 left unchanged for low confidence."
    return QLatin1Char('\n') + QString::number(changed) + (changed == 1 ? QStringLiteral(" cell") : QStringLiteral(" cells"))
        + QStringLiteral(" changed, ") + QString::number(left) + QStringLiteral(" left unchanged for low confidence.");
}

LimitedTrim limited_trim(double trim, double max_change_percent)
{
    // Written as a negation so that a NaN limit also means no limit.
    if (!(max_change_percent > 0))
        return {trim, false};
    // With a limit of 10, a trim of 115 becomes 110 and counts as held; exactly 110 passes through
    // and does not.
    if (trim > 100 + max_change_percent)
        return {100 + max_change_percent, true};
    if (trim < 100 - max_change_percent)
        return {100 - max_change_percent, true};
    return {trim, false};
}

ClipboardRewrite rewrite_clipboard_table(const QString &clipboard, const TrimTableTexts &trims,
                                         double max_change_percent)
{
    static const QRegularExpression row_break(QStringLiteral("[\\r\\n]"));
    // Spreadsheets and editors separate cells with tabs, blanks or non-breaking spaces alike.
    static const QRegularExpression cell_break(QStringLiteral("\\s+"),
                                               QRegularExpression::UseUnicodePropertiesOption);

    // A "\r\n" line end is split twice, and skipping empty parts drops the empty piece between;
    // blank lines are therefore not counted as rows either.
    const QStringList rows = clipboard.split(row_break, Qt::SkipEmptyParts);
    if (rows.size() != trims.rows)
        return failure(clipboard_rows_message());

    QString output;
    int held = 0;
    int changed = 0;
    int left = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList cells = rows.at(i).split(cell_break, Qt::SkipEmptyParts);
        // Checked row by row, so a short row is found only after the rows above it have been
        // worked out.
        if (cells.size() != trims.columns)
            return failure(clipboard_columns_message());
        for (int j = 0; j < cells.size(); ++j) {
            const bool left_alone = trims.left_for_confidence(i, j);
            // A cell left alone gets the default trim of 100, whatever the table shows for it.
            const LimitedTrim limited = left_alone ? LimitedTrim() : cell_trim(trims, i, j, max_change_percent);
            const double trim = limited.trim;
            held += limited.held ? 1 : 0;
            changed += trim != 100 ? 1 : 0;
            left += left_alone ? 1 : 0;
            bool ok = false;
            // Read even where the trim is 100: text that is not a number fails the whole rewrite,
            // also in a cell left alone.
            const double value = read_number(cells.at(j), &ok);
            const double rewritten = value * (trim / 100.0);
            // A product too large for a double would be written as "inf", which no tuning tool reads back.
            if (!ok || !std::isfinite(rewritten))
                return failure(clipboard_bad_data_message());
            // Every cell is written anew with three decimals: "12" with a trim of 105 becomes
            // "12.600".
            output += QString::number(rewritten, 'f', 3);
            if (j != cells.size() - 1)
                output += QLatin1Char('\t');
        }
        output += QLatin1Char('\n');
    }
    const QString counts = confidence_note(changed, left);
    // Without a limit in force no cell can be held, so the note about it is left out.
    if (max_change_percent > 0)
        return {true, output, clipboard_success_message() + change_limit_note(max_change_percent, held) + counts};
    return {true, output, clipboard_success_message() + counts};
}
