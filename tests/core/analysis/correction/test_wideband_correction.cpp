#include "core/analysis/correction/CorrectionSource.h"
#include "core/analysis/correction/SensorDelay.h"
#include "core/analysis/reading/AnalysisRun.h"
#include "core/analysis/reading/RunControl.h"
#include "core/session/AnalysisSession.h"
#include "core/tuning/SettingsStore.h"
#include "support/EngineLogGenerator.h"
#include "support/FixtureFolder.h"
#include "support/SettingsSandbox.h"

#include <QTest>
#include <QVector>

#include <cstring>

Q_DECLARE_METATYPE(CorrectionSource)

namespace {

// The line under a plain header is skipped, as the first version read logs.
const QByteArray header = "RPM,MAP,TPS,Closed Loop,LTFT,STFT,Lambda,Target Lambda\nskipped\n";
// The same with the time of each record in seconds after them.
const QByteArray timed_header = "RPM,MAP,TPS,Closed Loop,LTFT,STFT,Lambda,Target Lambda,Time\nskipped\n";

// The session on a log of `lines` with every column mapped by hand, no filters and no steady-state rule.
struct OneLog {
    OneLog(FixtureFolder &folder, const QByteArray &lines, CorrectionSource source,
           const QByteArray &log_header = header)
        : store(SettingsStore::open()), session(*store)
    {
        QVERIFY(!session.add_log(folder.write("records.csv", log_header + lines)));
        const ParameterId columns[] = {ParameterId::Rpm,      ParameterId::Map,      ParameterId::TpsPercent,
                                       ParameterId::ClosedLoop, ParameterId::BlmBankA, ParameterId::IntBankA,
                                       ParameterId::MeasuredMixture, ParameterId::TargetMixture};
        for (int column = 0; column < 8; ++column)
            session.set_column(columns[column], column);
        session.set_trim_format(TrimFormat::SignedPercent);
        session.set_correction_source(source);
        session.set_filters({});
        session.set_steady_state(false);
    }

    RunOutcome run()
    {
        RunControl control;
        const RunOutcome outcome = run_analysis(session.run_inputs(1), control, [this](const QString &line) {
            lines.append(line);
        });
        session.adopt(outcome);
        return outcome;
    }

    std::unique_ptr<QSettings> store;
    AnalysisSession session;
    QStringList lines;
};

} // namespace

class TestWidebandCorrection : public QObject {
    Q_OBJECT

    SettingsSandbox sandbox;
    FixtureFolder folder;

private slots:
    void init() { sandbox.clear(); }

