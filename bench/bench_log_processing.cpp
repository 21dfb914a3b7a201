// Speed and memory of a whole run over one large generated log, as the windows and korvane-cli make it: an
// AnalysisSession loads the log and run_analysis reads it, on one thread and on every core. Records per second,
// CPU time, and the peak memory of each run next to the size of the log.

#include "LogGenerator.h"
#include "ProcessMeasures.h"

#include "core/analysis/reading/AnalysisRun.h"
#include "core/analysis/reading/RunControl.h"
#include "core/session/AnalysisSession.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>


#include <algorithm>

namespace {

constexpr qint64 record_count = 1000000;
constexpr int passes = 5;

struct Measurement {
    double best_wall = 0; // the fastest pass: on a shared machine the slower ones mostly measure other programs
    double cpu = 0;       // of that pass
    double peak_mib = 0;  // the largest resident set of the program during any pass
    quint64 accepted = 0;
    quint64 rejected = 0;
    int trim_vectors = 0;
    int knock_points = 0;
};

Measurement measure(const AnalysisSession &session, int threads)
{
    Measurement measurement;
    for (int pass = 0; pass < passes; ++pass) {
        reset_peak_memory();
        RunControl control;
        QElapsedTimer timer;
        timer.start();
        const double cpu_start = cpu_seconds();
        const RunOutcome outcome = run_analysis(session.run_inputs(threads), control, [](const QString &) {});
        const double wall = timer.nsecsElapsed() / 1e9;
        const double cpu = cpu_seconds() - cpu_start;
        measurement.peak_mib = std::max(measurement.peak_mib, peak_memory_mib());
        if (pass == 0 || wall < measurement.best_wall) {
            measurement.best_wall = wall;
            measurement.cpu = cpu;
        }
        // Only the counts are kept, so that no run's results stay in memory through the next.
        measurement.accepted = outcome.results.records_accepted;
        measurement.rejected = outcome.results.records_rejected;
        measurement.trim_vectors = outcome.results.trim_vectors.size();
        measurement.knock_points = outcome.results.knock_points.size();
    }
    return measurement;
}

QString figures(const Measurement &m, qint64 file_bytes)
{
    return QString::number(record_count / m.best_wall / 1e6, 'f', 2) + QStringLiteral(" M records/s (")
        + QString::number(m.best_wall, 'f', 3) + QStringLiteral(" s, CPU ") + QString::number(m.cpu, 'f', 3)
        + QStringLiteral(" s), peak memory ") + QString::number(m.peak_mib, 'f', 1) + QStringLiteral(" MiB = ")
        + QString::number(m.peak_mib * 1048576 / file_bytes * 100, 'f', 0) + QStringLiteral(" % of the log");
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("generated.csv"));
    const qint64 file_bytes = write_generated_log(path, record_count, 20240601);
    if (file_bytes < 0) {
        out << "bench_log_processing: cannot write the generated log\n";
        return 1;
    }
    // An empty settings store: every tuning value at its default.
    QSettings store(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    AnalysisSession session(store);
    if (const Outcome error = session.add_log(path)) {
        out << "bench_log_processing: " << error->message << '\n';
        return 1;
    }

    const int cores = QThread::idealThreadCount();
    out << "bench_log_processing: " << record_count << " records, "
        << QString::number(file_bytes / 1048576.0, 'f', 1) << " MiB log; best of " << passes << " runs\n";
    out.flush();
    const Measurement one = measure(session, 1);
    out << "  1 thread:   " << figures(one, file_bytes) << '\n';
    out.flush();
    const Measurement all = measure(session, cores);
    out << "  " << cores << " threads:  " << figures(all, file_bytes) << '\n';
    out << "  accepted " << all.accepted << ", rejected " << all.rejected << ", trim vectors " << all.trim_vectors
        << ", knock points " << all.knock_points << '\n';
    return 0;
}
