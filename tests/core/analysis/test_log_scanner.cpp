/*
 * Checks that a log cut into pieces and scanned on one or more threads gives the same result as
 * one processor fed record by record. The logs are either random but repeatable from a seed, or
 * built by hand around overlong lines and a UTF-16 encoding; each is written to the fixture folder
 * and opened as a LogFile. read_plainly makes the expected result, LogScanner makes the actual one
 * from the same LogFile, and compare_results holds the two against each other. The last test
 * drives run_analysis with a control cancelled beforehand.
 */
#include "core/analysis/LogScanner.h"

#include "core/analysis/AnalysisRun.h"
#include "core/analysis/RunControl.h"
#include "core/mapping/CsvRecord.h"
#include "core/mapping/LogFile.h"
#include "support/FixtureFolder.h"

#include <QRandomGenerator>
#include <QTest>

#include <cstring>

namespace {

// Columns: RPM, MAP, BLM A, BLM B, INT A, INT B, KNOCK, TPS, CL.
const QByteArray header = "RPM,MAP,BLM A,BLM B,INT A,INT B,KNOCK,TPS,CL";

// The column numbers are positions in `header`, so both must change together, and so must the
// field counts in random_log.
ProcessingSetup every_analysis()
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
    // Filters name their column by position too: 7 is TPS and 8 is CL. With both in place the
    // comparison covers rejected records and the counts per filter, not just accepted ones.
    setup.filters = {{7, FilterOperation::GreaterThan, 1}, {8, FilterOperation::IsTrue, 0}};
    return setup;
}

