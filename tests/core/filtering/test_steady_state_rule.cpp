/*
 * Exercises the rule that drops records taken while throttle or MAP is moving, at three levels.
 * First the search for a time column in a header, then the rule alone, fed reading by reading,
 * then a complete scan of a generated log. The rule judges a reading against those before it, so
 * start_log comes first and readings must arrive in log order. For the scans, drive writes a log
 * with steps at known records and kept_records tells which records survived.
 */
#include "core/analysis/reading/LogScanner.h"
#include "core/analysis/reading/RecordStage.h"
#include "core/analysis/reading/RunControl.h"
#include "core/filtering/SteadyStateRule.h"
#include "core/mapping/CsvRecord.h"
#include "core/mapping/LogFile.h"
#include "core/mapping/RecordNumbers.h"
#include "core/mapping/TimeColumn.h"
#include "core/tuning/TuneSettings.h"
#include "support/FixtureFolder.h"

#include <QTest>

namespace {

// A drive at ten records a second: RPM names the record (1000 + its number), throttle and MAP hold still
// except where a step is planted.
struct Step {
    // From this record on the quantity stays raised, throttle by 30 and MAP by 60, both well above
    // the spreads the rule allows.
    int record;
    bool throttle; // else MAP
};

QByteArray drive(bool time_column, int records, const QVector<Step> &steps)
{
    // The empty line after the header is no record: a log of 500 records is expected to give
    // exactly 500.
    QByteArray log = time_column ? "Time (sec),RPM,MAP,TPS,BLM\n\n" : "RPM,MAP,TPS,BLM\n\n";
    double throttle = 20;
    double map = 40;
    for (int record = 0; record < records; ++record) {
        // Steps are applied before the line is written, so the named record already shows the new
        // level. They add up: throttle steps at 100, 302 and 700 take it from 20 to 50, 80 and
        // 110.
        for (const Step &step : steps) {
            if (step.record == record)
                (step.throttle ? throttle : map) += step.throttle ? 30 : 60;
        }
        if (time_column)
            log += QByteArray::number(record / 10.0, 'f', 1) + ',';
        log += QByteArray::number(1000 + record) + ',' + QByteArray::number(map) + ','
            + QByteArray::number(throttle) + ",128\n";
    }
    return log;
}

// The numbers of the records a run kept, read back from the RPM of their trim vectors.
QVector<int> kept_records(const QString &path, bool time_column, int threads, qint64 piece_bytes)
{
    LogFile log(path, nullptr);
    // The time column comes first when there is one and moves the others by one: RPM is column 1
    // instead of 0, BLM 4 instead of 3.
    const int offset = time_column ? 1 : 0;
    ProcessingSetup setup;
    setup.columns.rpm = offset;
    setup.columns.map = offset + 1;
    setup.columns.blm_bank_a = offset + 3;
    // The trim vectors read back below come from this analysis, so it must be on.
    setup.options.blm_analysis = true;
    setup.tune = default_tune_values();
    // Just inside the records' tenths of a second, so that no verdict hangs on rounding at the window's edges.
    if (time_column) {
        // Records are 0.1 s apart, so 0.45 falls between the fourth and fifth record back and 0.95
        // between the ninth and tenth.
        setup.tune.steady_window = 0.45;
        setup.tune.steady_hold_off = 0.95;
    }
    setup.steady_state.enabled = true;
    // Without a time header the column found is -1, and the rule then goes by neighbouring records
    // instead of seconds.
    setup.steady_state.time = find_time_column(log.header());
    setup.steady_state.throttle_column = offset + 2;
    setup.steady_state.map_column = offset + 1;
    RunControl control;
    const ParameterDictionary dictionary;
    RecordStage stage(setup);
    LogScanner(setup, dictionary, LogScanner::Options{threads, piece_bytes}).scan(log, stage, control);
    QVector<int> kept;
    // The RPM carries the record's number through the scan, so taking off 1000 gives it back. The
    // list is later compared in order.
    for (const TrimVector &vector : stage.take_results().trim_vectors)
        kept.append(int(vector.rpm) - 1000);
    return kept;
}

} // namespace

