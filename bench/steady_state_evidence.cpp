// Evidence for the steady-state rule's defaults, as two tables for the README. For real logs and generated
// ones, each read as korvane-cli's session reads it, and for candidate limits: the share of the records the
// automatic filters let through that the rule then rejects, and how much it narrows the spread of trims within
// cells, against the automatic filters alone. Then, with the defaults, per log and for noisy generated drives
// at several rates: the share of steady cruise kept, of 10-point throttle steps caught and of records rejected.
//
//     steady_state_evidence [DATALOG_FOLDER]

#include "LogGenerator.h"

#include "core/analysis/reading/AnalysisOptions.h"
#include "core/analysis/reading/AnalysisRun.h"
#include "core/analysis/reading/RunControl.h"
#include "core/filtering/SteadyStateRule.h"
#include "core/mapping/CsvRecord.h"
#include "core/mapping/LogFile.h"
#include "core/mapping/RecordNumbers.h"
#include "core/session/AnalysisSession.h"
#include "core/tuning/TuneSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>

#include <cmath>
#include <memory>

namespace {

// The cells the spread is measured in: 400 rpm by 10 kPa, and only cells with this many records count.
constexpr double cell_rpm = 400;
constexpr double cell_kpa = 10;
constexpr int enough_records = 20;

struct EvidenceLog {
    QString name;
    QString path;
    RunInputs inputs; // as korvane-cli's session sets a run up: its recognition, automatic filters and rule
};

struct Candidate {
    double throttle_spread;
    double map_spread;
    double window;
    double hold_off;
};

// The log as a session reads it, with its own empty settings store; none where the session cannot run a trim
// analysis on it.
std::unique_ptr<EvidenceLog> open_log(const QString &name, const QString &path, const QDir &dir)
{
    QSettings store(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    store.clear();
    AnalysisSession session(store);
    if (session.add_log(path))
        return nullptr;
    auto evidence = std::make_unique<EvidenceLog>();
    evidence->name = name;
    evidence->path = path;
    evidence->inputs = session.run_inputs(1);
    const OptionDecision decision = decide_options(evidence->inputs.setup.columns, false);
    if (!decision.ok || !decision.options.blm_analysis)
        return nullptr;
    return evidence;
}

RunResults run(const EvidenceLog &evidence, const ProcessingSetup &setup)
{
    RunInputs inputs = evidence.inputs;
    inputs.setup = setup;
    inputs.knock_points_wanted = false;
    RunControl control;
    return run_analysis(inputs, control, [](const QString &) {}).results;
}

// The rule's verdict on every record of a real log, read as the run reads it, with what the evidence needs.
struct JudgedRecord {
    SteadyStateReading reading;
    bool steady = true;
};

QVector<JudgedRecord> judge_records(const EvidenceLog &evidence)
{
    const ProcessingSetup &setup = evidence.inputs.setup;
    SteadyStateRule rule(setup.steady_state, setup.tune);
    rule.start_log();
    LogFile &log = *evidence.inputs.logs.first().log;
    RecordNumbers numbers(log.layout().decimal_point);
    CsvRecord record;
    QVector<JudgedRecord> judged;
    log.rewind();
    while (log.read_record(record)) {
        numbers.start(record);
        JudgedRecord one;
        one.reading = rule.read(numbers);
        one.steady = rule.judge(one.reading);
        if (rule.counts_records()) {
            one.reading.time = judged.size();
            one.reading.has_time = true;
        }
        judged.append(one);
    }
    log.rewind();
    return judged;
}

// What a tuner calls steady on a real log: throttle and MAP held within the sensors' noise (3 points, 6 kPa)
// over the 2 s before the record and at least its two readings before (2 records without a time column). A
// 10-point throttle step: the throttle moving 10 points or more within 1 s (at least the reading before); it is
// caught when the record where it first shows, or one within 1 s after, is rejected.
constexpr double steady_time = 2;
constexpr double noise_throttle = 3;
constexpr double noise_map = 6;
constexpr double step_time = 1;
constexpr double step_points = 10;

struct LogEvidence {
    int cruise = 0;
    int cruise_kept = 0;
    int steps = 0;
    int steps_caught = 0;
};

// The spread of the readings from `first` to `last` that have the quantity.
double spread_of(const QVector<JudgedRecord> &records, int first, int last, bool SteadyStateReading::*has,
                 double SteadyStateReading::*value)
{
    double lowest = 0, highest = 0;
    bool seen = false;
    for (int i = first; i <= last; ++i) {
        const SteadyStateReading &reading = records.at(i).reading;
        if (!(reading.*has))
            continue;
        lowest = seen ? qMin(lowest, reading.*value) : reading.*value;
        highest = seen ? qMax(highest, reading.*value) : reading.*value;
        seen = true;
    }
    return highest - lowest;
}

// The first record of the span that ends at record `last` and reaches back to a reading at least `span` before
// it and at least `readings` records; -1 where the log does not reach back that far.
int span_start(const QVector<JudgedRecord> &records, int last, double span, int readings)
{
    for (int first = last - readings; first >= 0; --first) {
        const SteadyStateReading &reading = records.at(first).reading;
        if (reading.has_time && records.at(last).reading.time - reading.time >= span)
            return first;
    }
    return -1;
}

LogEvidence log_evidence(const EvidenceLog &evidence)
{
    const QVector<JudgedRecord> records = judge_records(evidence);
    LogEvidence result;
    int step_start = -1;
    bool caught = false;
    for (int i = 0; i < records.size(); ++i) {
        if (!records.at(i).reading.has_time)
            continue;
        const int steady_from = span_start(records, i, steady_time, 2);
        if (steady_from >= 0
            && spread_of(records, steady_from, i, &SteadyStateReading::has_throttle, &SteadyStateReading::throttle)
                   <= noise_throttle
            && spread_of(records, steady_from, i, &SteadyStateReading::has_map, &SteadyStateReading::map) <= noise_map) {
            ++result.cruise;
            result.cruise_kept += records.at(i).steady ? 1 : 0;
        }
        const int step_from = span_start(records, i, step_time, 1);
        const bool stepping = records.at(i).reading.has_throttle && step_from >= 0
            && spread_of(records, step_from, i, &SteadyStateReading::has_throttle, &SteadyStateReading::throttle)
                >= step_points;
        if (stepping && step_start < 0) {
            ++result.steps;
            step_start = i;
            caught = false;
        }
        if (step_start >= 0 && records.at(i).reading.time - records.at(step_start).reading.time <= step_time) {
            if (!records.at(i).steady && !caught) {
                caught = true;
                ++result.steps_caught;
            }
        } else if (!stepping) {
            step_start = -1;
        }
    }
    return result;
}

QString share(int part, int whole)
{
    return whole > 0 ? QString::number(100.0 * part / whole, 'f', 1) + QStringLiteral(" %") : QStringLiteral("none");
}

// How the log's records are timed, for the reader of the table.
QString timing_of(const EvidenceLog &evidence)
{
    const TimeColumn &time = evidence.inputs.setup.steady_state.time;
    if (!time.exists())
        return QStringLiteral("no time column");
    QString unit = time.inferred_unit();
    if (unit.isEmpty())
        unit = time.seconds_per_unit < 1 ? QStringLiteral("ms") : QStringLiteral("s");
    return QLatin1Char('"') + evidence.inputs.dictionary.header().value(time.column).trimmed()
        + QStringLiteral("\", ") + unit + (time.inferred ? QStringLiteral(" from the values") : QString());
}

// Trims of each cell: count, sum and sum of squares.
struct CellSums {
    double count = 0;
    double sum = 0;
    double squares = 0;

    double deviation() const { return std::sqrt(std::max(0.0, squares / count - (sum / count) * (sum / count))); }
};

QMap<QPair<int, int>, CellSums> cell_sums(const QVector<TrimVector> &vectors)
{
    QMap<QPair<int, int>, CellSums> cells;
    for (const TrimVector &vector : vectors) {
        CellSums &cell = cells[{int(std::floor(vector.rpm / cell_rpm)), int(std::floor(vector.map / cell_kpa))}];
        cell.count += 1;
        cell.sum += vector.trim;
        cell.squares += double(vector.trim) * vector.trim;
    }
    return cells;
}

// The mean standard deviation of trims within the cells that keep enough records with the rule, with the
// rule and without it, over those same cells.
QPair<double, double> spreads(const QVector<TrimVector> &without, const QVector<TrimVector> &with)
{
    const auto before = cell_sums(without);
    const auto after = cell_sums(with);
    double before_total = 0;
    double after_total = 0;
    int cells = 0;
    for (auto cell = after.cbegin(); cell != after.cend(); ++cell) {
        if (cell.value().count < enough_records)
            continue;
        before_total += before.value(cell.key()).deviation();
        after_total += cell.value().deviation();
        ++cells;
    }
    if (cells == 0)
        return {0, 0};
    return {before_total / cells, after_total / cells};
}

QString limit_text(double value)
{
    return value > 0 ? QString::number(value) : QStringLiteral("off");
}

// A generated drive with only every tenth record kept, as a logger that samples once a second writes it.
QString once_a_second(const QString &dense_path, const QString &path)
{
    QFile dense(dense_path);
    QFile sparse(path);
    if (!dense.open(QIODevice::ReadOnly) || !sparse.open(QIODevice::WriteOnly))
        return QString();
    sparse.write(dense.readLine()); // the header
    for (qint64 line = 0; !dense.atEnd(); ++line) {
        const QByteArray text = dense.readLine();
        if (line % 10 == 0)
            sparse.write(text);
    }
    return path;
}


// A drive of steady cruise with sensor noise (throttle jitter of two 8-bit counts, MAP within 3 kPa) and a
// 10-point throttle step every 20 s, read `rate` times a second. Counts the share of cruise records kept
// (those 2 s or more after a step), the share of steps caught (a record within 1 s of the step rejected) and
// the share of all records rejected.
struct RateEvidence {
    double cruise_kept = 0;
    double steps_caught = 0;
    double rejected = 0;
};

RateEvidence noisy_drive(double rate, const TuneValues &tune)
{
    SteadyStateSetup setup;
    setup.enabled = true;
    setup.time = TimeColumn{0, 1};
    setup.throttle_column = 1;
    setup.map_column = 2;
    SteadyStateRule rule(setup, tune);
    rule.start_log();
    QRandomGenerator random(quint32(rate * 1000));
    const double step_every = 20;
    const double duration = 600;
    double cruise = 0, cruise_kept = 0, records = 0, rejected = 0;
    int steps = 0, caught = 0;
    int last_step = -1;
    bool step_caught = false;
    for (double t = 0; t < duration; t += 1 / rate) {
        const int step = int(t / step_every);
        const double level = (step % 2 == 0) ? 20 : 30;
        SteadyStateReading reading;
        reading.has_time = reading.has_throttle = reading.has_map = true;
        reading.time = t;
        reading.throttle = level + 0.784 * (random.bounded(5) - 2);
        reading.map = 50 + (level - 20) * 0.8 + random.bounded(7.0) - 3;
        const bool steady = rule.judge(reading);
        records += 1;
        rejected += steady ? 0 : 1;
        if (step != last_step) {
            if (last_step >= 0 && step_caught)
                ++caught;
            if (step > 0)
                ++steps;
            last_step = step;
            step_caught = false;
        }
        const double since_step = t - step * step_every;
        if (step > 0 && since_step <= 1 && !steady)
            step_caught = true;
        if (step == 0 || since_step >= 2) {
            cruise += 1;
            cruise_kept += steady ? 1 : 0;
        }
    }
    if (step_caught)
        ++caught;
    return {100 * cruise_kept / cruise, 100.0 * caught / qMax(1, steps), 100 * rejected / records};
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QDir datalogs(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(KORVANE_DATALOGS_DIR));
    QTemporaryDir temporary;
    const QDir dir(temporary.path());

    std::vector<std::unique_ptr<EvidenceLog>> logs;
    const auto add = [&logs, &out, &dir](const QString &name, const QString &path) {
        auto evidence = open_log(name, path, dir);
        if (evidence)
            logs.push_back(std::move(evidence));
        else
            out << "skipped " << name << ": korvane-cli makes no trim table of it\n";
    };
    for (const QString &file : datalogs.entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name))
        add(file.section(QLatin1Char('_'), 0, 0), datalogs.filePath(file));
    const QString dense = dir.filePath(QStringLiteral("generated.csv"));
    write_generated_log(dense, 20000, 1);
    add(QStringLiteral("generated, 10 a second"), dense);
    add(QStringLiteral("generated, 1 a second"), once_a_second(dense, dir.filePath(QStringLiteral("sparse.csv"))));

    const QVector<Candidate> candidates{
        {5, 0, 0.5, 1}, {0, 15, 0.5, 1}, {3, 10, 0.5, 1}, {5, 15, 0.5, 1}, {8, 20, 0.5, 1},
        {5, 15, 0.25, 1}, {5, 15, 1, 1}, {5, 15, 0.5, 0.5}, {5, 15, 0.5, 2},
    };

    out << "Candidate limits. Records: those the automatic filters let through; rejected: the share of them the "
           "rule then holds back. Spread: mean standard deviation of trims (percent) within cells of "
        << cell_rpm << " rpm by " << cell_kpa << " kPa with at least " << enough_records
        << " records, automatic filters alone -> with the rule.\n\n";
    QVector<RunResults> plain_runs;
    out << "| Throttle points, MAP kPa, window s, hold-off s |";
    for (const auto &evidence : logs) {
        ProcessingSetup baseline = evidence->inputs.setup;
        baseline.steady_state.enabled = false;
        plain_runs.append(run(*evidence, baseline));
        out << ' ' << evidence->name << " (" << plain_runs.last().records_accepted << " records) |";
    }
    out << "\n|---|";
    for (std::size_t i = 0; i < logs.size(); ++i)
        out << "---|";
    out << '\n';
    for (const Candidate &candidate : candidates) {
        out << "| " << limit_text(candidate.throttle_spread) << ", " << limit_text(candidate.map_spread) << ", "
            << candidate.window << ", " << candidate.hold_off << " |";
        for (std::size_t i = 0; i < logs.size(); ++i) {
            ProcessingSetup setup = logs[i]->inputs.setup;
            setup.tune.steady_throttle_spread = candidate.throttle_spread;
            setup.tune.steady_map_spread = candidate.map_spread;
            setup.tune.steady_window = candidate.window;
            setup.tune.steady_hold_off = candidate.hold_off;
            const RunResults ruled = run(*logs[i], setup);
            const RunResults &plain = plain_runs.at(int(i));
            const QPair<double, double> spread = spreads(plain.trim_vectors, ruled.trim_vectors);
            out << ' ' << share(int(ruled.records_unsteady), int(plain.records_accepted)) << ", "
                << QString::number(spread.first, 'f', 2) << " -> " << QString::number(spread.second, 'f', 2) << " |";
        }
        out << '\n';
        out.flush();
    }

    out << "\nDefaults. Steady cruise: throttle within " << noise_throttle << " points and MAP within " << noise_map
        << " kPa over the " << steady_time << " s before the record; a step: the throttle moving " << step_points
        << " points within " << step_time << " s. Rejected: of the records the automatic filters pass (real and "
           "generated logs), of all records (noisy drives).\n\n";
    out << "| Log | Time | Steady cruise kept | 10-point throttle steps caught | Rejected overall |\n"
           "|---|---|---|---|---|\n";
    for (std::size_t i = 0; i < logs.size(); ++i) {
        const LogEvidence evidence = log_evidence(*logs[i]);
        const RunResults ruled = run(*logs[i], logs[i]->inputs.setup);
        out << "| " << logs[i]->name << " | " << timing_of(*logs[i]) << " | " << share(evidence.cruise_kept, evidence.cruise)
            << " of " << evidence.cruise << " | " << evidence.steps_caught << " of " << evidence.steps << " | "
            << share(int(ruled.records_unsteady), int(plain_runs.at(int(i)).records_accepted)) << " |\n";
    }
    for (const double rate : {1.0, 4.0, 13.0, 25.0, 40.0}) {
        const RateEvidence evidence = noisy_drive(rate, default_tune_values());
        out << "| noisy drive, " << rate << " a second | generated | "
            << QString::number(evidence.cruise_kept, 'f', 1) << " % | "
            << QString::number(evidence.steps_caught, 'f', 0) << " % | "
            << QString::number(evidence.rejected, 'f', 1) << " % |\n";
    }
    return 0;
}
