/*
 * Compares the format chosen for a run's trims with the one TrimFormatFromValues tells from their
 * range and mean, and words a warning where the two differ.
 */
#include "core/mapping/TrimFormatCheck.h"

#include "core/mapping/TrimFormatFromValues.h"
#include "core/mapping/TrimFormatName.h"

QString TrimFormatCheck::warning(TrimFormat format) const
{
    if (count == 0)
        return {};
    // Undoes the thousandths of add(): trims 1.5 and -0.5 sum to 1000, a mean of 0.5.
    const double mean = double(thousandths) / 1000 / double(count);
    const std::optional<TrimFormat> told = TrimFormatFromValues::of_range(lowest, highest, mean).format;
    if (!told || *told == format)
        return {};
    return QStringLiteral("The trim format \"") + trim_format_title(format)
        + QStringLiteral("\" does not fit the trims read: from ") + QString::number(lowest) + QStringLiteral(" to ")
        + QString::number(highest) + QStringLiteral(", around ") + QString::number(mean, 'f', 1)
        + QStringLiteral(".");
}