class TestSteadyStateRule : public QObject {
    Q_OBJECT

    FixtureFolder folder;

private slots:
    void time_column_data()
    {
        QTest::addColumn<QStringList>("header");
        QTest::addColumn<int>("column");
        // The factor turns a reading of the column into seconds, so milliseconds give 0.001. When
        // no column is found it stays 1.
        QTest::addColumn<double>("seconds_per_unit");
        QTest::newRow("Timestamp") << QStringList{"RPM", "Timestamp"} << 1 << 1.0;
        QTest::newRow("TIMESTAMP(ms)") << QStringList{"TIMESTAMP(ms)", "RPM(RPM)"} << 0 << 0.001;
        QTest::newRow("Offset") << QStringList{"Offset", "Engine RPM (SAE)"} << 0 << 1.0;
        QTest::newRow("time, blanks around") << QStringList{"MAP", " time "} << 1 << 1.0;
        QTest::newRow("Time (sec)") << QStringList{"Time (sec)"} << 0 << 1.0;
        QTest::newRow("Time (msec)") << QStringList{"RPM", "Time (msec)"} << 1 << 0.001;
        QTest::newRow("first of two") << QStringList{"Time (msec)", "Timestamp"} << 0 << 0.001;
        // A name that fits is still passed over when its unit is not one of time, and the search
        // goes on to the next column.
        QTest::newRow("a unit not of time") << QStringList{"Time (rpm)", "Offset"} << 1 << 1.0;
        QTest::newRow("clock texts are no time column") << QStringList{"GPS Time", " Device Time"} << -1 << 1.0;
        QTest::newRow("a run time is not the log's time") << QStringList{"ENGINE_RUN_TINE ()"} << -1 << 1.0;
        QTest::newRow("none") << QStringList{"RPM", "MAP"} << -1 << 1.0;
    }

    void time_column()
    {
        QFETCH(QStringList, header);
        QFETCH(int, column);
        QFETCH(double, seconds_per_unit);
        const TimeColumn time = find_time_column(header);
        QCOMPARE(time.column, column);
        QCOMPARE(time.seconds_per_unit, seconds_per_unit);
    }

