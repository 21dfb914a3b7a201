#pragma once

#include "core/mapping/LogLayout.h"

#include <QString>
#include <QVector>

// What the first lines of a log tell about its shape.
struct LogLayoutDetection {
    LogLayout layout;
    // Why the log cannot be read as one column per item, naming its shape; empty when it can.
    QString error;
};

// How many of a log's first lines the detection wants to see: enough for the longest preamble loggers write.
constexpr int layout_sample_lines = 64;

// The classic rule alone: the header on the first line, or on the second when the first has fewer than three
// comma-separated fields; records from the third line on. `first_lines` are the log's first lines as decoded
// (none for an empty file).
LogLayout classic_log_layout(const QVector<QString> &first_lines);

// The layout of a log as the common loggers write them: preambles (section blocks with a channel list,
// comment lines, title lines), tab- and semicolon-separated lines with decimal commas, a units row under the
// header, a trailing delimiter on every record. A log in none of these shapes, whose header the classic rule
// takes, gets the classic layout, so it reads exactly as the classic rule reads it.
LogLayoutDetection detect_log_layout(const QVector<QString> &first_lines);
