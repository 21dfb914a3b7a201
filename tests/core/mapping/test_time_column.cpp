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
        QTest::newRow("whole numbers rising by tens: milliseconds")
            << "Time" << QStringList{"0", "78", "156", "250"} << "ms"
            << QVector<double>{0, 0.078, 0.156, 0.25};
        QTest::newRow("clock time")
            << "Time" << QStringList{"12:31:04.250", "12:31:04.328", "12:31:05"}
            << "clock time" << QVector<double>{0, 0.078, 0.75};
        QTest::newRow("date and time")
            << "Timestamp" << QStringList{"2023-05-05 16:17:36.182", "2023-05-05 16:17:36.260", "2023-05-06 16:17:36.182"}
            << "date and time" << QVector<double>{0, 0.078, 86400};
        QTest::newRow("month-first date with a twelve-hour clock")
            << "Time" << QStringList{"05/05/2023 11:59:59.5000 AM", "05/05/2023 12:00:00.1827 PM"}
            << "date and time" << QVector<double>{0, 0.6827};
        QTest::newRow("small decimals stay seconds")
            << "Time" << QStringList{"0.000", "0.078", "0.156"} << "" << QVector<double>{0, 0.078, 0.156};
        QTest::newRow("whole numbers rising by one stay seconds")
            << "Offset" << QStringList{"0", "1", "2"} << "" << QVector<double>{0, 1, 2};
        QTest::newRow("a unit in the name wins over the values")
            << "Time (sec)" << QStringList{"0", "78", "156"} << "" << QVector<double>{0, 78, 156};
        QTest::newRow("a clock with an hour past 23 is no clock")
            << "Time" << QStringList{"24:00:01", "24:00:02"} << "" << QVector<double>{};
    }

    void unit_from_the_values()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, values);
        QFETCH(QString, unit);
        QFETCH(QVector<double>, seconds);
        const TimeColumn time = infer_time_unit(find_time_column({"RPM", name}), values, QLatin1Char('.'));
        QCOMPARE(time.column, 1);
        QCOMPARE(time.inferred_unit(), unit);
        QVector<double> times;
        for (const QString &value : values) {
            bool ok = false;
            double read = 0;
            if (time.format == TimeFormat::Number) {
                read = read_number(value, &ok) * time.seconds_per_unit;
            } else {
                ok = time.seconds_of_text(value, read);
            }
            if (ok)
                times.append(read);
        }
        for (int i = times.size() - 1; i >= 0; --i)
            times[i] -= times.first();
        QCOMPARE(times.size(), seconds.size());
        for (int i = 0; i < times.size(); ++i)
            QVERIFY2(std::abs(times[i] - seconds[i]) < 1e-6, qPrintable(QString::number(times[i])));
    }
};

QTEST_APPLESS_MAIN(TestTimeColumn)
#include "test_time_column.moc"
