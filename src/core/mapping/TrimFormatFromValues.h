#pragma once

#include "core/mapping/TrimFormat.h"

#include <optional>

class LogFile;

// The format a log's trims are written in, told from their values: Multiplier where every trim lies within
// 0.5..1.5, Percent +/- around 0 (within 50), Percent around 100 (50 to 112), 0-255 around 128 (118 to 255).
// Around 112 to 118 a trim could be a lean 0-255 count or a rich percent, and the values tell nothing.
struct TrimFormatFromValues {
    std::optional<TrimFormat> format; // nothing where no trim was read or the values could be two formats
    double mean = 0;

    static TrimFormatFromValues of_range(double lowest, double highest, double mean);
    // From the log's first records (see ColumnSample).
    static TrimFormatFromValues of_column(LogFile &log, int column);
};
