/*
 * Checks how datalog records become trim vectors and knock points, and how the mapped columns
 * decide which analyses run. Arithmetic tests push a single record through LogProcessor and take
 * its results. Tests that depend on whole logs write a CSV file into a temporary directory, open
 * it as a LogFile and send it through read_logs by way of run_over, which can also collect the
 * analysis log lines. The parameter dictionary is shared by the tests, so one that sets a header
 * on it has to reset it again.
 */
#include "core/analysis/reading/AnalysisColumns.h"
#include "core/analysis/reading/AnalysisLogText.h"
#include "core/analysis/reading/AnalysisOptions.h"
#include "core/analysis/reading/AnalysisRun.h"
#include "core/analysis/reading/LogProcessor.h"
#include "core/analysis/reading/RecordArithmetic.h"
#include "core/analysis/reading/RunControl.h"
#include "core/mapping/CsvRecord.h"
#include "core/mapping/LogFile.h"
#include "core/mapping/ParameterDictionary.h"
#include "support/Datalogs.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>
#include <memory>

// QTest columns can hold these enums only as metatypes, and the macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(TrimFormat)
Q_DECLARE_METATYPE(ParameterId)

namespace {

// Columns of every test record: RPM, MAP, BLM A, BLM B, INT A, INT B, knock counter, MAF, coolant.
const QString test_header = QStringLiteral("RPM,MAP,BLM A,BLM B,INT A,INT B,KNOCK,MAF,COOLANT");

AnalysisColumns test_columns()
{
    // The numbers are positions in test_header, so both must change together. Coolant, column 8,
    // has no field here and is reached only through a filter rule that names its column.
    AnalysisColumns columns;
    columns.rpm = 0;
    columns.map = 1;
    columns.blm_bank_a = 2;
    columns.blm_bank_b = 3;
    columns.int_bank_a = 4;
    columns.int_bank_b = 5;
    columns.knock_counter = 6;
    columns.maf = 7;
    return columns;
}

AnalysisOptions options_of(bool blm, bool int_analysis, bool dual_bank, bool knock)
{
    // maf_mode is not set here and keeps its default value.
    AnalysisOptions options;
    options.blm_analysis = blm;
    options.int_analysis = int_analysis;
    options.dual_bank = dual_bank;
    options.knock_analysis = knock;
    return options;
}

ProcessingSetup setup_of(AnalysisOptions options, TrimFormat format = TrimFormat::Raw,
                         QVector<FilterRule> filters = {})
{
    ProcessingSetup setup;
    setup.columns = test_columns();
    setup.options = options;
    setup.trim_format = format;
    // The limits are percentages of the integrator multiplier, and the reduction is the share of
    // its deviation that reaches the trim. Raw INT 84 is 84 / 128 = 65.625 %, a deviation of
    // -0.34375; times 0.38 that is -0.130625, so a neutral BLM gives 86.9375.
    setup.tune.integrator_min = 65;
    setup.tune.integrator_max = 135;
    setup.tune.integrator_reduction = 0.38;
    setup.filters = std::move(filters);
    return setup;
}

CsvRecord record_of(const QString &line)
{
    CsvRecord record;
    split_csv_line(line, true, false, record);
    return record;
}

// The first trim vector a single record makes.
float trim_of(const ProcessingSetup &setup, const ParameterDictionary &dictionary, const QString &line)
{
    LogProcessor processor(setup, dictionary);
    processor.process_record(record_of(line));
    const RunResults results = processor.take_results();
    // The QTest check macros leave the function with a plain return, which a function returning a
    // float cannot use, so a wrong count ends the program instead.
    if (results.trim_vectors.size() != 1)
        qFatal("expected one trim vector");
    return results.trim_vectors.first().trim;
}

QList<qint32> knock_counts(const RunResults &results)
{
    QList<qint32> counts;
    for (const KnockPoint &point : results.knock_points)
        counts.append(point.count);
    return counts;
}

} // namespace

