// Speed and memory of a run's record loop over one large generated log: records per second through
// process_logs on one core, and the peak memory of the whole program next to the size of the log.

#include "LogGenerator.h"

#include "core/analysis/AnalysisColumns.h"
#include "core/analysis/AnalysisOptions.h"
#include "core/analysis/LogProcessor.h"
#include "core/filtering/AutomaticFilters.h"
#include "core/mapping/LogFile.h"
#include "core/mapping/ParameterDictionary.h"
#include "core/tuning/TuneSettings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr qint64 record_count = 1000000;
constexpr int passes = 5;

// CPU time of this thread alone: on a busy machine the wall clock also counts the time other programs ran.
double thread_seconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

double peak_memory_mib()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0; // kilobytes on Linux
}

ProcessingSetup setup_for(const ParameterDictionary &dictionary)
{
    ProcessingSetup setup;
    setup.columns = detected_columns(dictionary);
    setup.options = decide_options(setup.columns, false).options;
    setup.trim_format = TrimFormat::Raw;
    setup.tune = default_tune_values();
    setup.filters = automatic_filters(dictionary);
    return setup;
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
        std::fprintf(stderr, "cannot write the generated log\n");
        return 1;
    }

    LogFile log(path, nullptr);
    ParameterDictionary dictionary;
    dictionary.set_header(log.header());
    const ProcessingSetup setup = setup_for(dictionary);
    const QMap<QString, LogFile *> logs{{path, &log}};

    QVector<double> rates;     // by the wall clock
    QVector<double> cpu_rates; // by the CPU time of the one thread doing the work
    RunResults results;
    for (int pass = 0; pass < passes; ++pass) {
        results = RunResults(); // a single run's memory, not two runs' results at once
        LogProcessor processor(setup, dictionary);
        QElapsedTimer timer;
        timer.start();
        const double cpu_start = thread_seconds();
        processor.process_logs(logs, [](const QString &) {});
        results = processor.take_results();
        cpu_rates.append(record_count / (thread_seconds() - cpu_start));
        rates.append(record_count / (timer.nsecsElapsed() / 1e9));
    }
    std::sort(rates.begin(), rates.end());
    std::sort(cpu_rates.begin(), cpu_rates.end());

    out << "bench_log_processing: " << record_count << " records, " << log.header().size() << " columns, "
        << QString::number(file_bytes / 1048576.0, 'f', 1) << " MiB log\n";
    out << "  records accepted " << results.records_accepted << ", rejected " << results.records_rejected
        << ", trim vectors " << results.trim_vectors.size() << ", knock points " << results.knock_points.size()
        << "\n";
    out << "  process_logs by the wall clock: best " << QString::number(rates.last() / 1e6, 'f', 2)
        << " M records/s, median " << QString::number(rates[passes / 2] / 1e6, 'f', 2) << " M records/s ("
        << passes << " passes)\n";
    out << "  process_logs by CPU time on one core: best " << QString::number(cpu_rates.last() / 1e6, 'f', 2)
        << " M records/s, median " << QString::number(cpu_rates[passes / 2] / 1e6, 'f', 2) << " M records/s\n";
    out << "  peak memory of the program " << QString::number(peak_memory_mib(), 'f', 1) << " MiB, log file "
        << QString::number(file_bytes / 1048576.0, 'f', 1) << " MiB\n";
    return 0;
}
