// Times how long the analysis window takes to show the trim table of user layouts of 26 x 26, 70 x 70 and the
// largest a layout may be, with every cell holding a trim: the user picks the layout in the list and waits.
// The cells are worked out by Strict Cell, the cheapest method, so that the time is the window's.
// Goal: a 70 x 70 table within 0.1 s. Runs headless, with a settings store of its own.
#include "core/analysis/layouts/TableLayoutRules.h"
#include "core/analysis/layouts/UserPresetStore.h"
#include "core/session/AnalysisSession.h"
#include "core/tuning/SettingsStore.h"
#include "gui/analysis/AnalysisWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int passes = 5;
constexpr double goal_seconds = 0.1;
constexpr int goal_size = 70;

QVector<qint32> axis(int count, qint32 step)
{
    QVector<qint32> values;
    for (int i = 1; i <= count; ++i)
        values.append(i * step);
    return values;
}

// A log with records in every cell of a grid up to 7000 RPM and 250 kPa.
QString write_log(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("grid.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    QByteArray text = "RPM,MAP,BLM\n";
    for (int rpm = 50; rpm <= 7000; rpm += 50) {
        for (int map = 2; map <= 250; map += 2)
            text += QByteArray::number(rpm) + ',' + QByteArray::number(map) + ','
                + QByteArray::number(120 + rpm % 17) + '\n';
    }
    file.write(text);
    return path;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    SettingsStore::place_in(dir.path());
    QApplication app(argc, argv);
    QTextStream out(stdout);

    const QVector<int> sizes{26, goal_size, max_breakpoints_per_axis};
    {
        const auto store = SettingsStore::open();
        for (const int size : sizes) {
            TableLayout layout;
            layout.name = QStringLiteral("%1 x %1").arg(size);
            layout.rpm_axis = axis(size, 7000 / size);
            layout.map_axis = axis(size, 250 / size > 0 ? 250 / size : 1);
            UserPresetStore::create(*store, layout);
        }
    }
    const auto store = SettingsStore::open();
    AnalysisSession session(*store);
    session.add_log(write_log(dir));
    session.set_steady_state(false);
    AnalysisWindow window(session);
    QEventLoop run_loop;
    QObject::connect(&window, &AnalysisWindow::run_finished, &run_loop, &QEventLoop::quit);
    window.run();
    run_loop.exec();

    // Strict Cell, whose cells cost least to work out: what is timed is the showing.
    window.findChild<QComboBox *>(QStringLiteral("method_box"))->setCurrentIndex(1);
    auto *layouts = window.findChild<QComboBox *>(QStringLiteral("table_layout_box"));
    auto *table = window.findChild<QTableWidget *>(QStringLiteral("trim_table"));
    out << "Showing a table (analysis window, best of " << passes << "):\n";
    bool goal_met = true;
    for (int s = 0; s < sizes.size(); ++s) {
        double best = 1e9;
        for (int pass = 0; pass < passes; ++pass) {
            layouts->setCurrentIndex(sizes.size()); // a built-in layout in between
            QApplication::processEvents();
            QElapsedTimer timer;
            timer.start();
            layouts->setCurrentIndex(s);
            QApplication::processEvents();
            best = std::min(best, timer.nsecsElapsed() / 1e9);
        }
        if (table->rowCount() * table->columnCount() != sizes[s] * sizes[s])
            qFatal("the table shows %d cells", table->rowCount() * table->columnCount());
        out << QStringLiteral("  %1 x %1: %2 s").arg(sizes[s], 3).arg(best, 0, 'f', 4);
        if (sizes[s] == goal_size) {
            out << "  (goal " << goal_seconds << " s)";
            goal_met = best <= goal_seconds;
        }
        out << '\n';
    }
    out.flush();
    return goal_met ? EXIT_SUCCESS : EXIT_FAILURE;
}
