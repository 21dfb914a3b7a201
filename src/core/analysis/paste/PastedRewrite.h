#pragma once

#include "core/analysis/layouts/TableLayout.h"
#include "core/analysis/trim/ClipboardRewrite.h"

#include <QString>

#include <functional>

// The trim texts of a layout's table as it shows them (RPM rows, MAP columns when not flipped).
using TrimTextsOf = std::function<TrimTableTexts(const TableLayout &layout)>;

// Rewrites a pasted fuel table and answers in its own form: its separators, decimal mark, decimals per cell,
// title line, axes and line ends stay; only the cells change. A paste with axes is corrected on exactly its
// breakpoints (`trims_on` computes the table on them, whatever layout is selected); one without must hold
// exactly the cells of the selected layout, whose shown trims are `shown` (rows first, then row by row, cell
// by cell, the first mismatch is reported). A paste that cannot be understood changes nothing and the message
// says what was expected.
ClipboardRewrite rewrite_pasted_table(const QString &clipboard, const TrimTableTexts &shown,
                                      const TrimTextsOf &trims_on, double max_change_percent);
