#pragma once

#include "core/analysis/ClipboardRewrite.h"

#include <QtGlobal>

class QTableWidget;

// Rewrites the fuel table on the system clipboard by the trims a table widget shows, and tells the user how
// it went. The clipboard is written only when the whole table could be rewritten.
class ClipboardTableRewriter final {
public:
    explicit ClipboardTableRewriter(const QTableWidget &trim_table);
    Q_DISABLE_COPY_MOVE(ClipboardTableRewriter)

    // Reads the clipboard, writes the rewritten table back on success and shows the outcome in a modal message
    // box of its own.
    void rewrite_clipboard() const;

private:
    // The cell texts as the table shows them; a cell without an item has a null text.
    TrimTableTexts trim_texts() const;

    const QTableWidget &trim_table;
};
