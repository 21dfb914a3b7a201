#pragma once

#include "core/analysis/layouts/TableLayout.h"

#include <QStringList>
#include <QVector>

// The cell labelled with breakpoint axis[i] covers the span from the previous breakpoint up to axis[i]; the
// first cell starts at 0, or, on an axis that starts above 1250, is as wide as the second cell.
qint32 cell_lower_edge(const QVector<qint32> &axis, int index);
// Halfway between the lower edge and axis[index], the half truncated toward zero.
qint32 cell_midpoint(const QVector<qint32> &axis, int index);

// Rows and columns of the trim table: one row per RPM breakpoint and one column per MAP breakpoint, or the
// other way round when the layout is flipped. Labels are the breakpoints in decimal.
struct TableShape {
    int rows = 0;
    int columns = 0;
    QStringList row_labels;
    QStringList column_labels;
};

TableShape table_shape(const TableLayout &layout);

struct CellPosition {
    int row = 0;
    int column = 0;
};

// Where the cell of RPM index r and MAP index m sits in the table.
CellPosition cell_position(const TableLayout &layout, int r, int m);