    // Each record worked by hand: the correction the table takes (100 = no change), or the reason it is left out.
    void one_record_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<CorrectionSource>("source");
        QTest::addColumn<double>("correction"); // 0: rejected
        QTest::addColumn<QString>("reason");
        const auto wideband = CorrectionSource::Wideband;
        // Lean: measured lambda 1.05 over the target 1.00 is 5 % too little fuel, so the VE goes up 5 %.
        QTest::newRow("lean raises the VE") << QByteArray("2000,50,20,0,0,0,1.05,1.00\n") << wideband << 105.0 << "";
        QTest::newRow("rich lowers the VE") << QByteArray("2000,50,20,0,0,0,0.90,1.00\n") << wideband << 90.0 << "";
        // AFR 15.435 / 14.7 is lambda 1.05.
        QTest::newRow("AFR against a lambda target") << QByteArray("2000,50,20,0,0,0,15.435,1.00\n") << wideband
                                                     << 105.0 << "";
        QTest::newRow("AFR against an AFR target") << QByteArray("2000,50,20,0,0,0,12.495,11.76\n") << wideband
                                                   << 106.25 << "";
        // Closed loop: the engine already adds 10 % and 2 %, and still reads 2 % rich: 0.98 x 1.10 x 1.02.
        QTest::newRow("closed loop folds the trims in") << QByteArray("2000,50,20,1,10,2,0.98,1.00\n") << wideband
                                                        << 109.956 << "";
        // Open loop: the trims are not applied, the wideband alone speaks.
        QTest::newRow("open loop ignores the trims") << QByteArray("2000,50,20,0,10,2,0.935,0.85\n") << wideband
                                                     << 110.0 << "";
        QTest::newRow("fuel trims source") << QByteArray("2000,50,20,1,10,2,0.98,1.00\n") << CorrectionSource::Trims
                                           << 112.2 << "";
        QTest::newRow("sensor reads 0") << QByteArray("2000,50,20,1,0,0,0,1.00\n") << wideband << 0.0
                                        << "Wideband: sensor not ready or out of range";
        QTest::newRow("AFR 0") << QByteArray("2000,50,20,1,0,0,0.0,14.7\n") << wideband << 0.0
                               << "Wideband: sensor not ready or out of range";
        QTest::newRow("too rich to trust") << QByteArray("2000,50,20,1,0,0,0.55,1.00\n") << wideband << 0.0
                                           << "Wideband: sensor not ready or out of range";
        QTest::newRow("lean with the throttle open") << QByteArray("2000,50,20,1,0,0,1.6,1.00\n") << wideband << 0.0
                                                     << "Wideband: sensor not ready or out of range";
        QTest::newRow("lean with the throttle shut") << QByteArray("2000,50,0,0,0,0,1.6,1.00\n") << wideband << 0.0
                                                     << "Wideband: deceleration fuel cut";
        QTest::newRow("fuel cut commanded") << QByteArray("2000,50,0,0,0,0,1.02,2.00\n") << wideband << 0.0
                                            << "Wideband: deceleration fuel cut";
        QTest::newRow("no target") << QByteArray("2000,50,20,1,0,0,1.02,-\n") << wideband << 0.0
                                   << "Wideband: no target";
        // Both: where the wideband cannot speak, the closed-loop trims do.
        QTest::newRow("both, trims where the sensor cannot") << QByteArray("2000,50,20,1,10,2,0,1.00\n")
                                                             << CorrectionSource::Both << 112.2 << "";
        QTest::newRow("both, open loop without a reading") << QByteArray("2000,50,20,0,10,2,0,1.00\n")
                                                           << CorrectionSource::Both << 0.0
                                                           << "Wideband: sensor not ready or out of range";
    }

    void one_record()
    {
        QFETCH(QByteArray, record);
        QFETCH(CorrectionSource, source);
        QFETCH(double, correction);
        QFETCH(QString, reason);
        OneLog log(folder, record, source);
        QCOMPARE(log.run().end, RunOutcome::End::Done);
        const QVector<TrimVector> &vectors = log.session.results().trim_vectors;
        if (correction == 0) {
            QVERIFY(vectors.isEmpty());
            QVERIFY2(log.lines.contains(QStringLiteral("  ") + reason + QStringLiteral(": 1 rejected")),
                     qPrintable(log.lines.join(QLatin1Char('\n'))));
            return;
        }
        QCOMPARE(vectors.size(), 1);
        QVERIFY2(qAbs(vectors.first().trim - correction) < 0.001,
                 qPrintable(QString::number(vectors.first().trim, 'f', 4)));
    }

    // A record's measured lambda is the one read the sensor delay after it, between two readings in proportion;
    // where the log ends first, or its time goes back (another log joined on), the sensor has not spoken for it.
    // The short-term trim never moves, so the log shows no delay of its own and the setting's 0.25 s is used.
    void reading_a_delay_later_data()
    {
        QTest::addColumn<QByteArray>("records");
        QTest::addColumn<QVector<double>>("corrections");
        QTest::addColumn<int>("not_ready"); // records rejected as the sensor not ready
        const QByteArray rising = "2000,50,20,0,0,0,1.00,1.00,0.0\n2000,50,20,0,0,0,1.00,1.00,0.1\n"
                                  "2000,50,20,0,0,0,1.00,1.00,0.2\n2000,50,20,0,0,0,1.10,1.00,0.3\n"
                                  "2000,50,20,0,0,0,1.20,1.00,0.4\n";
        // 0.25 s lies halfway between the readings of 1.00 and 1.10; 0.35 s between 1.10 and 1.20.
        QTest::newRow("between two readings") << rising << QVector<double>{105, 115} << 3;
        const QByteArray earlier_log = "2000,50,20,0,0,0,0.90,1.00,0.0\n2000,50,20,0,0,0,0.90,1.00,0.1\n"
                                       "2000,50,20,0,0,0,0.90,1.00,0.2\n";
        QTest::newRow("time going back") << earlier_log + rising << QVector<double>{105, 115} << 6;
        QTest::newRow("log ends first") << QByteArray("2000,50,20,0,0,0,1.00,1.00,0.0\n"
                                                      "2000,50,20,0,0,0,1.00,1.00,0.1\n")
                                        << QVector<double>{} << 2;
    }

    void reading_a_delay_later()
    {
        QFETCH(QByteArray, records);
        QFETCH(QVector<double>, corrections);
        QFETCH(int, not_ready);
        OneLog log(folder, records, CorrectionSource::Wideband, timed_header);
        log.session.override_tune_value(QStringLiteral("TUNE_WIDEBAND_DELAY"), 0.25);
        QCOMPARE(log.run().end, RunOutcome::End::Done);
        const QString told = log.lines.join(QLatin1Char('\n'));
        QVERIFY2(told.contains(QStringLiteral("Wideband sensor delay: 0.25 s, the setting TUNE_WIDEBAND_DELAY")),
                 qPrintable(told));
        const QVector<TrimVector> &vectors = log.session.results().trim_vectors;
        QCOMPARE(vectors.size(), corrections.size());
        for (int i = 0; i < vectors.size(); ++i)
            QVERIFY2(qAbs(vectors[i].trim - corrections[i]) < 0.001, qPrintable(QString::number(vectors[i].trim)));
        QVERIFY2(log.lines.contains(QStringLiteral("  Wideband: sensor not ready or out of range: %1 rejected")
                                        .arg(not_ready)),
                 qPrintable(told));
    }

    // The records of a long log are lined up with the sensor as they come, past the records the delay is
    // measured on, and the pieces a log is read in on several threads make no difference, bit for bit.
    void long_log_is_the_same_on_any_thread_count()
    {
        EngineLogShape shape;
        shape.readings_per_second = 50;
        shape.visits_per_cell = 5; // past the records the delay is measured on
        const QString path = folder.write(QStringLiteral("engine.csv"), EngineLogGenerator(shape).csv());
        auto store = SettingsStore::open();
        AnalysisSession session(*store);
        QVERIFY(!session.add_log(path));
        session.set_trim_format(TrimFormat::SignedPercent);
        session.set_correction_source(CorrectionSource::Wideband);
        session.set_filters(session.automatic_filters());
        QVector<TrimVector> one_thread;
        for (const int threads : {1, 2, 3}) {
            RunControl control;
            const RunOutcome outcome = run_analysis(session.run_inputs(threads), control, [](const QString &) {});
            QCOMPARE(outcome.end, RunOutcome::End::Done);
            QVERIFY(outcome.results.records_accepted + outcome.results.records_rejected
                    > SensorDelay::judged_records);
            const QVector<TrimVector> &vectors = outcome.results.trim_vectors;
            if (threads == 1) {
                one_thread = vectors;
                continue;
            }
            QCOMPARE(vectors.size(), one_thread.size());
            QVERIFY(std::memcmp(vectors.constData(), one_thread.constData(),
                                size_t(vectors.size()) * sizeof(TrimVector)) == 0);
        }
    }

    // The analysis log names the source and why; the wideband needs a target, which a setting may supply.
    void source_is_chosen_and_told_data()
    {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<bool>("target_mapped");
        QTest::addColumn<double>("fixed_target");
        QTest::addColumn<CorrectionSource>("asked");
        QTest::addColumn<QString>("told");
        QTest::newRow("automatic with a target")
            << QByteArray("2000,50,20,1,0,0,1.0,1.0\n") << true << 0.0 << CorrectionSource::Automatic
            << "Correction source: Wideband (automatic: the log holds a measured and a target mixture).";
        QTest::newRow("automatic without a target")
            << QByteArray("2000,50,20,1,0,0,1.0,1.0\n") << false << 0.0 << CorrectionSource::Automatic
            << "Correction source: Fuel trims (automatic: the log holds no target mixture).";
        QTest::newRow("wideband without a target")
            << QByteArray("2000,50,20,1,0,0,1.0,1.0\n") << false << 0.0 << CorrectionSource::Wideband
            << "ERROR: Wideband needs a Measured Mixture column and a Target Mixture column (or a closed-loop "
               "target in TUNE_CLOSED_LOOP_TARGET_LAMBDA).";
        QTest::newRow("wideband with a supplied target")
            << QByteArray("2000,50,20,1,0,0,1.0,1.0\n") << false << 1.0 << CorrectionSource::Wideband
            << "WARNING: no target mixture is logged; closed-loop records are corrected toward lambda 1 "
               "(TUNE_CLOSED_LOOP_TARGET_LAMBDA), a guess: open-loop records have no target.";
    }

    void source_is_chosen_and_told()
    {
        QFETCH(QByteArray, lines);
        QFETCH(bool, target_mapped);
        QFETCH(double, fixed_target);
        QFETCH(CorrectionSource, asked);
        QFETCH(QString, told);
        OneLog log(folder, lines, asked);
        if (!target_mapped)
            log.session.set_column(ParameterId::TargetMixture, -1);
        if (fixed_target > 0)
            log.session.override_tune_value(QStringLiteral("TUNE_CLOSED_LOOP_TARGET_LAMBDA"), fixed_target);
        log.run();
        QVERIFY2(log.lines.contains(told), qPrintable(log.lines.join(QLatin1Char('\n'))));
    }

    // The wideband speaks in open loop and under enrichment: its source starts without the loop-state filters.
    void automatic_filters_follow_the_source()
    {
        const QString path = folder.write("loop.csv", "RPM,MAP,Closed Loop,WOT,Lambda,Target Lambda,LBLM\nskipped\n"
                                                      "2000,50,1,0,1.0,1.0,128\n2100,55,0,1,0.9,0.85,128\n");
        auto store = SettingsStore::open();
        AnalysisSession session(*store);
        QVERIFY(!session.add_log(path));
        QCOMPARE(session.decided_correction_source(), CorrectionSource::Wideband);
        const auto has_loop_filters = [&session] {
            for (const FilterRule &rule : session.automatic_filters()) {
                if (rule.column == 2 || rule.column == 3)
                    return true;
            }
            return false;
        };
        QVERIFY(!has_loop_filters());
        session.set_correction_source(CorrectionSource::Trims);
        QVERIFY(has_loop_filters());
    }
};

QTEST_GUILESS_MAIN(TestWidebandCorrection)
#include "test_wideband_correction.moc"
