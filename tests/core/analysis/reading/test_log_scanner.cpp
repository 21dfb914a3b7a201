#include "core/mapping/ColumnMapping.h"
#include "core/analysis/reading/LogScanner.h"
#include "core/analysis/reading/RecordStage.h"

#include "core/analysis/reading/AnalysisRun.h"
#include "core/analysis/reading/RunControl.h"
#include "core/mapping/CsvRecord.h"
#include "core/mapping/LogFile.h"
#include "core/filtering/AutomaticFilters.h"
#include "core/tuning/TuneSettings.h"
#include "support/Datalogs.h"
#include "support/FixtureFolder.h"

#include <QRandomGenerator>
#include <QTest>

#include <cstring>

namespace {

// Columns: RPM, MAP, BLM A, BLM B, INT A, INT B, KNOCK, TPS, CL, TIME.
const QByteArray header = "RPM,MAP,BLM A,BLM B,INT A,INT B,KNOCK,TPS,CL,TIME";
constexpr int field_count = 10;

// How the steady-state rule runs over a log.
enum class SteadyState { Off, ByTime, ByRecords };

ProcessingSetup every_analysis(SteadyState steady_state = SteadyState::Off)
{
    ProcessingSetup setup;
    setup.columns.rpm = 0;
    setup.columns.map = 1;
    setup.columns.blm_bank_a = 2;
    setup.columns.blm_bank_b = 3;
    setup.columns.int_bank_a = 4;
    setup.columns.int_bank_b = 5;
    setup.columns.knock_counter = 6;
    setup.options.blm_analysis = true;
    setup.options.int_analysis = true;
    setup.options.dual_bank = true;
    setup.options.knock_analysis = true;
    setup.tune.integrator_min = 65;
    setup.tune.integrator_max = 135;
    setup.tune.integrator_reduction = 0.38;
    setup.filters = {{7, FilterOperation::GreaterThan, 1}, {8, FilterOperation::IsTrue, 0}};
    setup.steady_state.enabled = steady_state != SteadyState::Off;
    setup.steady_state.throttle_column = 7;
    setup.steady_state.map_column = 1;
    setup.steady_state.map_to_kpa = 0.5;
    if (steady_state == SteadyState::ByTime)
        setup.steady_state.time = TimeColumn{9, 0.001};
    setup.tune.steady_throttle_spread = 4;
    setup.tune.steady_map_spread = 3;
    setup.tune.steady_window = 0.1;
    setup.tune.steady_hold_off = 0.15;
    if (steady_state == SteadyState::ByRecords) {
        setup.tune.steady_throttle_spread = 8;
        setup.tune.steady_hold_off = 2;
    }
    return setup;
}

// A field as loggers and damaged files write them: plain numbers mostly, then blanks, words, quotes, bytes
// that are not ASCII or not UTF-8 at all.
QByteArray random_field(QRandomGenerator &random, int column)
{
    switch (random.bounded(40)) {
    case 0: return "";
    case 1: return " 12.5 ";
    case 2: return "\"1,5\"";
    case 3: return "nan";
    case 4: return "\xc3\xa9t\xc3\xa9";
    case 5: return "\xe2\x82";
    case 6: return "\xef\xbb\xbf" "7";
    case 7: return "1e3";
    case 8: return "on";
    case 9: return "OFF";
    default: break;
    }
    if (column == 6) // a knock counter that mostly rises, sometimes resets
        return QByteArray::number(random.bounded(3) == 0 ? random.bounded(5) : random.bounded(100));
    if (column == 8)
        return random.bounded(2) ? "closed" : "open";
    return QByteArray::number(random.bounded(-50, 7000) / 4.0, 'f', random.bounded(3));
}

// Throttle, MAP and a time in milliseconds that a drive moves: mostly steady, now and then a transient, and
// times that repeat, pause or go back as joined logs do.
struct RandomDrive {
    double throttle = 20;
    double map = 60;
    qint64 time = 0;
    int throttle_gap = 0; // records left in which the logger wrote no throttle
    int map_gap = 0;

