/*
 * Checks that a run's result survives being written as JSON and read back, that unusable input is
 * refused with a message for the user, and that two results are compared cell by cell. The tests
 * build their results with result_of, which fixes everything but the axes and the corrections.
 * Reading gives either a result or a message, so a test checks that the result is there before it
 * looks inside. The slots share no state and can run in any order.
 */
#include "core/session/RunResult.h"

#include "core/analysis/layouts/TableLayoutRules.h"

#include <QJsonDocument>
#include <QTest>

#include <cmath>

namespace {

// A result of the given breakpoints whose cells carry the corrections given, RPM by RPM (NaN: no trim).
RunResult result_of(const QVector<qint32> &rpm, const QVector<qint32> &map, const QVector<double> &corrections)
{
    RunResult result;
    // Every result gets this same name, so the comparison tests differ in their breakpoints alone.
    result.layout = QStringLiteral("test");
    result.rpm_axis = rpm;
    result.map_axis = map;
    for (int r = 0; r < rpm.size(); ++r) {
        // The corrections lie row by row: with two MAP breakpoints, index 2 is the second RPM at
        // the first MAP. A list that is too short yields 0 for the cells left over, not NaN, so a
        // cell without a trim must be given as NaN.
        for (int m = 0; m < map.size(); ++m)
            result.cells.append(ResultCell{rpm[r], map[m], corrections.value(r * map.size() + m), 12, "High"});
    }
    result.source = QStringLiteral("Fuel trims");
    result.logs = QStringList{"drive1.csv"};
    result.settings = QJsonObject{{"method", "Strict Cell"}};
    return result;
}

} // namespace

class TestRunResult : public QObject {
    Q_OBJECT

private slots:
    // What is saved reads back as it was; a cell without a trim is null in the file.
    void a_saved_result_reads_back()
    {
        const RunResult saved = result_of({1000, 2000}, {50, 100}, {103.25, std::nan(""), 97.5, 100});
        const QByteArray json = result_json(saved);
        // The space after the colon belongs to Qt's indented JSON; compact output has none and
        // would fail here.
        QVERIFY(json.contains("\"correction\": null"));
        const ResultReading reading = read_result_json(json, "pass1.json");
        // A failed check leaves the test at once, so the dereference below is reached only with a
        // result.
        QVERIFY2(reading.result, qPrintable(reading.message));
        const RunResult &read = *reading.result;
        QCOMPARE(read.rpm_axis, saved.rpm_axis);
        QCOMPARE(read.map_axis, saved.map_axis);
        QCOMPARE(read.cells.size(), 4);
        QCOMPARE(read.cells.at(0).correction, 103.25);
        // NaN is not equal even to itself, hence isnan in place of a comparison with the saved
        // value.
        QVERIFY(std::isnan(read.cells.at(1).correction));
        QCOMPARE(read.cells.at(2).rpm, 2000);
        QCOMPARE(read.cells.at(2).confidence, QStringLiteral("High"));
        QCOMPARE(read.source, QStringLiteral("Fuel trims"));
        QCOMPARE(read.logs, QStringList{"drive1.csv"});
        QCOMPARE(read.settings.value("method").toString(), QStringLiteral("Strict Cell"));
    }

