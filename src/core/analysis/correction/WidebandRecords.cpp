#include "core/analysis/correction/WidebandRecords.h"

#include "core/analysis/correction/MixtureArithmetic.h"
#include "core/analysis/correction/SensorDelay.h"
#include "core/analysis/reading/RecordArithmetic.h"
#include "core/analysis/reading/RecordRow.h"
#include "core/analysis/reading/RunResults.h"

#include <algorithm>
#include <cmath>
#include <limits>

WidebandRecords::WidebandRecords(CorrectionSource source, double delay_setting)
    : source(source)
    , delay_setting(delay_setting)
{
}

void WidebandRecords::add(const RecordRow &row, bool accepted)
{
    const MixtureRow &mixture = row.mixture;
    double time = last_time;
    if (mixture.has_time) {
        time = mixture.time + clock_days;
        // A clock time passing midnight goes on the next day.
        if (!times.empty() && time < last_time - 43200) {
            clock_days += 86400;
            time += 86400;
        }
    }
    last_time = time;
    if (accepted) {
        held.push_back(Held{times.size(), row.vector, mixture.target, mixture.trim, mixture.has_trim,
                            mixture.closed_loop, mixture.throttle_closed});
    }
    times.push_back(time);
    lambdas.push_back(mixture.measured);
    commands.push_back(mixture.command);
}

void WidebandRecords::reserve(int records, double expected_records)
{
    const size_t needed = times.size() + size_t(std::max(0, records));
    if (needed <= times.capacity())
        return;
    const size_t room = std::max({needed, times.size() + size_t(std::max(0.0, expected_records)),
                                  times.capacity() + times.capacity() / 2});
    times.reserve(room);
    lambdas.reserve(room);
    commands.reserve(room);
    held.reserve(room);
}

double WidebandRecords::lambda_at(size_t index, double time) const
{
    size_t after = index;
    while (after < times.size() && times[after] < time) {
        // Time going back starts another log joined into the file: its readings are not this record's.
        if (after + 1 < times.size() && times[after + 1] < times[after])
            return std::numeric_limits<double>::quiet_NaN();
        ++after;
    }
    if (after == times.size())
        return std::numeric_limits<double>::quiet_NaN();
    const double later = lambdas[after];
    if (after == index || times[after] == time)
        return later;
    const double earlier = lambdas[after - 1];
    // A reading the sensor cannot speak for (a fuel cut starting) is not blended into one it can: the nearer
    // of the two is taken as it is.
    if (!mixture::in_range(earlier) || !mixture::in_range(later))
        return time - times[after - 1] < times[after] - time ? earlier : later;
    const double share = (time - times[after - 1]) / (times[after] - times[after - 1]);
    return earlier + (later - earlier) * share;
}

QString WidebandRecords::finish(RunResults &results)
{
    if (times.empty())
        return QString();
    const SensorDelay delay = SensorDelay::of_log(times, lambdas, commands, delay_setting);
    if (results.wideband_rejected.size() < wideband_rejection_count)
        results.wideband_rejected.resize(wideband_rejection_count);
    for (const Held &record : held) {
        const double target = record.target;
        const double measured = lambda_at(record.index, times[record.index] + delay.seconds);
        std::optional<WidebandRejection> rejection;
        if (target > mixture::leanest_lambda || (measured > mixture::leanest_lambda && record.throttle_closed))
            rejection = WidebandRejection::FuelCut;
        else if (!(target >= mixture::richest_lambda))
            rejection = WidebandRejection::NoTarget;
        else if (!mixture::in_range(measured))
            rejection = WidebandRejection::SensorNotReady;

        TrimVector vector = record.vector;
        if (!rejection) {
            // A lean reading means too little fuel for the air: the fuel table goes up by measured / target.
            const double trims = record.closed_loop && record.has_trim ? double(record.trim) : 1.0;
            vector.trim = to_float(measured / target * trims * 100);
        } else if (!(source == CorrectionSource::Both && record.closed_loop && record.has_trim)) {
            ++results.wideband_rejected[int(*rejection)];
            --results.records_accepted;
            ++results.records_rejected;
            continue;
        }
        results.trim_vectors.append(vector);
    }
    times.clear();
    lambdas.clear();
    commands.clear();
    held.clear();
    last_time = 0;
    clock_days = 0;
    return QStringLiteral("Wideband sensor delay: ") + QString::number(delay.seconds, 'f', 2) + QStringLiteral(" s, ")
        + delay.how + QLatin1Char('.');
}