    void step(QRandomGenerator &random)
    {
        throttle_gap = throttle_gap > 0 ? throttle_gap - 1 : (random.bounded(30) == 0 ? random.bounded(1, 9) : 0);
        map_gap = map_gap > 0 ? map_gap - 1 : (random.bounded(30) == 0 ? random.bounded(1, 9) : 0);
        throttle = qBound(5.0, throttle + (random.bounded(12) == 0 ? random.bounded(-30, 30) : random.bounded(-1, 2)),
                          95.0);
        map = qBound(20.0, map + (random.bounded(12) == 0 ? random.bounded(-20, 20) : random.bounded(-1, 2) * 0.5),
                     100.0);
        switch (random.bounded(40)) {
        case 0: break;                                       // the same time again
        case 1: time -= random.bounded(1, 3000); break;      // back: the next log of a joined file
        case 2: time += random.bounded(200, 2000); break;    // a pause
        default: time += 40 + random.bounded(30); break;
        }
    }

    QByteArray field(QRandomGenerator &random, int column) const
    {
        switch (column) {
        case 1: return map_gap > 0 ? "-" : QByteArray::number(map, 'f', 1);
        case 7: return throttle_gap > 0 ? "-" : QByteArray::number(throttle, 'f', 1);
        case 9: return QByteArray::number(time);
        default: return random_field(random, column);
        }
    }
};

QByteArray random_log(quint32 seed, int lines)
{
    QRandomGenerator random(seed);
    RandomDrive drive;
    QByteArray log = "title\n" + header + "\n";
    for (int line = 0; line < lines; ++line) {
        int fields = field_count;
        switch (random.bounded(30)) {
        case 0: fields = field_count + 1; break; // too many: malformed
        case 1: fields = 1 + random.bounded(field_count - 1); break; // too few: padded
        case 2: log += "\n"; continue;
        case 3: log += header + "\n"; continue;
        default: break;
        }
        drive.step(random);
        for (int column = 0; column < fields; ++column) {
            if (column > 0)
                log += random.bounded(50) == 0 ? "\r" : ",";
            // Now and then a field of the drive is as odd as any other.
            log += random.bounded(10) == 0 ? random_field(random, column) : drive.field(random, column);
        }
        log += random.bounded(4) == 0 ? "\r\n" : "\n";
    }
    if (random.bounded(2))
        log += "1000,50,128,128,128,128,99,5,closed,1"; // a last line without a line end
    return log;
}

// What reading a log gave.
struct Reading {
    RunResults results;
    quint64 malformed = 0;
    bool cancelled = false;
};

// The plain reading: one processor, record after record, as the log reads them one by one.
Reading read_plainly(LogFile &log, const ProcessingSetup &setup, const ParameterDictionary &dictionary)
{
    LogProcessor processor(setup, dictionary);
    processor.start_log();
    log.rewind();
    CsvRecord record;
    while (log.read_record(record))
        processor.process_record(record);
    Reading result;
    result.results = processor.take_results();
    result.malformed = log.malformed_count();
    return result;
}

// The reading of the scanner, with its pieces on `threads` threads.
Reading scan(LogFile &log, const ProcessingSetup &setup, const ParameterDictionary &dictionary, int threads,
             qint64 piece_bytes, RunControl &control)
{
    RecordStage stage(setup);
    const LogScanResult scanned = LogScanner(setup, dictionary, LogScanner::Options{threads, piece_bytes})
                                      .scan(log, stage, control);
    Reading result;
    result.results = stage.take_results();
    result.malformed = scanned.malformed;
    result.cancelled = scanned.cancelled;
    return result;
}

bool same_bits(const void *a, const void *b, size_t size)
{
    // An empty list may have no storage at all, and memcmp must not be handed a null pointer.
    return size == 0 || std::memcmp(a, b, size) == 0;
}

void compare_results(const Reading &actual, const Reading &expected)
{
    QCOMPARE(actual.malformed, expected.malformed);
    QCOMPARE(actual.results.records_accepted, expected.results.records_accepted);
    QCOMPARE(actual.results.records_rejected, expected.results.records_rejected);
    QCOMPARE(actual.results.records_unsteady, expected.results.records_unsteady);
    QCOMPARE(actual.results.rejected_by_filter, expected.results.rejected_by_filter);
    QCOMPARE(actual.results.trim_vectors.size(), expected.results.trim_vectors.size());
    QCOMPARE(actual.results.knock_points.size(), expected.results.knock_points.size());
    QVERIFY(same_bits(actual.results.trim_vectors.constData(), expected.results.trim_vectors.constData(),
                      sizeof(TrimVector) * size_t(expected.results.trim_vectors.size())));
    QVERIFY(same_bits(actual.results.knock_points.constData(), expected.results.knock_points.constData(),
                      sizeof(KnockPoint) * size_t(expected.results.knock_points.size())));
}

} // namespace