class TestLogProcessor : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // QTest uses one test object for all its test functions, so the state of this dictionary
    // carries over from one to the next.
    ParameterDictionary dictionary;

    QString write_log(const QString &name, const QStringList &data_lines, const QString &second_line = "0,0,0,0,0,0,0,0,0")
    {
        const QString path = dir.filePath(name);
        // Opening for writing empties an older file, so tests may reuse a name such as a.csv. The
        // file is flushed and closed when this object goes out of scope, before the caller opens
        // the path as a log.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write test log");
        // The line after the header is never read as a record, so it holds a filler. Were it read,
        // its knock count of 0 would replace the starting baseline and spoil the expected counts.
        file.write((test_header + "\n" + second_line + "\n").toUtf8());
        for (const QString &line : data_lines)
            file.write((line + "\n").toUtf8());
        return path;
    }

    // Processes whole logs as a run does and returns the results; the analysis log lines go to `lines`.
    RunResults run_over(const QMap<QString, LogFile *> &logs, const ProcessingSetup &setup, QStringList *lines = nullptr)
    {
        QVector<RunLog> run_logs;
        // The map iterates by rising path, and that becomes the order of the run. The logs live in
        // the calling test, so the shared pointer gets a deleter that does nothing; the caller
        // must keep them alive until this returns.
        for (auto log = logs.cbegin(); log != logs.cend(); ++log)
            run_logs.append(RunLog{log.key(), std::shared_ptr<LogFile>(log.value(), [](LogFile *) {})});
        RunControl control;
        // The callback is passed even when nobody wants the lines, hence the null check inside it.
        return read_logs(run_logs, setup, dictionary, 1, control, [lines](const QString &line) {
                   if (lines)
                       lines->append(line);
               }).results;
    }

