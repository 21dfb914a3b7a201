// A run over a log far larger than any sample, as the analysis window makes it: run_analysis on a worker
// thread while this thread polls the run's progress every 10 ms. Prints the longest time the progress
// counters stood still, how soon a run cancelled halfway returns, and the whole run's wall time and peak memory
// beside the log's size. The log is generated into a temporary folder and deleted at the end.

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
#include <atomic>
#include <chrono>
#include <thread>

namespace {

constexpr qint64 record_count = 10000000;
constexpr auto poll_interval = std::chrono::milliseconds(10);
constexpr double stall_goal_ms = 250;
constexpr double cancel_goal_ms = 200;

// What this thread saw of one run while it polled.
struct WatchedRun {
    RunOutcome outcome;
    double wall_ms = 0;
    double cpu_seconds = 0;
    double longest_stall_ms = 0;     // between two polls that saw the counters advance
    double stall_share = 0;          // of the log's bytes read when that longest stall began
    double first_advance_ms = 0;     // from the start to the first advance
    double after_last_ms = 0;        // from the last advance to the return
    double cancel_to_return_ms = -1; // when it was cancelled
};

// Runs the analysis on a worker thread and polls it until it returns; with `cancel_at` between 0 and 1 it
// cancels the run once that share of the log's bytes is read.
WatchedRun watch_run(const RunInputs &inputs, double cancel_at)
{
    WatchedRun watched;
    RunControl control;
    QElapsedTimer clock;
    std::atomic<bool> returned{false};
    std::atomic<qint64> returned_ns{0};
    clock.start();
    const double cpu_start = cpu_seconds();
    std::thread worker([&] {
        watched.outcome = run_analysis(inputs, control, [](const QString &) {});
        returned_ns.store(clock.nsecsElapsed());
        returned.store(true);
    });

    qint64 last_bytes = 0;
    quint64 last_records = 0;
    double last_advance_ms = -1;
    qint64 cancelled_ns = -1;
    while (!returned.load()) {
        std::this_thread::sleep_for(poll_interval);
        const double now_ms = clock.nsecsElapsed() / 1e6;
        const qint64 bytes = control.bytes_read();
        const quint64 records = control.records_read();
        if (bytes != last_bytes || records != last_records) {
            if (last_advance_ms < 0) {
                watched.first_advance_ms = now_ms;
            } else if (now_ms - last_advance_ms > watched.longest_stall_ms) {
                watched.longest_stall_ms = now_ms - last_advance_ms;
                watched.stall_share = double(last_bytes) / double(std::max<qint64>(1, control.total_bytes()));
            }
            last_advance_ms = now_ms;
            last_bytes = bytes;
            last_records = records;
        }
        if (cancel_at < 1 && cancelled_ns < 0 && bytes >= cancel_at * control.total_bytes()) {
            cancelled_ns = clock.nsecsElapsed();
            control.cancel();
        }
    }
    worker.join();
    watched.wall_ms = returned_ns.load() / 1e6;
    watched.cpu_seconds = cpu_seconds() - cpu_start;
    // The poll that saw the last advance may come after the return.
    watched.after_last_ms = last_advance_ms < 0 ? watched.wall_ms : std::max(0.0, watched.wall_ms - last_advance_ms);
    if (cancelled_ns >= 0)
        watched.cancel_to_return_ms = (returned_ns.load() - cancelled_ns) / 1e6;
    return watched;
}

QString goal_line(const QString &goal, double measured_ms, double goal_ms)
{
    return QStringLiteral("  goal: ") + goal + QStringLiteral(" at most ") + QString::number(goal_ms)
        + QStringLiteral(" ms: ") + QString::number(measured_ms, 'f', 0) + QStringLiteral(" ms")
        + (measured_ms <= goal_ms ? QStringLiteral(", met\n") : QStringLiteral(", NOT met\n"));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.csv"));
    const qint64 file_bytes = write_generated_log(path, record_count, 20240602);
    if (file_bytes < 0) {
        out << "bench_big_log: cannot write the generated log\n";
        return 1;
    }
    // An empty settings store: every tuning value at its default.
    QSettings store(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    AnalysisSession session(store);
    if (const Outcome error = session.add_log(path)) {
        out << "bench_big_log: " << error->message << '\n';
        return 1;
    }
    const int cores = QThread::idealThreadCount();
    const double file_mib = file_bytes / 1048576.0;
    out << "bench_big_log: " << record_count << " records, " << QString::number(file_mib, 'f', 1) << " MiB log, "
        << cores << " threads, progress polled every " << poll_interval.count() << " ms\n";
    out.flush();

    reset_peak_memory();
    const WatchedRun whole = watch_run(session.run_inputs(cores), 1);
    const double peak_mib = peak_memory_mib();
    if (whole.outcome.end != RunOutcome::End::Done) {
        out << "  the run did not finish\n";
        return 1;
    }
    out << "  whole run: " << QString::number(whole.wall_ms / 1000, 'f', 2) << " s, "
        << QString::number(record_count / (whole.wall_ms / 1000) / 1e6, 'f', 2) << " M records/s, CPU "
        << QString::number(whole.cpu_seconds, 'f', 2) << " s, peak memory " << QString::number(peak_mib, 'f', 1)
        << " MiB = " << QString::number(peak_mib / file_mib * 100, 'f', 0) << " % of the log; "
        << whole.outcome.results.trim_vectors.size() << " trim vectors\n";
    out << "  progress: first advance after " << QString::number(whole.first_advance_ms, 'f', 0)
        << " ms, none in the last " << QString::number(whole.after_last_ms, 'f', 0) << " ms before the return\n";
    out << goal_line(QStringLiteral("longest gap between two advances of the progress"), whole.longest_stall_ms,
                     stall_goal_ms)
        << "    (it began with " << QString::number(whole.stall_share * 100, 'f', 0) << " % of the bytes read)\n";
    out.flush();

    const WatchedRun cancelled = watch_run(session.run_inputs(cores), 0.5);
    if (cancelled.outcome.end != RunOutcome::End::Cancelled) {
        out << "  the run cancelled halfway did not end as cancelled\n";
        return 1;
    }
    out << goal_line(QStringLiteral("from cancel() halfway to the return of run_analysis"),
                     cancelled.cancel_to_return_ms, cancel_goal_ms);
    return 0;
}
