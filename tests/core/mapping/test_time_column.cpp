/*
 * Checks how the time column of a log is found and how its values become seconds. The first test
 * finds the column by name, lets infer_time_unit settle the unit from the values, and then
 * converts them in the way the resulting format asks for. The second covers headers in which the
 * name search finds nothing, so that time_column_from_values has to pick the column from the
 * records and from the flags of columns already taken.
 */
#include "core/mapping/ReadNumber.h"
#include "core/mapping/TimeColumn.h"

#include <QTest>

#include <cmath>

class TestTimeColumn : public QObject {
    Q_OBJECT

private slots:
    // Where the header names no unit, the first values tell it; the times are counted from the first record.
    void unit_from_the_values_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QVector<double>>("seconds");
        // Steps of 78, 78 and 94 in whole numbers are read as milliseconds, so 78 becomes 0.078 s.
        QTest::newRow("whole numbers rising by tens: milliseconds")
            << "Time" << QStringList{"0", "78", "156", "250"} << "ms"
            << QVector<double>{0, 0.078, 0.156, 0.25};
        // A step of 0 does not speak against milliseconds. The first value need not be 0 either:
        // 1010 - 1000 = 10 ms = 0.01 s.
        QTest::newRow("a millisecond written twice: milliseconds")
            << "Time" << QStringList{"1000", "1010", "1010", "1020"} << "ms"
            << QVector<double>{0, 0.01, 0.01, 0.02};
        QTest::newRow("one rise: milliseconds") << "Time" << QStringList{"0", "78"} << "ms" << QVector<double>{0, 0.078};
        // The fraction may be missing on some values: 12:31:05 is 0.75 s after 12:31:04.250.
        QTest::newRow("clock time")
            << "Time" << QStringList{"12:31:04.250", "12:31:04.328", "12:31:05"}
            << "clock time" << QVector<double>{0, 0.078, 0.75};
        // The date has to count: the same clock time one day later is 86400 s on, not 0.
        QTest::newRow("date and time")
            << "Timestamp" << QStringList{"2023-05-05 16:17:36.182", "2023-05-05 16:17:36.260", "2023-05-06 16:17:36.182"}
            << "date and time" << QVector<double>{0, 0.078, 86400};
        // 12 PM is noon, so the step from 11:59:59.5000 AM is 0.6827 s. Taken as midnight it would
        // jump back by almost twelve hours. The fraction has four digits here, not three.
        QTest::newRow("month-first date with a twelve-hour clock")
            << "Time" << QStringList{"05/05/2023 11:59:59.5000 AM", "05/05/2023 12:00:00.1827 PM"}
            << "date and time" << QVector<double>{0, 0.6827};
        QTest::newRow("day, month name and year")
            << "Time" << QStringList{"23-Feb-2022 06:34:27.403", "23-Feb-2022 06:34:28.373", "24-Feb-2022 06:34:27.403"}
            << "date and time" << QVector<double>{0, 0.97, 86400};
        // An empty inferred unit means that the values gave no reason to leave seconds.
        QTest::newRow("small decimals stay seconds")
            << "Time" << QStringList{"0.000", "0.078", "0.156"} << "" << QVector<double>{0, 0.078, 0.156};
        QTest::newRow("whole numbers rising by one stay seconds")
            << "Offset" << QStringList{"0", "1", "2"} << "" << QVector<double>{0, 1, 2};
        // The same numbers as at the start of the first row, which gave milliseconds there. The
        // unit in the name prevents that, and 78 stays 78 s.
        QTest::newRow("a unit in the name wins over the values")
            << "Time (sec)" << QStringList{"0", "78", "156"} << "" << QVector<double>{0, 78, 156};
        // These texts are neither a valid clock time nor a number, so no value is read and the
        // expected list is empty.
        QTest::newRow("a clock with an hour past 23 is no clock")
            << "Time" << QStringList{"24:00:01", "24:00:02"} << "" << QVector<double>{};
    }

    void unit_from_the_values()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, values);
        QFETCH(QString, unit);
        QFETCH(QVector<double>, seconds);
        // RPM is put in front so that the time column is 1, which a result left at 0 could not
        // pass as.
        const TimeColumn time = infer_time_unit(find_time_column({"RPM", name}), values, QLatin1Char('.'));
        QCOMPARE(time.column, 1);
        QCOMPARE(time.inferred_unit(), unit);
        QVector<double> times;
        for (const QString &value : values) {
            bool ok = false;
            double read = 0;
            // The format decides the way: numbers are scaled by seconds_per_unit, while clock
            // times and dates are turned into seconds by the column itself.
            if (time.format == TimeFormat::Number) {
                read = read_number(value, &ok) * time.seconds_per_unit;
            } else {
                ok = time.seconds_of_text(value, read);
            }
            // A value that cannot be read is left out, and the comparison of sizes below then
            // shows it.
            if (ok)
                times.append(read);
        }
        // Runs backwards so that the first time is still unchanged while the others are reduced by
        // it. Going forwards would set it to 0 first and leave the rest as they were. With no
        // times the loop does not start.
        for (int i = times.size() - 1; i >= 0; --i)
            times[i] -= times.first();
        // Must come before the loop, which indexes both lists by the length of one.
        QCOMPARE(times.size(), seconds.size());
        // The small tolerance takes up the rounding left by scaling and subtracting.
        for (int i = 0; i < times.size(); ++i)
            QVERIFY2(std::abs(times[i] - seconds[i]) < 1e-6, qPrintable(QString::number(times[i])));
    }

    // Where no column is named for time, the first records show one: a column of clock or date-times anywhere,
    // or a first column counting up as a clock does.
    void column_from_the_values_data()
    {
        QTest::addColumn<QStringList>("header");
        QTest::addColumn<QVector<QStringList>>("records");
        // One flag per column, true where the column already serves a parameter.
        QTest::addColumn<QVector<bool>>("taken");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("unit");
        // Dashes are gaps, not values that rule a column out: the second column is taken although
        // one of its three cells is a dash. The first has nothing but dashes and gives no time.
        QTest::newRow("date-times beside an empty clock, gaps as dashes")
            << QStringList{"GPS Time", " Device Time", "Engine RPM(rpm)"}
            << QVector<QStringList>{{"-", "23-Feb-2022 06:34:27.403", "800"},
                                    {"-", "-", "810"},
                                    {"-", "23-Feb-2022 06:34:28.373", "805"}}
            << QVector<bool>{false, false, true} << 1 << "date and time";
        // The values count as whole numbers despite their six decimals. Steps of 0, 1 and 2 are
        // read as seconds, and the unit is reported as s because it was inferred, not named.
        QTest::newRow("whole seconds with repeats under a misspelt name")
            << QStringList{"ENGINE_RUN_TINE ()", "ENGINE_RPM ()"}
            << QVector<QStringList>{{"0.000000", "0"}, {"0.000000", "0"}, {"2.000000", "750"},
                                    {"2.000000", "760"}, {"4.000000", "770"}, {"5.000000", "780"}}
            << QVector<bool>{false, true} << 0 << "s";
        QTest::newRow("milliseconds in the first column")
            << QStringList{"t", "RPM"}
            << QVector<QStringList>{{"0", "800"}, {"78", "800"}, {"156", "810"}}
            << QVector<bool>{false, true} << 0 << "ms";
        // The values 1, 2, 3 would pass as seconds. The flag alone keeps an engine reading from
        // being used as time.
        QTest::newRow("a first column taken for a parameter is no time")
            << QStringList{"RPM", "MAP"}
            << QVector<QStringList>{{"1", "30"}, {"2", "31"}, {"3", "32"}}
            << QVector<bool>{true, true} << -1 << "";
        // Rises by one per record like a clock in seconds, but the km in the name says that it
        // measures something else.
        QTest::newRow("a first column with a unit of its own is no time")
            << QStringList{"Odometer (km)", "RPM"}
            << QVector<QStringList>{{"100", "800"}, {"101", "800"}, {"102", "800"}}
            << QVector<bool>{false, true} << -1 << "";
        // A single fall, from 2 to 1, is enough to refuse the column, even though it ends higher
        // than it began.
        QTest::newRow("a first column that falls is no time")
            << QStringList{"Count", "RPM"}
            << QVector<QStringList>{{"1", "800"}, {"2", "800"}, {"1", "800"}, {"3", "800"}}
            << QVector<bool>{false, true} << -1 << "";
        // Steps of 6 are too large for seconds and are not taken as milliseconds either, unlike
        // the steps of 78 above.
        QTest::newRow("a first column rising by more than 5 a record is no time")
            << QStringList{"Count", "RPM"}
            << QVector<QStringList>{{"0", "800"}, {"6", "800"}, {"12", "800"}}
            << QVector<bool>{false, true} << -1 << "";
    }

    void column_from_the_values()
    {
        QFETCH(QStringList, header);
        QFETCH(QVector<QStringList>, records);
        QFETCH(QVector<bool>, taken);
        QFETCH(int, column);
        QFETCH(QString, unit);
        // Guards the rows themselves: if the name search found a column, the header would not be a
        // case for the values.
        QVERIFY(!find_time_column(header).exists());
        const TimeColumn time = time_column_from_values(header, records, taken, QLatin1Char('.'));
        // A column of -1 means that no time was found, and the inferred unit is then empty.
        QCOMPARE(time.column, column);
        QCOMPARE(time.inferred_unit(), unit);
    }
};

// This macro starts the tests without an application object, so code tested here must not depend
// on one.
QTEST_APPLESS_MAIN(TestTimeColumn)
#include "test_time_column.moc"