private slots:
    void trim_follows_format_and_banks_data()
    {
        QTest::addColumn<TrimFormat>("format");
        QTest::addColumn<bool>("dual_bank");
        QTest::addColumn<QString>("line");
        QTest::addColumn<float>("trim");
        // Raw trims are counts around 128, so the trim is count / 128 x 100: 140 gives 109.375.
        QTest::newRow("raw 128 is no correction") << TrimFormat::Raw << false << "1000,50,128,0,0,0,0,0,90" << 100.0f;
        QTest::newRow("raw 140") << TrimFormat::Raw << false << "1000,50,140,0,0,0,0,0,90" << 109.375f;
        // A signed percentage is added to 100. The expected value shows the rounding of 32-bit
        // floats, but QCOMPARE lets floats differ by about one part in 100000, so 105 would pass
        // too.
        QTest::newRow("signed percent 5") << TrimFormat::SignedPercent << false << "1000,50,5,0,0,0,0,0,90"
                                         << 104.99999f;
        QTest::newRow("full percent 95") << TrimFormat::FullPercent << false << "1000,50,95,0,0,0,0,0,90" << 95.0f;
        // The banks are averaged before conversion: 120 and 136 give 128, no correction. Without
        // dual bank the same record yields 120 / 128 = 93.75 %.
        QTest::newRow("dual bank raw 120 and 136") << TrimFormat::Raw << true << "1000,50,120,136,0,0,0,0,90"
                                                  << 100.0f;
        QTest::newRow("bank B ignored without dual bank") << TrimFormat::Raw << false
                                                          << "1000,50,120,136,0,0,0,0,90" << 93.75f;
        // A field that is no number, "nan" and an empty field all read as 0. What 0 means depends
        // on the format: no correction as a signed percentage, but a trim of 0 as a raw count or
        // full percentage.
        QTest::newRow("text reads 0: raw") << TrimFormat::Raw << false << "1000,50,abc,0,0,0,0,0,90" << 0.0f;
        QTest::newRow("text reads 0: signed percent") << TrimFormat::SignedPercent << false
                                                      << "1000,50,nan,0,0,0,0,0,90" << 100.0f;
        QTest::newRow("text reads 0: full percent") << TrimFormat::FullPercent << false
                                                    << "1000,50,,0,0,0,0,0,90" << 0.0f;
    }

    void trim_follows_format_and_banks()
    {
        QFETCH(TrimFormat, format);
        QFETCH(bool, dual_bank);
        QFETCH(QString, line);
        QFETCH(float, trim);
        // INT analysis stays off, so the trim comes from the BLM columns alone.
        QCOMPARE(trim_of(setup_of(options_of(true, false, dual_bank, false), format), dictionary, line), trim);
    }

    void trim_vector_keeps_place_and_leaves_maf_at_zero()
    {
        LogProcessor processor(setup_of(options_of(true, false, false, false)), dictionary);
        // The MAF column holds 33.5, yet the vector's maf must stay 0 with these options.
        processor.process_record(record_of("2450.5,87.25,128,0,0,0,0,33.5,90"));
        // value(0) gives a default vector when the list is empty, so a missing result fails the
        // comparisons below instead of reading out of bounds.
        const TrimVector vector = processor.take_results().trim_vectors.value(0);
        QCOMPARE(vector.rpm, 2450.5f);
        QCOMPARE(vector.map, 87.25f);
        QCOMPARE(vector.maf, 0.0f);
    }

    void integrator_counts_only_within_its_limits_data()
    {
        // Raw counts give exact multipliers: INT 84 is 65.625 %, 172 is 134.375 %, 96 is 75 %, 160 is 125 %.
        QTest::addColumn<double>("min_percent");
        QTest::addColumn<double>("max_percent");
        QTest::addColumn<TrimFormat>("format");
        QTest::addColumn<QString>("int_value");
        QTest::addColumn<float>("trim");
        // 83 / 128 is 64.84 %, outside the limits, so the integrator is left out entirely rather
        // than clamped and the neutral BLM alone gives 100.
        QTest::newRow("below default min") << 65.0 << 135.0 << TrimFormat::Raw << "83" << 100.0f;
        QTest::newRow("above default min") << 65.0 << 135.0 << TrimFormat::Raw << "84" << 86.9375f;
        QTest::newRow("below default max") << 65.0 << 135.0 << TrimFormat::Raw << "172" << 113.0625f;
        // 173 / 128 is 135.16 %, just past the upper limit.
        QTest::newRow("above default max") << 65.0 << 135.0 << TrimFormat::Raw << "173" << 100.0f;
        // Both limits are inclusive: exactly 75 % still counts and gives 100 - 25 x 0.38 = 90.5,
        // while 95 / 128 = 74.22 % does not.
        QTest::newRow("exactly at min") << 75.0 << 125.0 << TrimFormat::Raw << "96" << 90.5f;
        QTest::newRow("just below min") << 75.0 << 125.0 << TrimFormat::Raw << "95" << 100.0f;
        QTest::newRow("exactly at max") << 75.0 << 125.0 << TrimFormat::Raw << "160" << 109.5f;
        QTest::newRow("just above max") << 75.0 << 125.0 << TrimFormat::Raw << "161" << 100.0f;
        // 65 % held as a 32-bit float is 64.99999761...: below the limit of 65.
        QTest::newRow("float multiplier just under 65") << 65.0 << 135.0 << TrimFormat::FullPercent << "65"
                                                        << 100.0f;
    }

    void integrator_counts_only_within_its_limits()
    {
        QFETCH(double, min_percent);
        QFETCH(double, max_percent);
        QFETCH(TrimFormat, format);
        QFETCH(QString, int_value);
        QFETCH(float, trim);
        ProcessingSetup setup = setup_of(options_of(true, true, false, false), format);
        setup.tune.integrator_min = min_percent;
        setup.tune.integrator_max = max_percent;
        // A BLM without correction, 128 as a raw count and 100 as a full percentage, so that any
        // deviation from 100 comes from the integrator.
        const QString blm = format == TrimFormat::Raw ? "128" : "100";
        QCOMPARE(trim_of(setup, dictionary, "1000,50," + blm + ",0," + int_value + ",0,0,0,90"), trim);
    }

    void integrator_banks_are_averaged_in_dual_bank()
    {
        // INT 150 and 170 average to 160 (125 %): settled within 75..125, so 1 + 0.25 x 0.38.
        ProcessingSetup setup = setup_of(options_of(true, true, true, false));
        // The BLM banks 120 and 136 average to 128, no correction, which leaves only the
        // integrator's share in the result.
        setup.tune.integrator_min = 75;
        setup.tune.integrator_max = 125;
        QCOMPARE(trim_of(setup, dictionary, "1000,50,120,136,150,170,0,0,90"), 109.5f);
    }

    void knock_counter_conversion_data()
    {
        // The conversion cuts the fraction off toward zero and then keeps the value modulo 2^32.
        // Values that are not finite give 0.
        QTest::addColumn<double>("value");
        QTest::addColumn<quint32>("counter");
        QTest::newRow("plain") << 3.0 << 3u;
        QTest::newRow("fraction truncated") << 3.9 << 3u;
        QTest::newRow("negative fraction truncated toward zero") << -0.5 << 0u;
        // Negative values wrap around from the top: -1 becomes 2^32 - 1, and -3.9 is first cut to
        // -3, giving 2^32 - 3.
        QTest::newRow("minus one") << -1.0 << 4294967295u;
        QTest::newRow("minus three point nine") << -3.9 << 4294967293u;
        // 4294967301 is 2^32 + 5, which leaves 5.
        QTest::newRow("beyond 32 bits") << 4294967301.0 << 5u;
        QTest::newRow("1e20") << 1e20 << 1661992960u;
        // This is 2^64 + 4096, so even a value too large for a 64-bit integer must keep its
        // remainder of 4096; the negative one gives 2^32 - 4096.
        QTest::newRow("beyond 64 bits") << 18446744073709555712.0 << 4096u;
        QTest::newRow("beyond 64 bits negative") << -18446744073709555712.0 << 4294963200u;
        // A double this large is a multiple of 2^32, so the remainder really is 0.
        QTest::newRow("huge") << 1e300 << 0u;
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << 0u;
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << 0u;
    }

    void knock_counter_conversion()
    {
        QFETCH(double, value);
        QFETCH(quint32, counter);
        QCOMPARE(knock_counter_value(value), counter);
    }

    void knock_rise_is_twos_complement()
    {
        // The current count comes first, the previous one second. The unsigned difference is read
        // as a signed 32-bit number, so a rise of 2^31 or more turns negative.
        QCOMPARE(knock_rise(5, 2), 3);
        QCOMPARE(knock_rise(0x80000000u, 0), std::numeric_limits<qint32>::min());
        QCOMPARE(knock_rise(0xFFFFFFFFu, 0), -1);
    }

    void out_of_range_values_become_infinite_floats()
    {
        QCOMPARE(to_float(1e300), std::numeric_limits<float>::infinity());
        QCOMPARE(to_float(-1e300), -std::numeric_limits<float>::infinity());
        // This double lies slightly above the largest float but rounds down to it, so a plain
        // comparison with the maximum would wrongly give infinity.
        QCOMPARE(to_float(3.4028235e38), std::numeric_limits<float>::max());
        QCOMPARE(to_float(1.5), 1.5f);
    }

    void knock_points_from_rises_only_data()
    {
        QTest::addColumn<QStringList>("counters");
        QTest::addColumn<QList<qint32>>("counts");
        // The comparison starts from 65535, so the first 0 is a drop and gives no point. Then 0 to
        // 3 gives 3 and 3 to 5 gives 2; the drop to 1 only sets a new baseline, from which 4 gives
        // 3.
        QTest::newRow("first sets the baseline, drop is a reset") << QStringList{"0", "0", "3", "3", "5", "1", "4"}
                                                                  << QList<qint32>{3, 2, 3};
        // A first count above the starting baseline is a rise: 70000 - 65535 = 4465.
        QTest::newRow("first above 65535") << QStringList{"70000"} << QList<qint32>{4465};
        // The text reads as 0 and so resets the baseline, which makes the following 2 a rise of 2
        // although it is below the earlier 5.
        QTest::newRow("text reads 0, a reset") << QStringList{"5", "x", "2"} << QList<qint32>{2};
        // 2147549183 - 65535 is exactly 2^31. The point is still recorded, so a rise is recognised
        // by comparing the unsigned counters, not by the sign of the difference.
        QTest::newRow("rise of 2^31 wraps negative") << QStringList{"2147549183"}
                                                     << QList<qint32>{std::numeric_limits<qint32>::min()};
    }

    void knock_points_from_rises_only()
    {
        QFETCH(QStringList, counters);
        QFETCH(QList<qint32>, counts);
        QStringList lines;
        for (const QString &counter : counters)
            lines << "2450,87,128,0,0,0," + counter + ",0,90";
        LogFile log(write_log("knock.csv", lines), nullptr);
        // Only knock analysis is on, so the records must leave no trim vectors even though their
        // BLM column is filled.
        const RunResults results = run_over({{log.path(), &log}}, setup_of(options_of(false, false, false, true)));
        QCOMPARE(knock_counts(results), counts);
        QVERIFY(results.trim_vectors.isEmpty());
        QCOMPARE(results.knock_points.value(0).rpm, 2450.0f);
        QCOMPARE(results.knock_points.value(0).map, 87.0f);
    }

    void every_log_starts_from_the_knock_baseline()
    {
        // 50000 is below the starting baseline of 65535, so this log gives no point.
        LogFile first(write_log("a.csv", {"1000,50,128,0,0,0,50000,0,90"}), nullptr);
        // 10 is again no rise; only the step from 10 to 12 gives a point, of 2.
        LogFile second(write_log("b.csv", {"1000,50,128,0,0,0,10,0,90", "1000,50,128,0,0,0,12,0,90"}), nullptr);
        const RunResults results = run_over({{first.path(), &first}, {second.path(), &second}},
                                            setup_of(options_of(false, false, false, true)));
        QCOMPARE(knock_counts(results), (QList<qint32>{2}));
    }

    void rejected_record_still_counts_knock()
    {
        // Coolant (column 8) must be at least 60.
        const FilterRule warm{8, FilterOperation::GreaterOrEqual, 60};
        // The second record fails the filter with a coolant of 20, but its knock count rises from
        // 0 to 7. That rise must be recorded there, since the third record repeats 7 and adds
        // nothing.
        LogFile log(write_log("filtered.csv", {"1000,50,128,0,0,0,0,0,90", "1000,50,140,0,0,0,7,0,20",
                                               "1000,50,140,0,0,0,7,0,90"}),
                    nullptr);
        const RunResults results = run_over({{log.path(), &log}},
                                            setup_of(options_of(true, false, false, true), TrimFormat::Raw, {warm}));
        QCOMPARE(results.records_accepted, quint64(2));
        QCOMPARE(results.records_rejected, quint64(1));
        // The rejected record gives no trim vector; the filter holds back trims but not knock
        // points.
        QCOMPARE(results.trim_vectors.size(), 2);
        QCOMPARE(knock_counts(results), (QList<qint32>{7}));
    }

    void knock_only_still_counts_every_record()
    {
        const FilterRule warm{8, FilterOperation::GreaterOrEqual, 60};
        LogFile log(write_log("knock_only.csv", {"1000,50,128,0,0,0,0,0,90", "1000,50,140,0,0,0,0,0,20"}), nullptr);
        const RunResults results = run_over({{log.path(), &log}},
                                            setup_of(options_of(false, false, false, true), TrimFormat::Raw, {warm}));
        // Only the sum is checked, so this does not fix whether a filter splits the records when
        // knock analysis runs alone.
        QCOMPARE(results.records_accepted + results.records_rejected, quint64(2));
        QVERIFY(results.trim_vectors.isEmpty());
    }

    void log_lines_report_malformed_lines_on_every_run()
    {
        // The header has nine fields, so the lines with ten and eleven are malformed.
        LogFile log(write_log("malformed.csv", {"1000,50,128,0,0,0,0,0,90", "1,2,3,4,5,6,7,8,9,10",
                                                "1000,50", "1,2,3,4,5,6,7,8,9,10,11"}),
                    nullptr);
        // The same LogFile is read twice: the count of malformed lines must be reported again in
        // full, neither lost nor added up to 4.
        for (int run = 0; run < 2; ++run) {
            QStringList lines;
            const RunResults results = run_over({{log.path(), &log}}, setup_of(options_of(true, false, false, false)),
                                                &lines);
            // Separator, parsing line, completion line and the count of malformed lines, in this
            // order.
            QCOMPARE(lines.size(), 4);
            QCOMPARE(lines[0], analysis_log::separator_line());
            QCOMPARE(lines[1], "Parsing file " + log.path() + "...");
            // The elapsed time differs between runs, so only its form is checked.
            QVERIFY(QRegularExpression("^Completed processing log in \\d+ msec\\.$").match(lines[2]).hasMatch());
            QCOMPARE(lines[3], QStringLiteral("Rejected 2 malformed lines."));
            // The short line is filled up with "0.00" and still counts.
            QCOMPARE(results.trim_vectors.size(), 2);
            // The filled-up BLM field reads 0, which as a raw count is a trim of 0.
            QCOMPARE(results.trim_vectors[1].trim, 0.0f);
        }
    }

    void header_and_one_data_line_give_no_record()
    {
        // The only line after the header is the one that is always skipped, so even a valid record
        // there is not counted.
        LogFile log(write_log("two_lines.csv", {}, "1000,50,128,0,0,0,0,0,90"), nullptr);
        QStringList lines;
        const RunResults results = run_over({{log.path(), &log}}, setup_of(options_of(true, false, false, true)), &lines);
        QCOMPARE(results.records_accepted + results.records_rejected, quint64(0));
        QCOMPARE(lines.size(), 3); // no malformed-lines line
    }

    void logs_go_in_the_order_given()
    {
        // The raw counts 140, 128 and 96 give 109.375, 100 and 75, so each trim tells which log it
        // came from.
        LogFile b(write_log("b.csv", {"1000,50,128,0,0,0,0,0,90"}), nullptr);
        LogFile a(write_log("a.csv", {"1000,50,140,0,0,0,0,0,90"}), nullptr);
        LogFile c(write_log("c.csv", {"1000,50,96,0,0,0,0,0,90"}), nullptr);
        QStringList lines;
        const RunResults results =
            run_over({{c.path(), &c}, {b.path(), &b}, {a.path(), &a}}, setup_of(options_of(true, false, false, false)), &lines);

        // The map sorts the logs by path, so run_over passes them as a, b, c although the list
        // above names c first. Results and log lines must both keep that order.
        QCOMPARE(results.trim_vectors.size(), 3);
        QCOMPARE(results.trim_vectors[0].trim, 109.375f);
        QCOMPARE(results.trim_vectors[1].trim, 100.0f);
        QCOMPARE(results.trim_vectors[2].trim, 75.0f);
        // Each log writes a separator, a parsing line and a completion line, which puts the
        // parsing lines at 1, 4 and 7.
        QCOMPARE(lines.size(), 3 * 3);
        QCOMPARE(lines[1], analysis_log::parsing_line(a.path()));
        QCOMPARE(lines[4], analysis_log::parsing_line(b.path()));
        QCOMPARE(lines[7], analysis_log::parsing_line(c.path()));
    }

    void option_decision_data()
    {
        QTest::addColumn<QList<ParameterId>>("mapped");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("lines");
        const QString separator = analysis_log::separator_line();
        const QString rpm_map_error = "ERROR: The analyzer requires RPM and MAP to be defined to work properly.";
        const QString none_error = "ERROR: No analyzers could be enabled.";
        const QString failure = "ERROR: Major parameter mapping is missing, cannot analyze!";
        // On success the log holds one separator and then the five options in this fixed order.
        // MAF mode is off throughout because the test does not ask for it.
        const auto options = [&](bool blm, bool integrator, bool dual, bool knock) {
            return QStringList{separator,
                               analysis_log::option_line("BLM Analysis", blm),
                               analysis_log::option_line("INT Analysis", integrator),
                               analysis_log::option_line("Dual Bank Mode", dual),
                               analysis_log::option_line("Knock Analysis", knock),
                               analysis_log::option_line("MAF Mode", false)};
        };
        using P = ParameterId;
        // The errors add up when several apply. On failure the separator follows them and comes
        // before the closing error, with no option lines.
        QTest::newRow("nothing mapped") << QList<P>{} << false << QStringList{rpm_map_error, none_error, separator, failure};
        QTest::newRow("knock only") << QList<P>{P::Rpm, P::Map, P::KnockCounter} << true
                                    << options(false, false, false, true);
        // Dual bank needs both BLM banks, and INT analysis then needs both integrators, so a
        // single one switches INT off while BLM goes on.
        QTest::newRow("dual bank, one INT") << QList<P>{P::Rpm, P::Map, P::BlmBankA, P::BlmBankB, P::IntBankA} << true
                                            << options(true, false, true, false);
        // Mapping the MAF column alone does not switch on MAF mode; it has to be requested as
        // well.
        QTest::newRow("dual bank, both INT")
            << QList<P>{P::Rpm, P::Map, P::BlmBankA, P::BlmBankB, P::IntBankA, P::IntBankB, P::Maf} << true
            << options(true, true, true, false);
        QTest::newRow("single bank with INT") << QList<P>{P::Rpm, P::Map, P::BlmBankA, P::IntBankA, P::KnockCounter}
                                              << true << options(true, true, false, true);
        // BLM could run here, so the error about analyzers is left out and only the one about RPM
        // and MAP appears.
        QTest::newRow("MAP missing") << QList<P>{P::Rpm, P::BlmBankA} << false
                                     << QStringList{rpm_map_error, separator, failure};
        QTest::newRow("RPM missing") << QList<P>{P::Map, P::KnockCounter} << false
                                     << QStringList{rpm_map_error, separator, failure};
        // Neither the integrator nor BLM bank B is enough without BLM bank A, and no knock counter
        // is mapped, so nothing can be enabled.
        QTest::newRow("no analysis") << QList<P>{P::Rpm, P::Map, P::IntBankA, P::BlmBankB} << false
                                     << QStringList{none_error, separator, failure};
    }

    void option_decision()
    {
        QFETCH(QList<ParameterId>, mapped);
        QFETCH(bool, ok);
        QFETCH(QStringList, lines);
        AnalysisColumns columns;
        // Which column number a parameter gets does not matter here, only that it has one.
        int column = 0;
        for (const ParameterId id : mapped)
            columns.set_column(id, column++);
        const OptionDecision decision = decide_options(columns, false);
        QCOMPARE(decision.ok, ok);
        QCOMPARE(decision.log_lines, lines);
    }

    void maf_mode_kept_only_with_maf_mapped()
    {
        AnalysisColumns columns;
        columns.rpm = 0;
        columns.map = 1;
        columns.blm_bank_a = 2;
        QVERIFY(!decide_options(columns, true).options.maf_mode);
        // MAF mode is asked for in all these calls. Without a MAF column the decision drops it and
        // sets ve_analysis_only instead; once column 3 is mapped, the two swap.
        QVERIFY(decide_options(columns, true).ve_analysis_only);
        columns.maf = 3;
        QVERIFY(decide_options(columns, true).options.maf_mode);
        QVERIFY(!decide_options(columns, true).ve_analysis_only);
    }

    void real_datalog_gives_finite_results()
    {
        const QString path = Datalogs::path("obd1-gm_two-bank_blm-int_knockcounts_onoff-flags.csv");
        if (path.isEmpty())
            QSKIP("shared datalogs not present");
        LogFile log(path, nullptr);
        QVERIFY(log.is_valid());
        // The header has to be set before detect_parameter, which finds the columns from it.
        dictionary.set_header(log.header());
        AnalysisColumns columns;
        for (const ParameterId id : {ParameterId::Rpm, ParameterId::Map, ParameterId::Maf, ParameterId::BlmBankA,
                                     ParameterId::BlmBankB, ParameterId::IntBankA, ParameterId::IntBankB,
                                     ParameterId::KnockCounter})
            columns.set_column(id, dictionary.detect_parameter(id));
        ProcessingSetup setup = setup_of(options_of(true, true, true, true));
        // setup_of fills in the columns of the nine-field test records, which do not fit this log,
        // so they are replaced.
        setup.columns = columns;
        const RunResults results = run_over({{path, &log}}, setup);
        // Reset before the checks, because a failing check leaves the function at once and the
        // shared dictionary would keep this log's header for later tests.
        dictionary.reset_header();

        // Every data line but the always-skipped second line is a record; no filters, so all are accepted.
        QCOMPARE(results.records_accepted, quint64(9759 - 1));
        QCOMPARE(results.trim_vectors.size(), 9759 - 1);
        QVERIFY(!results.knock_points.isEmpty());
        // The trims are checked for a plausible range only, as the exact values depend on the
        // recorded data.
        for (const TrimVector &vector : results.trim_vectors)
            QVERIFY(std::isfinite(vector.trim) && vector.trim > 50 && vector.trim < 150);
        for (const KnockPoint &point : results.knock_points)
            QVERIFY(point.count > 0);
    }
};

QTEST_GUILESS_MAIN(TestLogProcessor)
#include "test_log_processor.moc"
