#pragma once

#include "core/mapping/LogLayout.h"
#include "core/mapping/LongExport.h"

#include <QString>
#include <QVector>

// What the first lines of a log tell about its shape.
struct LogLayoutDetection {
    LogLayout layout;
    // Where the log is a "long" export (one reading per line), its shape: the layout then says how its own
    // lines split, and the log is to be read through LongExport::wide_log.
    std::optional<LongExport> long_export;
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
