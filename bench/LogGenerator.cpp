#include "LogGenerator.h"

#include <QFile>
#include <QRandomGenerator>

#include <algorithm>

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
    explicit DriveSimulator(quint32 seed)
        : random(seed)
    {
    }

    void step()
    {
        state.seconds += 0.1;
        if (random.bounded(200) == 0)
            target_tps = random.bounded(5) == 0 ? random.bounded(60, 100) : random.bounded(0, 35);
        state.tps += (target_tps - state.tps) * 0.2;
        state.rpm = std::clamp(state.rpm + (700 + state.tps * 60 - state.rpm) * 0.1 + noise(40), 600.0, 6800.0);
        state.map = std::clamp(22 + state.tps * 0.8 + noise(2), 15.0, 101.0);
        state.coolant = std::min(state.coolant + 0.02, 92.0);
        state.blm_a = std::clamp(state.blm_a + drift(), 110, 150);
        state.blm_b = std::clamp(state.blm_b + drift(), 110, 150);
        state.int_a = std::clamp(128 + int(noise(12)), 90, 170);
        state.int_b = std::clamp(128 + int(noise(12)), 90, 170);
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
        line += QByteArray::number(state.blm_a) + ',';
        line += QByteArray::number(state.blm_b) + ',';
        line += QByteArray::number(state.int_a) + ',';
        line += QByteArray::number(state.int_b) + ',';
        line += QByteArray::number(state.knock) + '\n';
        return line;
    }

private:
    double noise(double spread) { return (random.generateDouble() - 0.5) * 2 * spread; }
    int drift() { return random.bounded(10) == 0 ? int(random.bounded(3)) - 1 : 0; }

    QRandomGenerator random;
    EngineState state;
    double target_tps = 0;
};

} // namespace

qint64 write_generated_log(const QString &path, qint64 records, quint32 seed)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return -1;
    QByteArray text = "Timestamp,RPM,MAP,TPS,Coolant Temp,CLOSED LOOP,WOT,LBLM,RBLM,LINT,RINT,KNOCK\n";
    DriveSimulator drive(seed);
    for (qint64 i = 0; i <= records; ++i) { // one more: the line after the header is never a record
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
