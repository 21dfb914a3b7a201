#pragma once

#include "core/analysis/layouts/TableLayout.h"
#include "core/analysis/paste/PastedTable.h"

#include <QString>
#include <QVector>

// The breakpoints of a pasted table with axes as a layout the trim table can be computed on: RPM and MAP in
// whole numbers, each axis rising, MAP in kPa (a load axis whose breakpoints are all 5 or less is taken as
// bar), flipped when the paste has RPM across. Where the paste runs an axis downward, `rpm_index` and
// `map_index` tell where each pasted breakpoint went.
struct PastedGrid {
    TableLayout layout;
    QVector<int> rpm_index; // for each pasted RPM breakpoint, in pasted order, its index in layout.rpm_axis
    QVector<int> map_index;
    QString problem; // why the breakpoints make no layout; empty when they do

    // The RPM and MAP index of pasted cell (row, column).
    int rpm_of(const PastedTable &table, int row, int column) const { return rpm_index[table.rpm_down ? row : column]; }
    int map_of(const PastedTable &table, int row, int column) const { return map_index[table.rpm_down ? column : row]; }
};

// The grid of a table that read_pasted_table found axes in. A layout holds at most max_breakpoints_per_axis
// per axis; breakpoints that fall on the same whole number make no grid either.
PastedGrid pasted_grid(const PastedTable &table);

// The grid of the table in a paste, for a layout of its own: why there is none when the paste cannot be
// understood or has no axes.
PastedGrid pasted_grid(const QString &pasted);