    // One history, reading by reading: spreads of 5 throttle points and 15 kPa over 0.5 s, hold-off 1 s.
    void verdicts_data()
    {
        QTest::addColumn<QVector<QVector<double>>>("readings"); // time, throttle, MAP; NaN: not a number
        QTest::addColumn<QVector<bool>>("steady");
        // A NaN stands for a reading the log lacks; verdicts turns it into a cleared has_ flag.
        const double none = qQNaN();
        QTest::newRow("the first record has no history")
            << QVector<QVector<double>>{{5, 90, 100}} << QVector<bool>{true};
        // At 1 s throttle has moved by 5 and MAP by 15, both just at the limit. At 2 s throttle
        // has moved by 5.5.
        QTest::newRow("exactly at the limit is steady, above it not")
            << QVector<QVector<double>>{{0, 10, 40}, {1, 15, 55}, {2, 20.5, 55}}
            << QVector<bool>{true, true, false};
        // The window opens at 1.0, where the reading from 0 is still in force. Without it, a log
        // slower than the window would have nothing to compare.
        QTest::newRow("a slow log: the window reaches back to the reading before")
            << QVector<QVector<double>>{{0, 10, 40}, {1.5, 20, 40}} << QVector<bool>{true, false};
        QTest::newRow("sensor noise on a fast log is steady")
            << QVector<QVector<double>>{{0, 20, 58}, {0.025, 22, 62}, {0.05, 20, 58}, {0.075, 22, 62},
                                        {0.1, 21, 60}, {0.125, 20, 58}}
            << QVector<bool>{true, true, true, true, true, true};
        // Neighbouring readings differ by 2, but at 0.3 s the window spans 10 to 16, a spread of
        // 6.
        QTest::newRow("a slow rise counts over the window, not between readings")
            << QVector<QVector<double>>{{0, 10, 40}, {0.1, 12, 40}, {0.2, 14, 40}, {0.3, 16, 40}}
            << QVector<bool>{true, true, true, false};
        // The jump is at 0.5. At 1.0 throttle is still again but the hold-off runs through 1.5,
        // and 1.6 is the first reading past it.
        QTest::newRow("held back for the hold-off, itself included")
            << QVector<QVector<double>>{{0, 10, 40}, {0.5, 30, 40}, {1.0, 30, 40}, {1.5, 30, 40}, {1.6, 30, 40}}
            << QVector<bool>{true, false, false, false, true};
        QTest::newRow("MAP alone marks a transient")
            << QVector<QVector<double>>{{0, 10, 40}, {0.1, 10, 56}, {2, 10, 56}}
            << QVector<bool>{true, false, true};
        // With no throttle there is nothing to judge at 0.1 and 0.2. At 3 the last known throttle
        // is the 10 from the start, so 80 is a jump.
        QTest::newRow("a missing reading: the window reaches back over the gap")
            << QVector<QVector<double>>{{0, 10, 40}, {0.1, none, 40}, {0.2, none, 40}, {3, 80, 40}, {4.1, 80, 40}}
            << QVector<bool>{true, true, true, false, true};
        // The reading without a time falls in the hold-off of 0.1. Had its throttle of 90 entered
        // the history, 1.2 would see a spread of 50 and fail.
        QTest::newRow("a missing time: judged at the time before, changes nothing")
            << QVector<QVector<double>>{{0, 10, 40}, {0.1, 40, 40}, {none, 90, 99}, {1.2, 40, 40}}
            << QVector<bool>{true, false, false, true};
        // Going back to 2 also drops the hold-off begun at 10.1, so the next reading is steady at
        // once.
        QTest::newRow("time going back starts a new history")
            << QVector<QVector<double>>{{10, 10, 40}, {10.1, 60, 40}, {2, 10, 40}, {2.1, 10, 40}}
            << QVector<bool>{true, false, true, true};
        QTest::newRow("readings at the same time join the window")
            << QVector<QVector<double>>{{0, 10, 40}, {1, 10, 40}, {1, 40, 40}, {1.1, 40, 40}}
            << QVector<bool>{true, true, false, false};
    }

    void verdicts()
    {
        QFETCH(QVector<QVector<double>>, readings);
        QFETCH(QVector<bool>, steady);
        SteadyStateSetup setup;
        setup.enabled = true;
        setup.time = TimeColumn{0, 1};
        setup.throttle_column = 1;
        setup.map_column = 2;
        // One rule judges the whole row, since its verdicts depend on the readings before. The
        // readings are made by hand instead of through read, so judge is tested on its own.
        SteadyStateRule rule(setup, default_tune_values());
        QVERIFY(rule.is_active());
        rule.start_log();
        for (int i = 0; i < readings.size(); ++i) {
            const QVector<double> &r = readings.at(i);
            SteadyStateReading reading;
            reading.has_time = !qIsNaN(r[0]);
            reading.time = r[0];
            reading.has_throttle = !qIsNaN(r[1]);
            reading.throttle = r[1];
            reading.has_map = !qIsNaN(r[2]);
            reading.map = r[2];
            // A row holds several readings, so the message names the one that failed.
            QVERIFY2(rule.judge(reading) == steady.at(i), qPrintable(QStringLiteral("reading %1").arg(i)));
        }
    }

    // A clock-time log that runs past midnight goes on with its history: the throttle jump just after
    // midnight is a transient, as it would be at any other time of day.
    void a_clock_time_past_midnight_keeps_its_history()
    {
        SteadyStateSetup setup;
        setup.enabled = true;
        setup.time = TimeColumn{0, 1, TimeFormat::ClockTime};
        setup.throttle_column = 1;
        SteadyStateRule rule(setup, default_tune_values());
        rule.start_log();
        RecordNumbers numbers;
        QVector<bool> verdicts;
        // The second line comes 0.2 s after the first. Taken as time going back it would start a
        // new history and be steady. The third falls in the hold-off.
        for (const char *line : {"23:59:59.900,10", "00:00:00.100,60", "00:00:00.300,60"}) {
            CsvRecord record;
            split_csv_line(QString::fromLatin1(line), false, false, record, QLatin1Char(','));
            numbers.start(record);
            // Here the reading comes from the record's text through read, so the clock format is
            // covered as well.
            verdicts.append(rule.judge(rule.read(numbers)));
        }
        QCOMPARE(verdicts, (QVector<bool>{true, false, false}));
    }

