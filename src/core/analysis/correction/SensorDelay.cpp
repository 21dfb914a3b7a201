#include "core/analysis/correction/SensorDelay.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

// The wideband reads the exhaust within this of the injection on any engine.
constexpr double longest_delay = 1.2;
// The slowest log the delay can be told from, in seconds between readings.
constexpr double slowest_interval = 0.5;
// The changes of command and lambda must line up this well at the best lag ...
constexpr double clear_correlation = 0.2;
// ... and this much better than at the lags far from it.
constexpr double clear_margin = 2;

double median_interval(const std::vector<double> &times)
{
    const size_t end = std::min(times.size(), SensorDelay::judged_records);
    std::vector<double> steps;
    steps.reserve(end);
    for (size_t i = 1; i < end; ++i) {
        const double step = times[i] - times[i - 1];
        if (step > 0)
            steps.push_back(step);
    }
    if (steps.empty())
        return 0;
    std::nth_element(steps.begin(), steps.begin() + std::ptrdiff_t(steps.size() / 2), steps.end());
    return steps[steps.size() / 2];
}

// The changes of the command and of lambda from the record before to each record; NaN where either reading is
// missing or the two records lie more than two intervals apart.
struct Changes {
    std::vector<double> command;
    std::vector<double> lambda;
};

Changes changes_of(const std::vector<double> &times, const std::vector<float> &lambda,
                   const std::vector<float> &command, double interval)
{
    const size_t end = std::min(times.size(), SensorDelay::judged_records);
    Changes changes;
    changes.command.assign(end, std::numeric_limits<double>::quiet_NaN());
    changes.lambda.assign(end, std::numeric_limits<double>::quiet_NaN());
    for (size_t i = 1; i < end; ++i) {
        if (times[i] - times[i - 1] > 2 * interval)
            continue;
        changes.command[i] = double(command[i]) - double(command[i - 1]);
        changes.lambda[i] = double(lambda[i]) - double(lambda[i - 1]);
    }
    return changes;
}

// Two lags are summed at once, one in each lane of a 16-byte vector, which every 64-bit processor holds in a
// register (GCC's and Clang's vector extension).
constexpr size_t lanes = 2;
using Lanes = double __attribute__((vector_size(lanes * sizeof(double))));
using LaneMask = std::int64_t __attribute__((vector_size(lanes * sizeof(double))));

Lanes load_lanes(const double *from)
{
    Lanes loaded;
    std::memcpy(&loaded, from, sizeof loaded);
    return loaded;
}

// The lanes' values where `counted`, +0 elsewhere.
Lanes counted_only(Lanes values, LaneMask counted)
{
    return counted ? values : Lanes{};
}

double correlation(double sum_xy, double sum_xx, double sum_yy, double sum_x, double sum_y, double count)
{
    if (count < 20)
        return 0;
    const double cov = sum_xy - sum_x * sum_y / count;
    const double var_x = sum_xx - sum_x * sum_x / count;
    const double var_y = sum_yy - sum_y * sum_y / count;
    if (var_x <= 0 || var_y <= 0)
        return 0;
    return cov / std::sqrt(var_x * var_y);
}

