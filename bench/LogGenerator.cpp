#include "LogGenerator.h"

#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

namespace {

constexpr qint64 flush_bytes = 1 << 20;

// One moment of the simulated drive; each record moves it a little.
struct EngineState {
    double seconds = 0;
    double rpm = 750;
    double map = 35;
    double tps = 0;
    double coolant = 20;
    int blm_a = 128;
    int blm_b = 128;
    int int_a = 128;
    int int_b = 128;
    quint32 knock = 0;
};

class DriveSimulator final {
public:
    DriveSimulator(quint32 seed, TrimFormat trim_format)
        : random(seed), trim_format(trim_format)
    {
    }

    void step()
    {
        state.seconds += 0.1;
        if (random.bounded(200) == 0) {
            target_tps = random.bounded(5) == 0 ? random.bounded(60, 100) : random.bounded(0, 35);
            gear = 0.6 + random.generateDouble() * 0.8; // another gear or slope: the same throttle, other speeds
        }
        state.tps += (target_tps - state.tps) * 0.2;
        state.rpm = std::clamp(state.rpm + (700 + state.tps * 60 * gear - state.rpm) * 0.1 + noise(40), 600.0,
                               6800.0);
        state.map = std::clamp(22 + state.tps * 0.8 + noise(2), 15.0, 101.0);
        state.coolant = std::min(state.coolant + 0.02, 92.0);
        // The block learn creeps toward what the fuel table lacks where the engine runs; the integrator holds
        // the rest at once, with the noise of the oxygen sensor on top.
        const int needed_a = 128 + fuel_table_error();
        const int needed_b = needed_a + 2; // the right bank runs a little leaner
        state.blm_a = std::clamp(state.blm_a + learn_step(needed_a - state.blm_a), 110, 150);
        state.blm_b = std::clamp(state.blm_b + learn_step(needed_b - state.blm_b), 110, 150);
        state.int_a = std::clamp(needed_a - state.blm_a + 128 + int(noise(8)), 90, 170);
        state.int_b = std::clamp(needed_b - state.blm_b + 128 + int(noise(8)), 90, 170);
        if (state.tps > 60 && random.bounded(40) == 0)
            state.knock += 1 + random.bounded(20);
        if (random.bounded(20000) == 0)
            state.knock = 0; // the computer was reset
    }

    QByteArray record() const
    {
        QByteArray line;
        line += QByteArray::number(state.seconds, 'f', 2) + ',';
        line += QByteArray::number(qRound(state.rpm)) + ',';
        line += QByteArray::number(state.map, 'f', 1) + ',';
        line += QByteArray::number(state.tps, 'f', 1) + ',';
        line += QByteArray::number(state.coolant, 'f', 1) + ',';
        line += QByteArray(state.coolant > 60 && state.tps < 60 ? "Closed" : "Open") + ',';
        line += QByteArray(state.tps >= 60 ? "ON" : "OFF") + ',';
        line += trim_text(state.blm_a) + ',';
        line += trim_text(state.blm_b) + ',';
        line += trim_text(state.int_a) + ',';
        line += trim_text(state.int_b) + ',';
        line += QByteArray::number(state.knock) + '\n';
        return line;
    }

private:
    // The simulation counts trims as the engine computer does, 128 meaning no correction; percent loggers
    // write the same count scaled, as a scan tool shows it.
    QByteArray trim_text(int count) const
    {
        switch (trim_format) {
        case TrimFormat::SignedPercent: return QByteArray::number((count - 128) * 100.0 / 128, 'f', 2);
        case TrimFormat::FullPercent: return QByteArray::number(count * 100.0 / 128, 'f', 2);
        case TrimFormat::Multiplier: return QByteArray::number(count / 128.0, 'f', 4);
        case TrimFormat::Raw: break;
        }
        return QByteArray::number(count);
    }

    double noise(double spread) { return (random.generateDouble() - 0.5) * 2 * spread; }

    // Counts of 1/128 that the fuel table is off by here: lean in the middle of the cruise range, rich at light
    // load just above idle.
    int fuel_table_error() const
    {
        const auto bump = [this](double rpm, double rpm_width, double map, double map_width) {
            const double r = (state.rpm - rpm) / rpm_width;
            const double m = (state.map - map) / map_width;
            return std::exp(-r * r - m * m);
        };
        return qRound(9 * bump(2400, 700, 45, 10) - 10 * bump(1100, 400, 28, 6));
    }

    // The block learn moves one count at a time, now and then, toward what is needed.
    int learn_step(int missing)
    {
        if (missing == 0 || random.bounded(8) != 0)
            return 0;
        return missing > 0 ? 1 : -1;
    }

    QRandomGenerator random;
    TrimFormat trim_format;
    EngineState state;
    double target_tps = 0;
    double gear = 1;
};

} // namespace

qint64 write_generated_log(const QString &path, const GeneratedLogOptions &options)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return -1;
    QByteArray text;
    if (options.title_line)
        text += "Generated drive log seed " + QByteArray::number(options.seed) + '\n';
    text += "Timestamp,RPM,MAP,TPS,Coolant Temp,CLOSED LOOP,WOT,LBLM,RBLM,LINT,RINT,KNOCK\n";
    // Records start on the third line: below a title line that is the line after the header, otherwise the
    // line after the header is never a record and one more is written.
    const qint64 lines = options.title_line ? options.records : options.records + 1;
    DriveSimulator drive(options.seed, options.trim_format);
    for (qint64 i = 0; i < lines; ++i) {
        drive.step();
        text += drive.record();
        if (text.size() >= flush_bytes) {
            if (file.write(text) != text.size())
                return -1;
            text.clear();
        }
    }
    if (file.write(text) != text.size())
        return -1;
    file.close();
    return file.size();
}

qint64 write_generated_log(const QString &path, qint64 records, quint32 seed)
{
    GeneratedLogOptions options;
    options.records = records;
    options.seed = seed;
    return write_generated_log(path, options);
}