    void files_that_are_no_result_are_refused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("why");
        const QString not_ours = QStringLiteral("it is not a result saved by \"Save Result...\".");
        QTest::newRow("empty") << QByteArray() << "it is not a result saved by \"Save Result...\" (not JSON).";
        QTest::newRow("a CSV table") << QByteArray(",50,100\n1000,103.5,---\n")
                                     << "it is not a result saved by \"Save Result...\" (not JSON).";
        QTest::newRow("another JSON document") << QByteArray("{\"output\": \"table\"}") << not_ours;
        // An array is valid JSON, yet it gets the "not JSON" message, as only an object can be a
        // result.
        QTest::newRow("a JSON array") << QByteArray("[1, 2]")
                                      << "it is not a result saved by \"Save Result...\" (not JSON).";
        // The number alone decides: this document has no axes either, but the message names the
        // format and not damaged axes.
        QTest::newRow("a later format") << QByteArray("{\"korvane_result\": 2}")
                                        << "it was saved by another version of Korvane, in a format this one does "
                                           "not read.";
        // Breakpoints are whole numbers, so 1500.5 is refused and not rounded.
        QTest::newRow("broken axis") << QByteArray("{\"korvane_result\": 1, \"rpm_axis\": [1000, 1500.5], "
                                                   "\"map_axis\": [50]}")
                                     << "its axes are damaged.";
        QTest::newRow("a cell without breakpoints")
            << QByteArray("{\"korvane_result\": 1, \"rpm_axis\": [1000], \"map_axis\": [50], "
                          "\"cells\": [{\"correction\": 101}]}")
            << "a cell is damaged.";
        // A number in quotes is not converted; the cell counts as damaged.
        QTest::newRow("a correction that is text")
            << QByteArray("{\"korvane_result\": 1, \"rpm_axis\": [1000], \"map_axis\": [50], "
                          "\"cells\": [{\"rpm\": 1000, \"map\": 50, \"correction\": \"101\"}]}")
            << "a cell is damaged.";
    }

    void files_that_are_no_result_are_refused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, why);
        const ResultReading reading = read_result_json(bytes, "old.json");
        QVERIFY(!reading.result);
        QCOMPARE(reading.message, "Cannot compare with old.json: " + why + " Nothing was compared.");
    }

    void a_missing_file_says_so()
    {
        // Only the start of the message is compared, up to where the cause follows.
        const ResultReading reading = read_result_file("/no such folder/old.json");
        QVERIFY(!reading.result);
        QVERIFY2(reading.message.startsWith("Cannot compare with /no such folder/old.json: "),
                 qPrintable(reading.message));
    }

    // Each cell's distance from 100 then and now; nearer is converging. Only cells with a trim in both count.
    void comparison_of_one_layout()
    {
        // The distances go from 6 to 1.5 (converging), from 1 to 3 (diverging) and from 5 to 5
        // (neither). The last cell had no trim before, so its 100 now is left out of within_now,
        // which counts the 101.5 alone.
        const RunResult before = result_of({1000, 2000}, {50, 100}, {106, 101, 95, std::nan("")});
        const RunResult now = result_of({1000, 2000}, {50, 100}, {101.5, 103, 95, 100});
        const ResultComparison comparison = compare_results(before, now);
        QCOMPARE(comparison.total, 4);
        QCOMPARE(comparison.compared, 3);
        QCOMPARE(comparison.within_before, 1);
        QCOMPARE(comparison.within_now, 1);
        QCOMPARE(comparison.converging, 1);
        QCOMPARE(comparison.diverging, 1);
        QCOMPARE(progress_text(comparison.cells.at(0)), QString::fromUtf8("6.0 \u2192 1.5"));
        QVERIFY(comparison.cells.at(0).converging());
        QVERIFY(comparison.cells.at(1).diverging());
        QVERIFY(!comparison.cells.at(2).converging() && !comparison.cells.at(2).diverging());
        QCOMPARE(progress_text(comparison.cells.at(3)), QStringLiteral("---"));
        QCOMPARE(comparison_summary(comparison),
                 QStringLiteral("3 of 4 cells compared; within +-2 %: 1 before, 1 now; 1 converging, 1 diverging."));
    }

    // A result of another layout is compared where the breakpoints match, in whatever order its axes are.
    void comparison_of_another_layout()
    {
        // Only 1000 RPM at 50 and 100 is in both: 110 then and 102 now, 90 then and 91 now. The
        // earlier axis runs downwards, so matching by position would pair 102 with the 104 of 3000
        // RPM.
        const RunResult before = result_of({3000, 1000}, {50, 75, 100}, {104, 104, 104, 110, 108, 90});
        const RunResult now = result_of({1000, 2000}, {50, 100}, {102, 91, 100, 100});
        const ResultComparison comparison = compare_results(before, now);
        QCOMPARE(comparison.compared, 2);
        // The total counts the cells of the present result, not the six of the earlier one.
        QCOMPARE(comparison.total, 4);
        QCOMPARE(progress_text(comparison.cells.at(0)), QString::fromUtf8("10.0 \u2192 2.0"));
        QCOMPARE(progress_text(comparison.cells.at(1)), QString::fromUtf8("10.0 \u2192 9.0"));
        QVERIFY(!comparison.cells.at(2).compared);
        // 102 lies exactly 2 from 100 and counts as within; the two cells at 2000 RPM hold 100 but
        // have no partner, so they do not count.
        QCOMPARE(comparison.within_now, 1);
    }
};

QTEST_GUILESS_MAIN(TestRunResult)
#include "test_run_result.moc"
