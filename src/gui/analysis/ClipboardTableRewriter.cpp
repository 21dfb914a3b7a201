/*
 * Passes the trim table's texts and the clipboard text to rewrite_clipboard_table, and lets the
 * outcome decide whether the clipboard is written before a message box reports it. The table is
 * read afresh at each call, so edits made since the last call count.
 */
#include "gui/analysis/ClipboardTableRewriter.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTableWidget>
#include <QTableWidgetItem>

namespace {

// No parent, no title and no icon: the box stands on its own, whichever window is in front.
void show_outcome(const ClipboardRewrite &outcome)
{
    QMessageBox box;
    box.setTextFormat(Qt::PlainText);
    box.setText(outcome.message);
    if (outcome.ok) {
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
    } else {
        box.setStandardButtons(QMessageBox::Abort);
    }
    box.exec();
}

} // namespace

ClipboardTableRewriter::ClipboardTableRewriter(const QTableWidget &trim_table)
    : trim_table(trim_table)
{
}

void ClipboardTableRewriter::rewrite_clipboard() const
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    const ClipboardRewrite outcome = rewrite_clipboard_table(clipboard->text(), trim_texts());
    if (outcome.ok)
        clipboard->setText(outcome.text);
    show_outcome(outcome);
}

TrimTableTexts ClipboardTableRewriter::trim_texts() const
{
    TrimTableTexts trims;
    trims.rows = trim_table.rowCount();
    trims.columns = trim_table.columnCount();
    trims.texts.reserve(trims.rows * trims.columns);
    for (int row = 0; row < trims.rows; ++row) {
        for (int column = 0; column < trims.columns; ++column) {
            const QTableWidgetItem *item = trim_table.item(row, column);
            // Row by row: with 3 columns, the cell at row 2, column 1 lands at index 2 * 3 + 1 =
            // 7. A cell without an item still adds an entry, or the later ones would shift.
            trims.texts.append(item ? item->text() : QString());
        }
    }
    return trims;
}
