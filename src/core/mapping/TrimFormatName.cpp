#include "core/mapping/TrimFormatName.h"

#include <QLatin1String>

std::optional<TrimFormat> trim_format_from_name(QStringView name)
{
    if (name == QLatin1String("raw"))
        return TrimFormat::Raw;
    if (name == QLatin1String("signed"))
        return TrimFormat::SignedPercent;
    if (name == QLatin1String("percent"))
        return TrimFormat::FullPercent;
    return std::nullopt;
}
