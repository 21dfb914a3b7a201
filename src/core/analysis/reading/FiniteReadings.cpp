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

// The same for trim vectors that carry an averaged reading each: a vector and its reading go together. The
// reading itself may be NaN (a record without one); the average table skips it.
quint64 drop_non_finite(QVector<TrimVector> &vectors, QVector<float> &readings)
{
    if (std::all_of(vectors.cbegin(), vectors.cend(), [](const TrimVector &v) { return finite(v); }))
        return 0;
    int kept = 0;
    for (int i = 0; i < vectors.size(); ++i) {
        if (!finite(vectors[i]))
            continue;
        vectors[kept] = vectors[i];
        readings[kept] = readings[i];
        ++kept;
    }
    const quint64 dropped = quint64(vectors.size() - kept);
    vectors.resize(kept);
    readings.resize(kept);
    return dropped;
}

} // namespace

void drop_non_finite_readings(RunResults &results)
{
    results.readings_not_finite += results.averaged_readings.isEmpty()
        ? drop_non_finite(results.trim_vectors)
        : drop_non_finite(results.trim_vectors, results.averaged_readings);
    results.readings_not_finite += drop_non_finite(results.knock_points);
}
