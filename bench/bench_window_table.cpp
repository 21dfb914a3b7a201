// Times what the analysis window waits for when the user changes the table's layout, method or view after a run
// of ten million records: the trim table's cells and its shown texts, computed as the window computes them. A
// change should show its table within 0.3 s; the window computes big tables on another thread, so it answers
// input meanwhile whatever these take. An optional argument sets the number of records.
#include "core/analysis/layouts/BuiltinPresets.h"
#include "core/analysis/layouts/TableLayoutRules.h"
#include "core/session/AnalysisSession.h"
#include "core/tuning/TuneSettings.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTextStream>

#include <algorithm>

namespace {

constexpr double goal_seconds = 0.3;

// Where a driven engine spends its time: mostly part throttle, some idle, a little wide open.
QVector<TrimVector> make_vectors(int count)
{
    QRandomGenerator random(42);
    QVector<TrimVector> vectors;
    vectors.reserve(count);
    for (int i = 0; i < count; ++i) {
        const double rpm = 600 + 6000 * random.generateDouble() * random.generateDouble();
        const double map = 20 + 80 * random.generateDouble();
        const double trim = 90 + 20 * random.generateDouble();
        vectors.append(TrimVector{float(rpm), float(map), 0, float(trim)});
    }
    return vectors;
}

double seconds_since(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    const int count = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 10000000;
    QTextStream out(stdout);
    const QVector<TrimVector> vectors = make_vectors(count);
    const TuneValues tune = default_tune_values();
    out << "bench_window_table: " << count << " trim vectors; goal " << goal_seconds << " s per change\n";

    double slowest_change = 0;
    for (const BuiltinPreset &preset : builtin_presets()) {
        const TableLayout layout = make_layout(preset.name(), QString::fromLatin1(preset.map_text),
                                               QString::fromLatin1(preset.rpm_text), preset.flipped);
        for (const TrimMethod method : trim_methods()) {
            QElapsedTimer timer;
            timer.start();
            const TrimTableResult table = compute_trim_table(vectors, layout, method, tune);
            const double change = seconds_since(timer);
            // A change of view only picks other texts of the same table.
            timer.restart();
            int texts = 0;
            for (const TableView view : table_views()) {
                for (int row = 0; row < table.view.shape.rows; ++row) {
                    for (int column = 0; column < table.view.shape.columns; ++column)
                        texts += table.view.shown(view, row, column).text.size();
                }
            }
            const double view_change = seconds_since(timer) / table_views().size();
            slowest_change = std::max(slowest_change, change);
            out << "  " << qSetFieldWidth(36) << Qt::left << layout.name << qSetFieldWidth(12)
                << trim_method_name(method) << qSetFieldWidth(0) << " layout or method change "
                << QString::number(change, 'f', 3) << " s, view change " << QString::number(view_change, 'f', 4)
                << " s" << (texts > 0 ? "" : " (no texts)") << Qt::endl;
        }
    }
    out << "slowest change " << QString::number(slowest_change, 'f', 3) << " s: "
        << (slowest_change <= goal_seconds ? "within" : "OVER") << " the goal" << Qt::endl;
    return 0;
}
