#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// Rows of fields, the first row naming the columns, as korvane-cli prints its results.
using DelimitedRows = QVector<QStringList>;

// Tab-separated with every field as it is: korvane-cli's text output.
QString tab_separated(const DelimitedRows &rows);
// CSV: comma-separated, a field holding a comma, a quote or a line end quoted with its quotes doubled.
QString comma_separated(const DelimitedRows &rows);
