/*
 * Maps trim formats to and from text: one function reads the command-line names, the other gives
 * the window's titles.
 */
#include "core/mapping/TrimFormatName.h"

#include <QLatin1String>

// The match is exact, letter case included, so the title "Percent" is not read back as a format.
std::optional<TrimFormat> trim_format_from_name(QStringView name)
{
    if (name == QLatin1String("raw"))
        return TrimFormat::Raw;
    if (name == QLatin1String("signed"))
        return TrimFormat::SignedPercent;
    if (name == QLatin1String("percent"))
        return TrimFormat::FullPercent;
    if (name == QLatin1String("multiplier"))
        return TrimFormat::Multiplier;
    return std::nullopt;
}

// Raw leaves the switch for the last return, which also serves a value outside the enumerators.
QString trim_format_title(TrimFormat format)
{
    switch (format) {
    case TrimFormat::SignedPercent: return QStringLiteral("Percent +/-");
    case TrimFormat::FullPercent: return QStringLiteral("Percent");
    case TrimFormat::Multiplier: return QStringLiteral("Multiplier");
    case TrimFormat::Raw: break;
    }
    return QStringLiteral("0-255");
}
