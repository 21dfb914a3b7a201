#include "support/EngineLogGenerator.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <deque>
#include <random>
#include <vector>

namespace {

const QVector<qint32> rpm_breakpoints{1000, 1500, 2000, 2500, 3000, 3500};
const QVector<qint32> map_breakpoints{30, 40, 50, 60, 70, 80, 90, 100};
// Open loop above it: the dwell of the 90 kPa cell and up (85 kPa) is, that of the 80 kPa cell (75 kPa) is not.
constexpr double open_loop_map = 82;
constexpr double enrichment_lambda = 0.85;
constexpr double step = 0.002;            // seconds of the simulation
constexpr double ramp_seconds = 0.4;
constexpr double warm_up_seconds = 4;
constexpr double fuel_cut_seconds = 2;
constexpr int visits_between_fuel_cuts = 7;
constexpr double short_trim_gain = 2.5;    // per second, of the lambda error
constexpr double long_trim_learning = 0.3; // per second, of the short-term trim
constexpr double computer_sensor_delay = 0.2;

// Throttle at the operating point.
double throttle_of(double rpm, double map)
{
    return 0.8 * (map - 20) + rpm / 50;
}

struct Operating {
    double rpm = 1000;
    double map = 30;
    double throttle = 0;
};

} // namespace

TableLayout EngineLogGenerator::layout()
{
    TableLayout layout;
    layout.rpm_axis = rpm_breakpoints;
    layout.map_axis = map_breakpoints;
    layout.name = QStringLiteral("Simulated engine");
    return layout;
}

double EngineLogGenerator::planted_error(int rpm_index, int map_index)
{
    return 1 + 0.08 * std::sin(1.3 * rpm_index + 0.7 * map_index + 0.4);
}

bool EngineLogGenerator::open_loop(int map_index)
{
    return map_breakpoints.at(map_index) - 5 > open_loop_map;
}

