#include "core/mapping/TrimFormatCheck.h"

namespace {

// Halfway between no correction in signed percent (0) and in the other two formats (100 and 128).
constexpr double signed_percent_limit = 50;

QString format_name(TrimFormat format)
{
    switch (format) {
    case TrimFormat::SignedPercent: return QStringLiteral("Percent +/-");
    case TrimFormat::FullPercent: return QStringLiteral("Percent");
    case TrimFormat::Raw: break;
    }
    return QStringLiteral("0-255");
}

} // namespace

QString TrimFormatCheck::warning(TrimFormat format) const
{
    if (count == 0)
        return {};
    const double mean = double(thousandths) / 1000 / double(count);
    const bool looks_signed = qAbs(mean) < signed_percent_limit;
    if (looks_signed == (format == TrimFormat::SignedPercent))
        return {};
    return QStringLiteral("The trim format \"") + format_name(format)
        + QStringLiteral("\" does not fit the trims read: from ") + QString::number(lowest) + QStringLiteral(" to ")
        + QString::number(highest) + QStringLiteral(", around ") + QString::number(mean, 'f', 1)
        + QStringLiteral(".");
}
