#include "core/analysis/correction/CorrectionSource.h"
#include "core/analysis/reading/AnalysisRun.h"
#include "core/analysis/reading/RunControl.h"
#include "core/session/AnalysisSession.h"
#include "core/tuning/SettingsStore.h"
#include "support/EngineLogGenerator.h"
#include "support/FixtureFolder.h"
#include "support/SettingsSandbox.h"

#include <QTest>

Q_DECLARE_METATYPE(CorrectionSource)

namespace {

// A cell resting on fewer records says little either way.
constexpr double enough_records = 10;
constexpr double tolerance_percent = 0.5;

} // namespace

// Logs of a simulated engine whose fuel table is wrong by a known factor in every cell: the correction table
// must find that factor, whatever the logging rate, from the wideband and from the fuel trims alike.
class TestCorrectionTruth : public QObject {
    Q_OBJECT

    SettingsSandbox sandbox;
    FixtureFolder folder;

private slots:
    void init() { sandbox.clear(); }

    void planted_error_is_recovered_data()
    {
        QTest::addColumn<CorrectionSource>("source");
        QTest::addColumn<double>("rate");
        QTest::addColumn<unsigned>("seed");
        QTest::addColumn<int>("least_cells"); // cells with enough records, at the least
        QTest::addColumn<int>("visits");      // of each cell
        for (const double rate : {5.0, 20.0, 50.0}) {
            // The wideband speaks in every cell, open loop included; the trims in closed loop only.
            QTest::addRow("wideband, %g readings a second", rate)
                << CorrectionSource::Wideband << rate << 7u << 48 << 2;
            QTest::addRow("fuel trims, %g readings a second", rate)
                << CorrectionSource::Trims << rate << 7u << 36 << 2;
        }
        QTest::addRow("wideband, another engine run") << CorrectionSource::Wideband << 20.0 << 11u << 48 << 2;
        QTest::addRow("wideband and trims") << CorrectionSource::Both << 20.0 << 7u << 48 << 2;
        // The delay is measured on a log's first records; the records after them are lined up all the same.
        QTest::addRow("wideband, a log longer than the delay is measured on")
            << CorrectionSource::Wideband << 50.0 << 3u << 48 << 5;
    }

    void planted_error_is_recovered()
    {
        QFETCH(CorrectionSource, source);
        QFETCH(double, rate);
        QFETCH(unsigned, seed);
        QFETCH(int, least_cells);
        QFETCH(int, visits);
        EngineLogShape shape;
        shape.readings_per_second = rate;
        shape.seed = seed;
        shape.visits_per_cell = visits;
        const QString path = folder.write(QStringLiteral("engine.csv"), EngineLogGenerator(shape).csv());

        auto store = SettingsStore::open();
        AnalysisSession session(*store);
        QVERIFY(!session.add_log(path));
        session.set_trim_format(TrimFormat::SignedPercent);
        session.set_correction_source(source);
        session.set_filters(session.automatic_filters());
        QStringList lines;
        RunControl control;
        const RunOutcome outcome = run_analysis(session.run_inputs(1), control, [&lines](const QString &line) {
            lines.append(line);
        });
        QCOMPARE(outcome.end, RunOutcome::End::Done);
        session.adopt(outcome);

        const TableLayout layout = EngineLogGenerator::layout();
        const TrimCells cells = session.trim_table(layout, TrimMethod::StrictCell).cells;
        int checked = 0;
        QStringList misses;
        for (int r = 0; r < layout.rpm_axis.size(); ++r) {
            for (int m = 0; m < layout.map_axis.size(); ++m) {
                const CellResult &cell = cells.at(r, m);
                if (cell.weight < enough_records)
                    continue;
                ++checked;
                const double planted = 100 * EngineLogGenerator::planted_error(r, m);
                if (qAbs(cell.value - planted) > tolerance_percent)
                    misses.append(QStringLiteral("%1 rpm %2 kPa: %3 for %4 (%5 records)")
                                      .arg(layout.rpm_axis[r]).arg(layout.map_axis[m])
                                      .arg(cell.value, 0, 'f', 2).arg(planted, 0, 'f', 2).arg(cell.weight));
            }
        }
        QVERIFY2(misses.isEmpty(), qPrintable(misses.join(QLatin1Char('\n')) + QLatin1Char('\n')
                                              + lines.join(QLatin1Char('\n'))));
        QVERIFY2(checked >= least_cells, qPrintable(QString::number(checked)));
    }
};

QTEST_GUILESS_MAIN(TestCorrectionTruth)
#include "test_correction_truth.moc"