// A field as loggers and damaged files write them: plain numbers mostly, then blanks, words, quotes, bytes
// that are not ASCII or not UTF-8 at all.
QByteArray random_field(QRandomGenerator &random, int column)
{
    // Ten of the 40 equally likely values pick an odd field, so about a quarter of the fields in
    // any column are odd.
    switch (random.bounded(40)) {
    case 0: return "";
    case 1: return " 12.5 ";
    case 2: return "\"1,5\"";
    case 3: return "nan";
    case 4: return "\xc3\xa9t\xc3\xa9";
    case 5: return "\xe2\x82";
    // The literal is split because a hex escape takes in every hex digit that follows: written as
    // one, the 7 would become part of the last escape.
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
    // Gives quarters from -12.5 to 1749.75, written with zero to two decimals.
    return QByteArray::number(random.bounded(-50, 7000) / 4.0, 'f', random.bounded(3));
}

// The generator is seeded, so the same seed and line count give the same bytes and a failing row
// can be run again.
QByteArray random_log(quint32 seed, int lines)
{
    QRandomGenerator random(seed);
    QByteArray log = "title\n" + header + "\n";
    for (int line = 0; line < lines; ++line) {
        int fields = 9;
        switch (random.bounded(30)) {
        case 0: fields = 10; break; // too many: malformed
        case 1: fields = 1 + random.bounded(8); break; // too few: padded
        // `continue` skips the field loop and the line end below, so these two cases must add
        // their own "\n".
        case 2: log += "\n"; continue;
        case 3: log += header + "\n"; continue;
        default: break;
        }
        for (int column = 0; column < fields; ++column) {
            // About one separator in 50 is a bare CR inside the line. Both readings must make the
            // same thing of it, wherever a piece is cut.
            if (column > 0)
                log += random.bounded(50) == 0 ? "\r" : ",";
            log += random_field(random, column);
        }
        log += random.bounded(4) == 0 ? "\r\n" : "\n";
    }
    if (random.bounded(2))
        log += "1000,50,128,128,128,128,99,5,closed"; // a last line without a line end
    return log;
}

// The plain reading: one processor, record after record, as the log reads them one by one.
LogScanResult read_plainly(LogFile &log, const ProcessingSetup &setup, const ParameterDictionary &dictionary)
{
    LogProcessor processor(setup, dictionary);
    processor.start_log();
    // Each reading has to start at the top, as the same LogFile serves several readings in a test.
    // The loop leaves it read to the end, and that is how the scanner receives it.
    log.rewind();
    CsvRecord record;
    while (log.read_record(record))
        processor.process_record(record);
    LogScanResult result;
    result.results = processor.take_results();
    result.malformed = log.malformed_count();
    return result;
}

// Compares bytes, not values: a difference in the last bit of a double fails here, while QCOMPARE
// on doubles lets small differences pass.
bool same_bits(const void *a, const void *b, size_t size)
{
    return std::memcmp(a, b, size) == 0;
}

// A failing QCOMPARE or QVERIFY returns from this helper only. The test is marked as failed, but
// its caller runs on.
void compare_results(const LogScanResult &actual, const LogScanResult &expected)
{
    QCOMPARE(actual.malformed, expected.malformed);
    QCOMPARE(actual.results.records_accepted, expected.results.records_accepted);
    QCOMPARE(actual.results.records_rejected, expected.results.records_rejected);
    QCOMPARE(actual.results.rejected_by_filter, expected.results.rejected_by_filter);
    // The sizes must be compared before the bytes: the lengths below come from `expected` alone,
    // and a shorter actual list would be read past its end.
    QCOMPARE(actual.results.trim_vectors.size(), expected.results.trim_vectors.size());
    QCOMPARE(actual.results.knock_points.size(), expected.results.knock_points.size());
    QVERIFY(same_bits(actual.results.trim_vectors.constData(), expected.results.trim_vectors.constData(),
                      sizeof(TrimVector) * size_t(expected.results.trim_vectors.size())));
    QVERIFY(same_bits(actual.results.knock_points.constData(), expected.results.knock_points.constData(),
                      sizeof(KnockPoint) * size_t(expected.results.knock_points.size())));
}

} // namespace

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
        for (const quint32 seed : {1u, 2u, 3u, 4u}) {
            for (const int threads : {1, 2, 4}) {
                // Seven bytes is shorter than nearly every line, so cuts fall inside fields and
                // line ends; 4096 bytes holds many whole lines. With four seeds and three thread
                // counts this makes 36 rows.
                for (const qint64 piece_bytes : {qint64(7), qint64(100), qint64(4096)}) {
                    QTest::addRow("seed %u, %d threads, %lld-byte pieces", seed, threads, piece_bytes)
                        << seed << threads << piece_bytes;
                }
            }
        }
    }

    void pieces_on_threads_read_as_one_thread()
    {
        QFETCH(quint32, seed);
        QFETCH(int, threads);
        QFETCH(qint64, piece_bytes);
        const QString path = folder.write(QStringLiteral("random%1.csv").arg(seed), random_log(seed, 3000));
        LogFile log(path, nullptr);
        QVERIFY(log.is_valid());
        const ProcessingSetup setup = every_analysis();

        const LogScanResult expected = read_plainly(log, setup, dictionary);
        // Two empty lists would compare as equal, so the log must yield knock points for the
        // comparison to mean anything.
        QVERIFY(!expected.results.knock_points.isEmpty());
        RunControl control;
        const LogScanResult actual =
            LogScanner(setup, dictionary, LogScanner::Options{threads, piece_bytes}).scan(log, control);
        QVERIFY(!actual.cancelled);
        compare_results(actual, expected);
        // Progress counts the records that reached a verdict, accepted or rejected; malformed
        // lines are compared apart from them.
        QCOMPARE(control.records_read(), expected.results.records_accepted + expected.results.records_rejected);
    }

    // Lines longer than a log line may be, at the start, in the middle and at the very end, with and without
    // a line end, and a UTF-16 log that is read on one thread.
    void odd_logs_read_as_one_thread_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray long_line(int(LogFile::max_line_length) + 2, '1');
        const QByteArray record = "1000,50,140,120,128,128,3,5,closed\n";
        // The long line stands directly after the header, where most other rows have a blank line.
        QTest::newRow("long skipped line") << header + "\n" + long_line + "\n" + record + record;
        QTest::newRow("long record line") << header + "\n\n" + record + long_line + "\n" + record;
        QTest::newRow("long last line") << header + "\n\n" + record + long_line;
        QTest::newRow("just long enough") << header + "\n\n" + record
                + QByteArray(int(LogFile::max_line_length), '2') + "\r\n" + record;
        // Each character takes two bytes, so the line is over the limit in bytes with only about
        // half as many characters.
        QTest::newRow("long line of two-byte characters")
            << header + "\n\n" + record + QByteArray(int(LogFile::max_line_length) / 2 + 1, 'x').replace("x", "\xc3\xa9")
                + "\n" + record;
        QTest::newRow("no records") << header + "\n";
        QTest::newRow("only a header line") << header;
        QString utf16 = QString::fromUtf8(header + "\n\n" + record + record);
        // The mark announces little-endian UTF-16, while utf16() hands out units in the byte order
        // of the machine, so the two agree on a little-endian one. Each unit is two bytes, hence
        // size() * 2.
        QByteArray utf16_bytes("\xff\xfe");
        utf16_bytes.append(reinterpret_cast<const char *>(utf16.utf16()), utf16.size() * 2);
        QTest::newRow("UTF-16") << utf16_bytes;
    }

    void odd_logs_read_as_one_thread()
    {
        QFETCH(QByteArray, bytes);
        LogFile log(folder.write(QStringLiteral("odd.csv"), bytes), nullptr);
        QVERIFY(log.is_valid());
        const ProcessingSetup setup = every_analysis();
        const LogScanResult expected = read_plainly(log, setup, dictionary);
        for (const int threads : {1, 2}) {
            RunControl control;
            compare_results(LogScanner(setup, dictionary, LogScanner::Options{threads, 4096}).scan(log, control),
                            expected);
        }
    }

    void a_cancelled_run_says_so_and_makes_no_results()
    {
        LogFile log(folder.write(QStringLiteral("cancelled.csv"), random_log(5, 5000)), nullptr);
        RunInputs inputs;
        // The log lives on the stack, so the shared pointer gets a deleter that does nothing.
        // `log` is declared before `inputs` and therefore outlives it.
        inputs.logs = {RunLog{log.path(), std::shared_ptr<LogFile>(&log, [](LogFile *) {})}};
        inputs.setup = every_analysis();
        inputs.threads = 2;
        RunControl control;
        // Cancelling before the run starts keeps the outcome independent of thread timing.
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
