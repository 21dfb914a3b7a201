// Times the three trim-table methods over a million trim vectors on $Generic : Default (546 cells), with the
// default tuning constants, on one thread and on every core. With --plain it also times the plain
// cells x vectors scan of each and checks that it agrees with both.
#include "core/analysis/layouts/BuiltinPresets.h"
#include "core/analysis/layouts/TableLayoutRules.h"
#include "core/analysis/trim/TrimTable.h"
#include "core/mapping/LoadAxis.h"
#include "core/tuning/TuneSettings.h"

#include "ProcessMeasures.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTextStream>
#include <QThread>


#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Every method gets the same vectors, built once from a fixed seed, and its passes run first on
// one thread and then on the ideal thread count. best_timing times the passes and leaves the
// computed cells in the caller's table, which identical then compares bit for bit. A mismatch only
// shows as DIFFERENT in the output; the exit status is 1 only when the default layout is not among
// the built-in ones.
constexpr int vector_count = 1000000;
constexpr int passes = 5;

// Where a driven engine spends its time: mostly part throttle, some idle, a little wide open.
QVector<TrimVector> make_vectors()
{
    // The fixed seed makes every run time the same vectors, so figures from two runs can be
    // compared.
    QRandomGenerator random(42);
    QVector<TrimVector> vectors;
    vectors.reserve(vector_count);
    for (int i = 0; i < vector_count; ++i) {
        // The product of two uniform draws leans towards zero, so low speeds dominate: draws of
        // 0.5 and 0.5 give 600 + 6000 * 0.25 = 2100 rpm, and the result stays below 6600.
        const double rpm = 600 + 6000 * random.generateDouble() * random.generateDouble();
        const double map = 20 + 80 * random.generateDouble();
        const double trim = 90 + 20 * random.generateDouble();
        vectors.append(TrimVector{float(rpm), float(map), 0, float(trim)});
    }
    return vectors;
}

// Compares bytes, so a difference in the last bit counts, and so does 0.0 against -0.0. Two NaNs
// match whatever their bits.
bool same(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

// The loops take their bounds from a, so b must have the same shape; here both tables come from
// one layout.
bool identical(const TrimCells &a, const TrimCells &b)
{
    for (int r = 0; r < a.rpm_count(); ++r) {
        for (int m = 0; m < a.map_count(); ++m) {
            if (!same(a.at(r, m).value, b.at(r, m).value) || !same(a.at(r, m).weight, b.at(r, m).weight))
                return false;
        }
    }
    return true;
}

struct Timing {
    double wall = 0; // the fastest pass: on a shared machine the slower ones mostly measure the other programs
    double cpu = 0;  // of that pass
};

// Each pass overwrites cells, so the caller gets the last pass's table, not the fastest one's.
Timing best_timing(TrimMethod method, const QVector<TrimVector> &vectors, const TableLayout &layout,
                   const TuneValues &tune, int threads, TrimCells &cells)
{
    Timing best;
    for (int pass = 0; pass < passes; ++pass) {
        QElapsedTimer timer;
        timer.start();
        const double cpu_start = cpu_seconds();
        cells = compute_trim_cells(method, vectors, layout, tune, threads);
        // Braced initializers run left to right, so the wall clock is read before the second CPU
        // reading. With several threads the CPU time can exceed the wall time.
        const Timing timing{timer.nsecsElapsed() / 1e9, cpu_seconds() - cpu_start};
        // The first pass must be taken as it is: best.wall starts at 0, which no later time could
        // beat.
        if (pass == 0 || timing.wall < best.wall)
            best = timing;
    }
    return best;
}

QString figures(const Timing &timing)
{
    return QString::number(timing.wall, 'f', 3) + QStringLiteral(" s (CPU ") + QString::number(timing.cpu, 'f', 3)
        + QStringLiteral(" s)");
}

} // namespace

int main(int argc, char **argv)
{
    const bool with_plain = argc > 1 && QLatin1String(argv[1]) == QLatin1String("--plain");
    QTextStream out(stdout);
    const QVector<BuiltinPreset> &presets = builtin_presets();
    const QString default_name = load_axis_layout_name(LoadAxis::ManifoldPressure);
    const auto found = std::find_if(presets.cbegin(), presets.cend(),
                                    [&](const BuiltinPreset &p) { return p.name() == default_name; });
    if (found == presets.cend()) {
        out << "bench_trim_table: no built-in layout " << default_name << '\n';
        return 1;
    }
    const BuiltinPreset &preset = *found;
    const TableLayout layout = make_layout(preset.name(), QString::fromLatin1(preset.map_text),
                                           QString::fromLatin1(preset.rpm_text), preset.flipped);
    const TuneValues tune = default_tune_values();
    const QVector<TrimVector> vectors = make_vectors();
    const int cores = QThread::idealThreadCount();
    out << "bench_trim_table: " << vectors.size() << " vectors, " << layout.name << " ("
        << layout.rpm_axis.size() * layout.map_axis.size() << " cells); best of " << passes << " passes\n";

    for (const TrimMethod method : trim_methods()) {
        TrimCells one;
        TrimCells all;
        const Timing one_thread = best_timing(method, vectors, layout, tune, 1, one);
        const Timing all_cores = best_timing(method, vectors, layout, tune, cores, all);
        // A field width stays in force for all later items, so it is set back to 0 right after the
        // method name.
        out << "  " << qSetFieldWidth(12) << Qt::left << trim_method_name(method) << qSetFieldWidth(0)
            << " 1 thread " << figures(one_thread) << ", " << cores << " threads " << figures(all_cores) << ", "
            << (identical(one, all) ? "identical" : "DIFFERENT");
        // The plain scan runs once on this thread, so its time is a single pass, not a best of
        // several. It is compared with the one-thread cells only; agreement with the others
        // follows when the line also says identical for those two.
        if (with_plain) {
            QElapsedTimer timer;
            timer.start();
            TrimCells plain(layout.rpm_axis.size(), layout.map_axis.size());
            for (int m = 0; m < layout.map_axis.size(); ++m) {
                for (int r = 0; r < layout.rpm_axis.size(); ++r)
                    plain.at(r, m) = plain_cell(method, vectors, layout, r, m, tune);
            }
            out << ", plain scan " << QString::number(timer.nsecsElapsed() / 1e9, 'f', 3) << " s ("
                << (identical(one, plain) ? "identical" : "DIFFERENT") << ")";
        }
        // The flush shows each method's line before the next method starts.
        out << Qt::endl;
    }
    return 0;
}
