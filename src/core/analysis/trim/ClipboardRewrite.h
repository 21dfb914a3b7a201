#pragma once

#include <QString>
#include <QVector>

// The cell texts of the trim table as the window shows them, row by row. A null text means the cell has no
// item at all. The cells marked in `low_confidence` (none where it is empty) are left as they are.
struct TrimTableTexts {
    int rows = 0;
    int columns = 0;
    QVector<QString> texts;
    QVector<bool> low_confidence = {};

    QString text(int row, int column) const { return texts.value(row * columns + column); }
    bool left_for_confidence(int row, int column) const { return low_confidence.value(row * columns + column); }
};

// The outcome of rewriting a copied fuel table. On success `text` is what goes back to the clipboard; on
// failure `text` is empty and the clipboard must stay as it is. `message` is for the user either way.
struct ClipboardRewrite {
    bool ok = false;
    QString text;
    QString message;
};

// The trim a rewrite applies, its change from 100 held within +/- `max_change_percent` (0 or less: no limit),
// and whether the limit held it.
struct LimitedTrim {
    double trim = 100;
    bool held = false;
};
LimitedTrim limited_trim(double trim, double max_change_percent);

// The texts a rewrite answers with: the copied table has the wrong number of rows, or of columns in a row; a
// cell is not a number; the rewrite is done; the note on the cells the change limit held; and the note that
// counts the cells changed and those left for low confidence.
QString clipboard_rows_message();
QString clipboard_columns_message();
QString clipboard_bad_data_message();
QString clipboard_success_message();
QString change_limit_note(double max_change_percent, int held);
QString confidence_note(int changed, int left);

// Multiplies every cell of the copied table by the trim shown in the matching cell of the trim table, divided
// by 100. The copied table must have exactly the trim table's rows and columns; the first mismatch or the
// first cell that is not a number ends the rewrite with the message that says so. With a change limit each
// trim is held as `limited_trim` holds it, and the message says how many cells the limit held. A cell of low
// confidence keeps its value; the message counts the cells changed and those left for low confidence.
ClipboardRewrite rewrite_clipboard_table(const QString &clipboard, const TrimTableTexts &trims,
                                         double max_change_percent);