QByteArray EngineLogGenerator::csv() const
{
    std::mt19937 random(shape.seed);
    std::normal_distribution<double> noise(0, 1);

    // The visits: every cell `visits_per_cell` times, shuffled.
    std::vector<std::pair<int, int>> visits;
    for (int visit = 0; visit < shape.visits_per_cell; ++visit) {
        for (int r = 0; r < rpm_breakpoints.size(); ++r) {
            for (int m = 0; m < map_breakpoints.size(); ++m)
                visits.emplace_back(r, m);
        }
    }
    std::shuffle(visits.begin(), visits.end(), random);

    QByteArray text = "Time (s),Engine RPM,MAP (kPa),TPS (%),Coolant Temp,Closed Loop,LTFT,STFT,Lambda,Target Lambda\n";
    std::vector<double> long_trims(size_t(rpm_breakpoints.size() * map_breakpoints.size()), 0);
    double short_trim = 0;
    // The actual mixture of every step still to reach a sensor.
    std::deque<double> exhaust;
    const size_t wideband_steps = size_t(std::lround(shape.sensor_delay / step));
    const size_t computer_steps = size_t(std::lround(computer_sensor_delay / step));
    const double log_interval = 1 / shape.readings_per_second;
    double next_log = 0;
    double time = 0;
    Operating now{750, 25, 0};
    now.throttle = throttle_of(now.rpm, now.map);

    // One step of the engine at the operating point; `spike` scales the actual mixture (a transient), `cut`
    // shuts the injectors off.
    const auto run_step = [&](int r, int m, double spike, bool cut) {
        const bool closed_loop = !cut && now.map <= open_loop_map;
        const double target = now.map <= open_loop_map ? 1.0 : enrichment_lambda;
        double &long_trim = long_trims[size_t(r * map_breakpoints.size() + m)];
        if (!closed_loop)
            short_trim = 0;
        const double trims = closed_loop ? (1 + long_trim / 100) * (1 + short_trim / 100) : 1;
        const double actual = cut ? 8.0 : target * planted_error(r, m) / trims * spike;
        exhaust.push_back(actual);
        const double computer_seen = exhaust.size() > computer_steps ? exhaust[exhaust.size() - 1 - computer_steps]
                                                                     : actual;
        if (closed_loop) {
            // Lean seen: more fuel. The long-term trim takes a part of the short-term one over.
            short_trim += short_trim_gain * 100 * (computer_seen / target - 1) * step;
            short_trim = std::clamp(short_trim, -25.0, 25.0);
            const double learnt = long_trim_learning * short_trim * step;
            long_trim += learnt;
            short_trim -= learnt;
        }
        while (exhaust.size() > std::max(wideband_steps, computer_steps) + 1)
            exhaust.pop_front();
        if (time + 1e-9 >= next_log) {
            next_log += log_interval;
            const double read = exhaust.size() > wideband_steps ? exhaust[exhaust.size() - 1 - wideband_steps] : actual;
            double wideband = time < warm_up_seconds ? 0 : std::min(read + shape.lambda_noise * noise(random), 3.0);
            text += QByteArray::number(time, 'f', 3) + ',' + QByteArray::number(now.rpm, 'f', 0) + ','
                + QByteArray::number(now.map, 'f', 1) + ',' + QByteArray::number(std::max(0.0, now.throttle), 'f', 1)
                + ",90," + (closed_loop ? "1" : "0") + ',' + QByteArray::number(long_trim, 'f', 2) + ','
                + QByteArray::number(short_trim, 'f', 2) + ',' + QByteArray::number(wideband, 'f', 4) + ','
                + QByteArray::number(cut ? 1.0 : target, 'f', 3) + '\n';
        }
        time += step;
    };

    int current_r = 0;
    int current_m = 0;
    for (size_t visit = 0; visit < visits.size(); ++visit) {
        const int r = visits[visit].first;
        const int m = visits[visit].second;
        const Operating from = now;
        // A cell holds the readings above the breakpoint before it up to its own: the engine dwells mid-cell.
        const double to_rpm = rpm_breakpoints.at(r) - 250;
        const double to_map = map_breakpoints.at(m) - 5;
        // A tip-in runs lean for a moment, a throttle lift rich.
        const double spike = to_map > from.map ? 1.08 : 0.95;
        for (double t = 0; t < ramp_seconds; t += step) {
            const double share = t / ramp_seconds;
            now.rpm = from.rpm + (to_rpm - from.rpm) * share;
            now.map = from.map + (to_map - from.map) * share;
            // The driver's foot moves the throttle on every change, even where speed and load trade off.
            now.throttle = throttle_of(now.rpm, now.map) + 15 * std::sin(M_PI * share);
            // The mixture follows the cell the engine is nearest.
            current_r = std::clamp(int(std::ceil((now.rpm - 1000) / 500)), 0, int(rpm_breakpoints.size()) - 1);
            current_m = std::clamp(int(std::ceil((now.map - 30) / 10)), 0, int(map_breakpoints.size()) - 1);
            run_step(current_r, current_m, spike, false);
        }
        for (double t = 0; t < shape.dwell_seconds; t += step) {
            // Small wanderings that stay within the cell.
            now.rpm = to_rpm + 20 * std::sin(t * 1.7 + visit);
            now.map = to_map + 1.0 * std::sin(t * 2.3 + visit);
            now.throttle = throttle_of(now.rpm, now.map);
            run_step(r, m, 1, false);
        }
        if (visit % visits_between_fuel_cuts == visits_between_fuel_cuts - 1) {
            const Operating before = now;
            for (double t = 0; t < fuel_cut_seconds; t += step) {
                now.rpm = std::max(1000.0, before.rpm - 300 * t);
                now.map = 22;
                now.throttle = 0;
                run_step(r, m, 1, true);
            }
        }
    }
    return text;
}

bool EngineLogGenerator::write(const QString &path) const
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(csv()) >= 0;
}
