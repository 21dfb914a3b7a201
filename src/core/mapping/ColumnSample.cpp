/*
 * Averages and bounds the numeric readings among a log's first records. The log's read position is
 * shared, so it is rewound before and after the reading, and the place a caller had reached is
 * lost.
 */
#include "core/mapping/ColumnSample.h"

#include "core/mapping/CsvRecord.h"
#include "core/mapping/LogFile.h"
#include "core/mapping/ReadNumber.h"

#include <algorithm>

ColumnSample ColumnSample::of(LogFile &log, int column)
{
    ColumnSample sample;
    if (column < 0)
        return sample;
    double sum = 0;
    CsvRecord record;
    log.rewind();
    for (int read = 0; read < sampled_records && log.read_record(record); ++read) {
        bool ok = false;
        const double value = read_number(record.field(column), &ok, log.layout().decimal_point);
        if (!ok)
            continue;
        // The first number seeds both bounds, so 30 then 20 gives 20 to 30, not 0 to 30.
        sample.lowest = sample.count > 0 ? std::min(sample.lowest, value) : value;
        sample.highest = sample.count > 0 ? std::max(sample.highest, value) : value;
        sum += value;
        ++sample.count;
    }
    log.rewind();
    if (sample.count > 0)
        sample.mean = sum / sample.count;
    return sample;
}
