/*
 * Multiplies pasted values by their trims in one pass, counting the held, changed and untouched
 * cells on the way.
 */
#include "core/analysis/trim/CellRewrite.h"

#include "core/analysis/trim/ClipboardRewrite.h"
#include "core/mapping/ReadNumber.h"

#include <cmath>

CellRewrite rewrite_cells(const QVector<double> &values, const QVector<QString> &trims,
                          const QVector<bool> &low_confidence, double max_change_percent)
{
    CellRewrite rewrite;
    rewrite.values.reserve(values.size());
    for (int i = 0; i < values.size(); ++i) {
        // value() answers false past the end, so an empty list leaves no cell out of the rewrite.
        const bool left_alone = low_confidence.value(i);
        bool ok = false;
        const double trim = read_number(trims.value(i), &ok);
        // The default LimitedTrim is 100 and not held: its factor is 1 and neither count rises.
        const LimitedTrim limited = ok && !left_alone ? limited_trim(trim, max_change_percent) : LimitedTrim();
        rewrite.held += limited.held ? 1 : 0;
        rewrite.changed += limited.trim != 100 ? 1 : 0;
        rewrite.left += left_alone ? 1 : 0;
        // A value of 250 with a trim of 104 becomes 260.
        const double value = values.at(i) * (limited.trim / 100.0);
        // A product too large for a double would be written as "inf", which no tuning tool reads back.
        if (!std::isfinite(value))
            return CellRewrite();
        rewrite.values.append(value);
    }
    rewrite.ok = true;
    return rewrite;
}
