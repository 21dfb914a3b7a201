#pragma once

#include <QString>
#include <QVector>

// The new values of pasted cells, each multiplied by the trim of the table cell behind it.
struct CellRewrite {
    bool ok = false;      // false when a product is not a finite number; nothing is written then
    QVector<double> values;
    int held = 0;         // cells whose trim the change limit held
    int changed = 0;      // cells whose value the rewrite changed
    int left = 0;         // cells left as they are for their low confidence
};

// `values`, `trims` (the text of the trim table cell behind each value, as shown or typed) and `low_confidence`
// (whether that cell is left for its low confidence) in the same order. A trim text that is not a number, or
// of a cell left for low confidence, leaves its value as it is; every other trim is held within
// +/- `max_change_percent` as limited_trim holds it and divides by 100 before it multiplies.
CellRewrite rewrite_cells(const QVector<double> &values, const QVector<QString> &trims,
                          const QVector<bool> &low_confidence, double max_change_percent);
