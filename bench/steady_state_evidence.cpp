// Evidence for the steady-state rule's three defaults: for real logs and generated ones, and for candidate
// limits, the share of the records the automatic filters let through that the rule then rejects, and how much
// it narrows the spread of trims within cells, against the automatic filters alone.
//
//     steady_state_evidence [DATALOG_FOLDER]

#include "core/mapping/ColumnMapping.h"
#include "LogGenerator.h"

#include "core/analysis/reading/AnalysisColumns.h"
#include "core/analysis/reading/AnalysisOptions.h"
#include "core/analysis/reading/LogScanner.h"
#include "core/analysis/reading/RecordStage.h"
#include "core/analysis/reading/RunControl.h"
#include "core/filtering/AutomaticFilters.h"
#include "core/filtering/SteadyStateRule.h"
#include "core/filtering/SteadyStateSetup.h"
#include "core/mapping/LogFile.h"
#include "core/tuning/TuneSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QRandomGenerator>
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
    std::unique_ptr<LogFile> log;
    ParameterDictionary dictionary;
    ProcessingSetup setup; // the automatic filters, the rule enabled with its columns
};

struct Candidate {
    double throttle_spread;
    double map_spread;
    double window;
    double hold_off;
};

// The first of these column names the header has, for what the dictionary does not find: real logs write the
// unit into the name, which the exact aliases do not cover.
int column_by_name(const QStringList &header, std::initializer_list<const char *> names)
{
    for (const char *name : names) {
        const int column = header.indexOf(QString::fromLatin1(name));
        if (column >= 0)
            return column;
    }
    return -1;
}

std::unique_ptr<EvidenceLog> open_log(const QString &name, const QString &path)
{
    auto evidence = std::make_unique<EvidenceLog>();
    evidence->name = name;
    evidence->log = std::make_unique<LogFile>(path, nullptr);
    if (!evidence->log->is_valid())
        return nullptr;
    evidence->dictionary.set_header(evidence->log->header());
    ProcessingSetup &setup = evidence->setup;
    const ColumnMapping detected = ColumnMapping::of_dictionary(evidence->dictionary);
    setup.columns = detected.analysis_columns();
    if (!setup.columns.is_mapped(ParameterId::Rpm))
        setup.columns.rpm = column_by_name(evidence->log->header(), {"RPM(RPM)"});
    const OptionDecision decision = decide_options(setup.columns, false);
    if (!decision.ok || !decision.options.blm_analysis)
        return nullptr;
    setup.options = decision.options;
    setup.tune = default_tune_values();
    setup.filters = automatic_filters(detected);
    setup.steady_state = steady_state_setup(find_time_column(evidence->log->header()), detected);
    if (setup.steady_state.throttle_column < 0)
        setup.steady_state.throttle_column =
            column_by_name(evidence->log->header(), {"TPS(%)", "Throttle Position(%)"});
    return evidence;
}

RunResults run(const EvidenceLog &evidence, const ProcessingSetup &setup)
{
    RunControl control;
    RecordStage stage(setup);
    LogScanner(setup, evidence.dictionary, LogScanner::Options{2, 1 << 20}).scan(*evidence.log, stage, control);
    return stage.take_results();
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
    QTemporaryDir dir;

    std::vector<std::unique_ptr<EvidenceLog>> logs;
    const auto add = [&logs, &out](const QString &name, const QString &path) {
        auto evidence = open_log(name, path);
        if (evidence)
            logs.push_back(std::move(evidence));
        else
            out << "skipped " << name << ": cannot be read or analysed without more column recognition\n";
    };
    for (const QString &file : datalogs.entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name))
        add(file.section(QLatin1Char('_'), 0, 0), datalogs.filePath(file));
    for (const quint32 seed : {1u, 2u}) {
        const QString dense = dir.filePath(QStringLiteral("generated%1.csv").arg(seed));
        write_generated_log(dense, 20000, seed);
        add(QStringLiteral("generated %1, 10/s").arg(seed), dense);
        add(QStringLiteral("generated %1, 1/s").arg(seed),
            once_a_second(dense, dir.filePath(QStringLiteral("sparse%1.csv").arg(seed))));
    }

    const QVector<Candidate> candidates{
        {5, 0, 0.5, 1}, {0, 15, 0.5, 1}, {3, 10, 0.5, 1}, {5, 15, 0.5, 1}, {8, 20, 0.5, 1},
        {5, 15, 0.25, 1}, {5, 15, 1, 1}, {5, 15, 0.5, 0.5}, {5, 15, 0.5, 2},
    };

    out << "Records: those the automatic filters let through; rejected: the share of them the rule then holds "
           "back.\nSpread: mean standard deviation of trims (percent) within cells of " << cell_rpm << " rpm by "
        << cell_kpa << " kPa with at least " << enough_records << " records, automatic filters alone -> with the "
           "rule.\n\n";
    out << "Generated drives with sensor noise, defaults: cruise kept, 10-point throttle steps caught, rejected\n";
    for (const double rate : {1.0, 4.0, 13.0, 25.0, 40.0}) {
        const RateEvidence evidence = noisy_drive(rate, default_tune_values());
        out << "  " << rate << " a second: " << QString::number(evidence.cruise_kept, 'f', 1) << " % kept, "
            << QString::number(evidence.steps_caught, 'f', 0) << " % caught, "
            << QString::number(evidence.rejected, 'f', 1) << " % rejected\n";
    }
    out << "\n";
    for (const auto &evidence : logs) {
        ProcessingSetup baseline = evidence->setup;
        baseline.steady_state.enabled = false;
        const RunResults plain = run(*evidence, baseline);
        const SteadyStateSetup &columns = evidence->setup.steady_state;
        out << evidence->name << ": " << plain.records_accepted << " records; time "
            << (columns.time.exists() ? QStringLiteral("column") : QStringLiteral("by records")) << ", throttle "
            << (columns.throttle_column >= 0 ? QStringLiteral("yes") : QStringLiteral("no")) << "\n";
        for (const Candidate &candidate : candidates) {
            ProcessingSetup setup = evidence->setup;
            setup.tune.steady_throttle_spread = candidate.throttle_spread;
            setup.tune.steady_map_spread = candidate.map_spread;
            setup.tune.steady_window = candidate.window;
            setup.tune.steady_hold_off = candidate.hold_off;
            const RunResults ruled = run(*evidence, setup);
            const QPair<double, double> spread = spreads(plain.trim_vectors, ruled.trim_vectors);
            out << "  TPS " << limit_text(candidate.throttle_spread) << " points, MAP "
                << limit_text(candidate.map_spread) << " kPa, window " << candidate.window << " s, hold-off "
                << candidate.hold_off << ": rejected "
                << QString::number(100.0 * ruled.records_unsteady / qMax<quint64>(1, plain.records_accepted), 'f', 1)
                << " %, spread " << QString::number(spread.first, 'f', 2) << " -> "
                << QString::number(spread.second, 'f', 2) << "\n";
        }
        out.flush();
    }
    return 0;
}
