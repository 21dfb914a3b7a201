// The wideband correction beside the fuel-trim correction on one log of about a million records of the
// simulated engine (the truth tests' generator): the same session, the same filters, one run with each source,
// side by side, on one thread and on every core. The wideband measures the sensor delay on the log's first
// records and holds each record until the reading a delay after it; the goal is a run at most 15 % slower than
// with the fuel trims.

#include "ProcessMeasures.h"
#include "support/EngineLogGenerator.h"

#include "core/analysis/reading/AnalysisRun.h"
#include "core/analysis/reading/RunControl.h"
#include "core/session/AnalysisSession.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <algorithm>

namespace {

constexpr int passes = 3;

struct Measurement {
    double best_wall = 0; // the fastest pass: on a shared machine the slower ones mostly measure other programs
    double peak_mib = 0;
    quint64 records = 0;
    int trim_vectors = 0;
};

Measurement measure(AnalysisSession &session, CorrectionSource source, int threads)
{
    session.set_correction_source(source);
    session.set_filters(session.automatic_filters());
    Measurement measurement;
    for (int pass = 0; pass < passes; ++pass) {
        reset_peak_memory();
        RunControl control;
        QElapsedTimer timer;
        timer.start();
        const RunOutcome outcome = run_analysis(session.run_inputs(threads), control, [](const QString &) {});
        const double wall = timer.nsecsElapsed() / 1e9;
        measurement.peak_mib = std::max(measurement.peak_mib, peak_memory_mib());
        if (pass == 0 || wall < measurement.best_wall)
            measurement.best_wall = wall;
        measurement.records = outcome.results.records_accepted + outcome.results.records_rejected;
        measurement.trim_vectors = outcome.results.trim_vectors.size();
    }
    return measurement;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("engine.csv"));
    EngineLogShape shape;
    shape.readings_per_second = 50;
    shape.visits_per_cell = 63; // about a million records at 50 a second
    if (!EngineLogGenerator(shape).write(path)) {
        out << "cannot write " << path << '\n';
        return 1;
    }
    QSettings store(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    AnalysisSession session(store);
    if (session.add_log(path))
        return 1;
    session.set_trim_format(TrimFormat::SignedPercent);

    for (const int threads : {1, QThread::idealThreadCount()}) {
        const Measurement trims = measure(session, CorrectionSource::Trims, threads);
        const Measurement wideband = measure(session, CorrectionSource::Wideband, threads);
        out << threads << (threads == 1 ? " thread, " : " threads, ") << trims.records << " records\n"
            << "  fuel trims: " << QString::number(trims.best_wall, 'f', 3) << " s, " << trims.trim_vectors
            << " trim vectors, peak " << QString::number(trims.peak_mib, 'f', 1) << " MiB\n"
            << "  wideband:   " << QString::number(wideband.best_wall, 'f', 3) << " s, " << wideband.trim_vectors
            << " trim vectors, peak " << QString::number(wideband.peak_mib, 'f', 1) << " MiB\n"
            << "  wideband / fuel trims: "
            << QString::number((wideband.best_wall / trims.best_wall - 1) * 100, 'f', 1) << " % more time (goal: at "
            << "most 15 %)\n";
        out.flush();
    }
    return 0;
}
