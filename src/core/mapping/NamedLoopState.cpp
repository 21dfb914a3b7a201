/*
 * Reads a log cell as closed loop, open loop or neither, either from words or from a numeric
 * status code. The two functions are independent and neither falls back on the other, so a caller
 * has to treat an empty result as "not recognised", not as open loop.
 */
#include "core/mapping/NamedLoopState.h"

#include "core/mapping/ReadNumber.h"

#include <QString>

namespace {

// "CL" alone, or followed by a blank or a dash: "CL - Normal", "CL-Fault".
bool is_abbreviation(QStringView text, QLatin1String abbreviation)
{
    if (!text.startsWith(abbreviation, Qt::CaseInsensitive))
        return false;
    if (text.size() == abbreviation.size())
        return true;
    // In range only because the equal-length case has returned. For "CLT" this is 'T', so it is no
    // match.
    const QChar next = text[abbreviation.size()];
    return next == QLatin1Char(' ') || next == QLatin1Char('-');
}

} // namespace

std::optional<bool> named_loop_state(QStringView text)
{
    const QStringView words = text.trimmed();
    if (is_abbreviation(words, QLatin1String("CL"))
        || words.startsWith(QLatin1String("Closed Loop"), Qt::CaseInsensitive))
        return true;
    if (is_abbreviation(words, QLatin1String("OL"))
        || words.startsWith(QLatin1String("Open Loop"), Qt::CaseInsensitive))
        return false;
    return std::nullopt;
}

std::optional<bool> fuel_system_status(QStringView text)
{
    bool is_number = false;
    const double code = read_number(text, &is_number);
    if (!is_number)
        return std::nullopt;
    // Exact matches only: 0, 3 or 2.5 gives no state.
    if (code == 2 || code == 16)
        return true;
    if (code == 1 || code == 4 || code == 8)
        return false;
    return std::nullopt;
}
