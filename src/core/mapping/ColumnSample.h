#pragma once

class LogFile;

// The readings of one column over a log's first records: enough to see a log leave idle, few enough to cost
// nothing when a log is added.
struct ColumnSample {
    static constexpr int sampled_records = 20000;

    int count = 0; // readings that are numbers
    double lowest = 0;
    double highest = 0;
    double mean = 0;

    static ColumnSample of(LogFile &log, int column);
};