Q_DECLARE_METATYPE(SteadyState)

class TestLogScanner : public QObject {
    Q_OBJECT

    FixtureFolder folder;
    ParameterDictionary dictionary;

private slots:
    void pieces_on_threads_read_as_one_thread_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<int>("threads");
        QTest::addColumn<qint64>("piece_bytes");
        QTest::addColumn<SteadyState>("steady_state");
        QTest::addColumn<bool>("from_retard");
        // Pieces of a few bytes cut nearly every line (and start a thread each): one log is enough for them.
        for (quint32 seed = 1; seed <= 3; ++seed) {
            for (const int threads : {1, 2, 4}) {
                for (const qint64 piece_bytes : {qint64(100), qint64(4096)}) {
                    QTest::addRow("seed %u, %d threads, %lld-byte pieces", seed, threads, piece_bytes)
                        << seed << threads << piece_bytes << SteadyState::Off << false;
                    // The knock column read as a retard: a rise over the record before, across cuts too.
                    QTest::addRow("seed %u, %d threads, %lld-byte pieces, knock from retard", seed, threads,
                                  piece_bytes)
                        << seed << threads << piece_bytes << SteadyState::Off << true;
                }
            }
        }
        QTest::addRow("seed 4, 2 threads, 7-byte pieces") << 4u << 2 << qint64(7) << SteadyState::Off << false;
        QTest::addRow("seed 4, 2 threads, 7-byte pieces, knock from retard") << 4u << 2 << qint64(7) << SteadyState::Off
                                                                            << true;
        // More threads than the pool runs at once: the parts no pool thread takes up run on the caller.
        QTest::addRow("seed 4, 40 threads, 300-byte pieces, steady state by time")
            << 4u << 40 << qint64(300) << SteadyState::ByTime << false;
        // A verdict that depends on the history before a cut shows only where a cut falls near a transient or
        // a gap in the readings: more logs and more cuts.
        const QVector<QPair<SteadyState, const char *>> steady_states{
            {SteadyState::ByTime, "by time"}, {SteadyState::ByRecords, "by records"}};
        for (const auto &steady_state : steady_states) {
            for (quint32 seed = 1; seed <= 6; ++seed) {
                for (const qint64 piece_bytes : {qint64(100), qint64(1000)}) {
                    QTest::addRow("seed %u, 4 threads, %lld-byte pieces, steady state %s", seed, piece_bytes,
                                  steady_state.second)
                        << seed << 4 << piece_bytes << steady_state.first << false;
                }
            }
            QTest::addRow("seed 7, 2 threads, 7-byte pieces, steady state %s", steady_state.second)
                << 7u << 2 << qint64(7) << steady_state.first << false;
        }
    }

    void pieces_on_threads_read_as_one_thread()
    {
        QFETCH(quint32, seed);
        QFETCH(int, threads);
        QFETCH(qint64, piece_bytes);
        QFETCH(SteadyState, steady_state);
        QFETCH(bool, from_retard);
        const QString path = folder.write(QStringLiteral("random%1.csv").arg(seed), random_log(seed, 3000));
        LogFile log(path, nullptr);
        QVERIFY(log.is_valid());
        ProcessingSetup setup = every_analysis(steady_state);
        if (from_retard) {
            setup.columns.knock_retard = setup.columns.knock_counter;
            setup.columns.knock_counter = -1;
            setup.options.knock_from_retard = true;
        }

        const Reading expected = read_plainly(log, setup, dictionary);
        QVERIFY(!expected.results.knock_points.isEmpty());
        // The rule must have had work on both sides: records it kept and records it held back.
        if (steady_state != SteadyState::Off) {
            QVERIFY(expected.results.records_unsteady > 100);
            QVERIFY(expected.results.records_accepted > 100);
        }
        RunControl control;
        const Reading actual = scan(log, setup, dictionary, threads, piece_bytes, control);
        QVERIFY(!actual.cancelled);
        compare_results(actual, expected);
        QCOMPARE(control.records_read(), expected.results.records_accepted + expected.results.records_rejected);
    }

    // Lines longer than a log line may be, at the start, in the middle and at the very end, with and without
    // a line end, and a UTF-16 log that is read on one thread.
    void odd_logs_read_as_one_thread_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray long_line(int(LogFile::max_line_length) + 2, '1');
        const QByteArray record = "1000,50,140,120,128,128,3,5,closed,10\n";
        QTest::newRow("long skipped line") << header + "\n" + long_line + "\n" + record + record;
        QTest::newRow("long record line") << header + "\n\n" + record + long_line + "\n" + record;
        QTest::newRow("long last line") << header + "\n\n" + record + long_line;
        QTest::newRow("just long enough") << header + "\n\n" + record
                + QByteArray(int(LogFile::max_line_length), '2') + "\r\n" + record;
        QTest::newRow("long line of two-byte characters")
            << header + "\n\n" + record + QByteArray(int(LogFile::max_line_length) / 2 + 1, 'x').replace("x", "\xc3\xa9")
                + "\n" + record;
        QTest::newRow("no records") << header + "\n";
        QTest::newRow("only a header line") << header;
        QString utf16 = QString::fromUtf8(header + "\n\n" + record + record);
        QByteArray utf16_bytes("\xff\xfe");
        utf16_bytes.append(reinterpret_cast<const char *>(utf16.utf16()), utf16.size() * 2);
        QTest::newRow("UTF-16") << utf16_bytes;
    }

    void odd_logs_read_as_one_thread()
    {
        QFETCH(QByteArray, bytes);
        LogFile log(folder.write(QStringLiteral("odd.csv"), bytes), nullptr);
        QVERIFY(log.is_valid());
        const ProcessingSetup setup = every_analysis(SteadyState::ByTime);
        const Reading expected = read_plainly(log, setup, dictionary);
        for (const int threads : {1, 2}) {
            RunControl control;
            compare_results(scan(log, setup, dictionary, threads, 4096, control), expected);
        }
    }

    // Real logs as a run reads them by default, one with a time column in milliseconds, one without.
    void real_logs_read_as_one_thread_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("rpm_column"); // where the dictionary finds none
        QTest::newRow("time in ms") << "aldl-io_lt1_two-bank_blm-int_knock.csv" << 2;
        QTest::newRow("no time") << "obd1-gm_two-bank_blm-int_knockcounts_onoff-flags.csv" << -1;
    }

    void real_logs_read_as_one_thread()
    {
        QFETCH(QString, file);
        QFETCH(int, rpm_column);
        const QString path = Datalogs::path(file.toUtf8().constData());
        if (path.isEmpty())
            QSKIP("shared datalogs not present");
        LogFile log(path, nullptr);
        QVERIFY(log.is_valid());
        ParameterDictionary detected;
        detected.set_header(log.header());
        ProcessingSetup setup;
        const ColumnMapping detected_columns = ColumnMapping::of_dictionary(detected);
        setup.columns = detected_columns.analysis_columns();
        if (rpm_column >= 0)
            setup.columns.rpm = rpm_column;
        setup.options = decide_options(setup.columns, false).options;
        setup.tune = default_tune_values();
        setup.filters = automatic_filters(detected_columns);
        setup.steady_state = steady_state_setup(find_time_column(detected.header()), detected_columns);
        QVERIFY(setup.steady_state.enabled);

        // A log without a time column compares with the record before alone: a tighter limit finds changes.
        if (!setup.steady_state.time.exists())
            setup.tune.steady_map_spread = 1;
        const Reading expected = read_plainly(log, setup, detected);
        QVERIFY(expected.results.records_unsteady > 0);
        for (const int threads : {2, 4}) {
            for (const qint64 piece_bytes : {qint64(300), qint64(5000)}) {
                RunControl control;
                compare_results(scan(log, setup, detected, threads, piece_bytes, control), expected);
            }
        }
    }

    void a_cancelled_run_says_so_and_makes_no_results()
    {
        LogFile log(folder.write(QStringLiteral("cancelled.csv"), random_log(5, 5000)), nullptr);
        RunInputs inputs;
        inputs.logs = {RunLog{log.path(), std::shared_ptr<LogFile>(&log, [](LogFile *) {})}};
        inputs.setup = every_analysis();
        inputs.threads = 2;
        RunControl control;
        control.cancel();
        QStringList lines;
        const RunOutcome outcome =
            run_analysis(inputs, control, [&lines](const QString &line) { lines.append(line); });
        QCOMPARE(outcome.end, RunOutcome::End::Cancelled);
        QVERIFY(outcome.results.trim_vectors.isEmpty());
        QCOMPARE(lines.last(), QStringLiteral("Run cancelled."));
    }
};

QTEST_GUILESS_MAIN(TestLogScanner)
#include "test_log_scanner.moc"