// The correlation of the command's change at each record with lambda's change `lag` records later, over the
// records whose neighbours all lie about one interval apart; one for each lag from 0 to `most_lag`. Each lag
// sums its records in record order, as it would alone; a record a lag leaves out adds +0 to its sums, which
// changes none of them (a sum that starts at +0 never becomes -0).
std::vector<double> change_correlations(const std::vector<double> &times, const Changes &changes, size_t most_lag,
                                        double interval)
{
    const size_t end = changes.command.size();
    const size_t lags = most_lag + 1;
    const size_t padded_lags = (lags + lanes - 1) / lanes * lanes;
    // Past the records judged, lambda has no change: the lanes that reach there count nothing.
    std::vector<double> lambda_changes(end + padded_lags, std::numeric_limits<double>::quiet_NaN());
    std::copy(changes.lambda.cbegin(), changes.lambda.cend(), lambda_changes.begin());
    std::vector<double> later_times(end + padded_lags, 0.0);
    std::copy(times.cbegin(), times.cbegin() + std::ptrdiff_t(end), later_times.begin());

    std::vector<double> correlations(lags);
    for (size_t first_lag = 0; first_lag < lags; first_lag += lanes) {
        Lanes expected, tolerance, one;
        for (size_t k = 0; k < lanes; ++k) {
            one[k] = 1;
            const size_t lag = first_lag + k;
            expected[k] = double(lag) * interval;
            tolerance[k] = 0.5 * interval * double(lag + 1);
        }
        Lanes sum_xy{}, sum_xx{}, sum_yy{}, sum_x{}, sum_y{}, count{};
        for (size_t i = 1; i < end; ++i) {
            const double command_change = changes.command[i];
            if (!std::isfinite(command_change))
                continue;
            const Lanes x = one * command_change;
            const Lanes y = load_lanes(lambda_changes.data() + i + first_lag);
            const Lanes off_time = load_lanes(later_times.data() + i + first_lag) - times[i] - expected;
            // Counted: lambda's change is a number (y - y is NaN for an infinity or a NaN), and the two records
            // lie about the lag apart; |off_time| > tolerance is spelt out, a NaN being no more off than it is
            // by std::fabs.
            const LaneMask counted = (y - y == 0) & ~((off_time > tolerance) | (off_time < -tolerance));
            sum_x += counted_only(x, counted);
            sum_y += counted_only(y, counted);
            sum_xy += counted_only(x * y, counted);
            sum_xx += counted_only(x * x, counted);
            sum_yy += counted_only(y * y, counted);
            count += counted_only(one, counted);
        }
        for (size_t k = 0; k < lanes && first_lag + k < lags; ++k)
            correlations[first_lag + k] = correlation(sum_xy[k], sum_xx[k], sum_yy[k], sum_x[k], sum_y[k], count[k]);
    }
    return correlations;
}

QString seconds_text(double seconds)
{
    return QString::number(seconds, 'f', 2) + QStringLiteral(" s");
}

} // namespace

SensorDelay SensorDelay::of_log(const std::vector<double> &times, const std::vector<float> &lambda,
                                const std::vector<float> &command, double setting)
{
    const double interval = median_interval(times);
    if (interval <= 0)
        return {0, QStringLiteral("none: the log has no time column to shift by")};
    if (interval > slowest_interval)
        return {0, QStringLiteral("none: the log holds fewer than 2 readings a second")};
    const SensorDelay fallback{setting, QStringLiteral("the setting TUNE_WIDEBAND_DELAY")};
    const auto judged_end = command.cbegin() + std::ptrdiff_t(std::min(command.size(), judged_records));
    const bool has_command =
        std::any_of(command.cbegin(), judged_end, [](float value) { return std::isfinite(value); });
    if (!has_command)
        return {setting, fallback.how + QStringLiteral(": no short-term trim or EGO correction to measure it by")};

    const size_t most_lag = size_t(std::ceil(longest_delay / interval));
    const Changes changes = changes_of(times, lambda, command, interval);
    const std::vector<double> correlations = change_correlations(times, changes, most_lag, interval);
    // More fuel makes the mixture richer: the changes line up the opposite way.
    const size_t best = size_t(std::min_element(correlations.cbegin(), correlations.cend()) - correlations.cbegin());
    double far = 0; // the strongest line-up of the lags two or more away from the best
    for (size_t lag = 0; lag <= most_lag; ++lag) {
        if (lag + 1 < best || lag > best + 1)
            far = std::max(far, std::fabs(correlations[lag]));
    }
    const double strength = -correlations[best];
    if (strength < clear_correlation || strength < clear_margin * far)
        return {setting, fallback.how + QStringLiteral(": the log shows no clear delay (best line-up ")
                             + QString::number(strength, 'f', 2) + QStringLiteral(" at ")
                             + seconds_text(double(best) * interval) + QLatin1Char(')')};
    // Between readings: the peak of the parabola through the best lag and its neighbours.
    double offset = 0;
    if (best > 0 && best < most_lag) {
        const double left = correlations[best - 1], middle = correlations[best], right = correlations[best + 1];
        const double curvature = left - 2 * middle + right;
        if (curvature > 0)
            offset = std::clamp(0.5 * (left - right) / curvature, -0.5, 0.5);
    }
    const double seconds = std::max(0.0, (double(best) + offset) * interval);
    return {seconds, QStringLiteral("measured from the log (changes of the fuel command and of lambda line up at ")
                         + QString::number(strength, 'f', 2) + QLatin1Char(')')};
}
