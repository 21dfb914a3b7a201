#include "core/analysis/correction/WidebandRecords.h"

#include "core/analysis/correction/MixtureArithmetic.h"
#include "core/analysis/reading/RecordArithmetic.h"
#include "core/analysis/reading/RecordRow.h"
#include "core/analysis/reading/RunResults.h"

#include <algorithm>
#include <limits>

namespace {

// Readings and records no longer needed are let go of in batches of at least this many: moving those still
// needed to the front then costs no more than taking them in did.
constexpr size_t least_forgotten = 1024;
// The records held are lined up once this many more have come in: lining up many at a time runs one tight loop
// instead of a try for every record, most of which must wait for a later one.
constexpr size_t lined_up_together = 256;

} // namespace

WidebandRecords::WidebandRecords(CorrectionSource source, double delay_setting)
    : source(source)
    , delay_setting(delay_setting)
{
}

void WidebandRecords::add(const RecordRow &row, bool accepted, RunResults &results)
{
    const MixtureRow &mixture = row.mixture;
    double time = last_time;
    if (mixture.has_time) {
        time = mixture.time + clock_days;
        // A clock time passing midnight goes on the next day.
        if (records != 0 && time < last_time - 43200) {
            clock_days += 86400;
            time += 86400;
        }
    }
    last_time = time;
    if (records == 0 && results.wideband_rejected.size() < wideband_rejection_count)
        results.wideband_rejected.resize(wideband_rejection_count);
    if (accepted) {
        held.push_back(Held{records, row.vector, mixture.target, mixture.trim, mixture.has_trim,
                            mixture.closed_loop, mixture.throttle_closed});
    }
    times.push_back(time);
    lambdas.push_back(mixture.measured);
    ++records;
    if (!delay) {
        commands.push_back(mixture.command);
        if (records < SensorDelay::judged_records)
            return;
        measure_delay();
    } else if (records % lined_up_together != 0) {
        return;
    }
    correct_held(results, false);
}

void WidebandRecords::measure_delay()
{
    delay = SensorDelay::of_log(times, lambdas, commands, delay_setting);
    commands = std::vector<float>();
}

void WidebandRecords::correct_held(RunResults &results, bool log_ended)
{
    while (next_held < held.size()) {
        const std::optional<double> measured = lambda_later(held[next_held], log_ended);
        if (!measured)
            break;
        correct(held[next_held], *measured, results);
        ++next_held;
    }
    forget_used();
}

std::optional<double> WidebandRecords::lambda_later(const Held &record, bool log_ended)
{
    constexpr double none = std::numeric_limits<double>::quiet_NaN();
    const double time = time_at(record.index) + delay->seconds;
    size_t after = std::max(record.index, look_from);
    while (after < records && time_at(after) < time) {
        if (after + 1 == records) {
            // Whether the next reading comes late enough, or starts another log, is not known yet.
            if (!log_ended) {
                look_from = after;
                return std::nullopt;
            }
        } else if (time_at(after + 1) < time_at(after)) {
            // Time going back starts another log joined into the file: its readings are not this record's.
            look_from = 0;
            return none;
        }
        ++after;
    }
    if (after == records)
        return none;
    // The readings passed over rise and come before this record's time plus the delay, so before any later
    // record's too: the next record held looks on from here.
    look_from = after;
    const double later = lambda_at(after);
    if (after == record.index || time_at(after) == time)
        return later;
    const double earlier = lambda_at(after - 1);
    // A reading the sensor cannot speak for (a fuel cut starting) is not blended into one it can: the nearer
    // of the two is taken as it is.
    if (!mixture::in_range(earlier) || !mixture::in_range(later))
        return time - time_at(after - 1) < time_at(after) - time ? earlier : later;
    const double share = (time - time_at(after - 1)) / (time_at(after) - time_at(after - 1));
    return earlier + (later - earlier) * share;
}

void WidebandRecords::correct(const Held &record, double measured, RunResults &results) const
{
    const double target = record.target;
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
        return;
    }
    results.trim_vectors.append(vector);
}

void WidebandRecords::forget_used()
{
    // While the delay is measured, every reading so far is needed.
    if (!delay)
        return;
    if (next_held >= least_forgotten && next_held >= held.size() / 2) {
        held.erase(held.begin(), held.begin() + std::ptrdiff_t(next_held));
        next_held = 0;
    }
    const size_t oldest_needed = next_held < held.size() ? held[next_held].index : records;
    const size_t unused = oldest_needed - first_reading;
    if (unused >= least_forgotten && unused >= times.size() / 2) {
        times.erase(times.begin(), times.begin() + std::ptrdiff_t(unused));
        lambdas.erase(lambdas.begin(), lambdas.begin() + std::ptrdiff_t(unused));
        first_reading = oldest_needed;
    }
}

QString WidebandRecords::finish(RunResults &results)
{
    if (records == 0)
        return QString();
    if (!delay)
        measure_delay();
    correct_held(results, true);
    const QString line = QStringLiteral("Wideband sensor delay: ") + QString::number(delay->seconds, 'f', 2)
        + QStringLiteral(" s, ") + delay->how + QLatin1Char('.');
    *this = WidebandRecords(source, delay_setting);
    return line;
}
