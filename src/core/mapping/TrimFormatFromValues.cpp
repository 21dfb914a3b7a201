/*
 * Tells a trim format from the lowest, highest and mean value, either given or sampled from a
 * log's column.
 */
#include "core/mapping/TrimFormatFromValues.h"

#include "core/mapping/ColumnSample.h"

#include <cmath>

// The multiplier test comes first because a mean near 1 is also within 50 of 0. A mean of 115
// matches no branch and leaves the format empty.
TrimFormatFromValues TrimFormatFromValues::of_range(double lowest, double highest, double mean)
{
    TrimFormatFromValues told;
    told.mean = mean;
    if (lowest >= 0.5 && highest <= 1.5)
        told.format = TrimFormat::Multiplier;
    else if (std::fabs(mean) < 50)
        told.format = TrimFormat::SignedPercent;
    else if (mean >= 50 && mean < 112)
        told.format = TrimFormat::FullPercent;
    else if (mean >= 118 && mean <= 255)
        told.format = TrimFormat::Raw;
    return told;
}

TrimFormatFromValues TrimFormatFromValues::of_column(LogFile &log, int column)
{
    const ColumnSample sample = ColumnSample::of(log, column);
    return sample.count > 0 ? of_range(sample.lowest, sample.highest, sample.mean) : TrimFormatFromValues();
}
