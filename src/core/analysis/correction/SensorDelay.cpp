#include "core/analysis/correction/SensorDelay.h"

#include <algorithm>
#include <cmath>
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

// The correlation of the command's change at each record with lambda's change `lag` records later, over the
// records whose neighbours all lie about one interval apart.
double change_correlation(const std::vector<double> &times, const Changes &changes, size_t lag, double interval)
{
    double sum_xy = 0, sum_xx = 0, sum_yy = 0, sum_x = 0, sum_y = 0;
    double count = 0;
    const size_t end = changes.command.size();
    for (size_t i = 1; i + lag < end; ++i) {
        const size_t j = i + lag;
        const double x = changes.command[i];
        const double y = changes.lambda[j];
        if (!std::isfinite(x) || !std::isfinite(y)
            || std::fabs(times[j] - times[i] - double(lag) * interval) > 0.5 * interval * double(lag + 1))
            continue;
        sum_x += x;
        sum_y += y;
        sum_xy += x * y;
        sum_xx += x * x;
        sum_yy += y * y;
        ++count;
    }
    if (count < 20)
        return 0;
    const double cov = sum_xy - sum_x * sum_y / count;
    const double var_x = sum_xx - sum_x * sum_x / count;
    const double var_y = sum_yy - sum_y * sum_y / count;
    if (var_x <= 0 || var_y <= 0)
        return 0;
    return cov / std::sqrt(var_x * var_y);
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
    std::vector<double> correlations(most_lag + 1);
    for (size_t lag = 0; lag <= most_lag; ++lag)
        correlations[lag] = change_correlation(times, changes, lag, interval);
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
