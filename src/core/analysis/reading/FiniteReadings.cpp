#include "core/analysis/reading/FiniteReadings.h"

#include "core/analysis/reading/LogProcessor.h"

#include <algorithm>
#include <cmath>

namespace {

bool finite(const TrimVector &v)
{
    return std::isfinite(v.rpm) && std::isfinite(v.map) && std::isfinite(v.maf) && std::isfinite(v.trim);
}

bool finite(const KnockPoint &point)
{
    return std::isfinite(point.rpm) && std::isfinite(point.map) && std::isfinite(point.retard);
}

template <typename Item>
quint64 drop_non_finite(QVector<Item> &items)
{
    const auto not_finite = [](const Item &item) { return !finite(item); };
    // Most runs have none: looking costs one pass and no copy.
    if (std::none_of(items.cbegin(), items.cend(), not_finite))
        return 0;
    const auto kept_end = std::remove_if(items.begin(), items.end(), not_finite);
    const quint64 dropped = quint64(items.end() - kept_end);
    items.erase(kept_end, items.end());
    return dropped;
}

} // namespace

void drop_non_finite_readings(RunResults &results)
{
    results.readings_not_finite += drop_non_finite(results.trim_vectors);
    results.readings_not_finite += drop_non_finite(results.knock_points);
}