    void a_limit_of_zero_leaves_its_quantity_out()
    {
        SteadyStateSetup setup;
        setup.enabled = true;
        setup.throttle_column = 0;
        setup.map_column = 1;
        TuneValues tune = default_tune_values();
        tune.steady_throttle_spread = 0;
        // With the throttle limit at zero the MAP column alone keeps the rule active. No time
        // column is set, and the rule does not need one to be active.
        QVERIFY(SteadyStateRule(setup, tune).is_active());
        tune.steady_map_spread = 0;
        QVERIFY(!SteadyStateRule(setup, tune).is_active());
        setup.map_column = -1;
        // The limits are back at their defaults, so what makes the rule inactive now is that
        // neither column is there.
        tune = default_tune_values();
        setup.throttle_column = -1;
        QVERIFY(!SteadyStateRule(setup, tune).is_active());
    }

    void planted_transients_lose_exactly_the_records_around_them_data()
    {
        QTest::addColumn<bool>("time_column");
        QTest::addColumn<int>("threads");
        QTest::addColumn<qint64>("piece_bytes");
        for (const bool time_column : {true, false}) {
            for (const int threads : {1, 2}) {
                // Twenty bytes is about one line of the log, so the cuts fall between neighbouring
                // records all along and the history has to carry over them. With 1 << 20 bytes the
                // whole log fits in one piece.
                for (const qint64 piece_bytes : {qint64(20), qint64(1 << 20)}) {
                    QTest::addRow("%s, %d threads, %lld-byte pieces", time_column ? "time column" : "records",
                                  threads, piece_bytes)
                        << time_column << threads << piece_bytes;
                }
            }
        }
    }

    void planted_transients_lose_exactly_the_records_around_them()
    {
        QFETCH(bool, time_column);
        QFETCH(int, threads);
        QFETCH(qint64, piece_bytes);
        // The steps at 300 and 302 are close enough for their dropped records to run together;
        // those at 100 and 700 stand alone.
        const QVector<Step> steps{{100, true}, {300, false}, {302, true}, {700, true}};
        const QString path = folder.write(QStringLiteral("planted.csv"), drive(time_column, 1000, steps));
        // With a time column the window holds a step for five more records (the reading in force when the
        // window opens, half a second before, is in it) and the hold-off nine after them; without one, the record
        // after the step is held.
        const int held = time_column ? 13 : 1;
        QVector<int> expected;
        for (int record = 0; record < 1000; ++record) {
            // With time, the step at 100 stays in the window through record 104, and the hold-off
            // from there reaches 113. The step at 302 starts the hold-off again, so that gap runs
            // from 300 to 315. The three gaps take 44 records, or 8 without a time column.
            const bool near = (record >= 100 && record <= 100 + held) || (record >= 300 && record <= 302 + held)
                || (record >= 700 && record <= 700 + held);
            if (!near)
                expected.append(record);
        }
        QCOMPARE(kept_records(path, time_column, threads, piece_bytes), expected);
    }

    void a_log_whose_throttle_and_map_never_move_loses_nothing_data()
    {
        QTest::addColumn<bool>("time_column");
        QTest::newRow("time column") << true;
        QTest::newRow("records") << false;
    }

    void a_log_whose_throttle_and_map_never_move_loses_nothing()
    {
        QFETCH(bool, time_column);
        // With no steps, a lost record could come only from the scan itself: the first record,
        // which has no history, or a cut between two pieces of 100 bytes.
        const QString path = folder.write(QStringLiteral("still.csv"), drive(time_column, 500, {}));
        QCOMPARE(kept_records(path, time_column, 2, 100).size(), 500);
    }
};

QTEST_GUILESS_MAIN(TestSteadyStateRule)
#include "test_steady_state_rule.moc"
