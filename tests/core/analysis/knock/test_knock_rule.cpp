/*
 * Feeds short series of counter and retard readings to KnockRule and checks which records become
 * knock points. The rule remembers earlier readings, so each test calls start_log first and then
 * passes its records in order. Two ways of reading are covered: the default-built rule, and the
 * one set up by counting_knock_reading, which also deals with counter wraps, glitches, negative
 * retard and a minimum RPM. An empty optional means that the record is no knock.
 */
#include "core/analysis/knock/KnockRule.h"

#include <QTest>

#include <cmath>
#include <limits>

// Lets a KnockSource be stored in a test data column; it has to stand at global scope, ahead of
// the first use.
Q_DECLARE_METATYPE(KnockSource)

class TestKnockRule : public QObject {
    Q_OBJECT

private slots:
    void counter_rises_data()
    {
        QTest::addColumn<QVector<quint32>>("counters");
        QTest::addColumn<QVector<qint32>>("rises"); // 0: no knock point
        // The first 7 gives no point, the second is no change, and 9 - 7 = 2 is the first rise.
        QTest::newRow("the first record sets the baseline") << QVector<quint32>{7, 7, 9} << QVector<qint32>{0, 0, 2};
        QTest::newRow("a drop only sets a new baseline") << QVector<quint32>{9, 2, 5} << QVector<qint32>{0, 0, 3};
        // The default rule compares even the first record with knock_baseline, so 4 above it
        // counts as 4 and the repeat as nothing.
        QTest::newRow("a first record above the baseline is a rise")
            << QVector<quint32>{knock_baseline + 4, knock_baseline + 4} << QVector<qint32>{4, 0};
        // The rise is 2^31, one more than a qint32 can hold, so the count comes out as the lowest
        // negative number. It is still reported as a point.
        QTest::newRow("a rise of more than 2^31 wraps to negative")
            << QVector<quint32>{0, 0x80000000u} << QVector<qint32>{0, std::numeric_limits<qint32>::min()};
    }

    void counter_rises()
    {
        QFETCH(QVector<quint32>, counters);
        QFETCH(QVector<qint32>, rises);
        KnockRule rule;
        rule.start_log();
        for (int i = 0; i < counters.size(); ++i) {
            const std::optional<KnockPoint> point = rule.from_counter(counters[i], 1000.0f + float(i), 50);
            QCOMPARE(point ? point->count : 0, rises[i]);
            if (point)
                QCOMPARE(point->rpm, 1000.0f + float(i));
        }
    }

    void retard_rises()
    {
        const float blank = std::numeric_limits<float>::quiet_NaN();
        // The first 3 only sets the level, 4 is above it and knocks, and falling to 2 does not.
        // NaN compares false with every number, so the blank gives no point; 5 knocks again after
        // 1.
        const QVector<float> retards{3, 3, 4, 2, blank, 1, 5};
        const QVector<bool> knocks{false, false, true, false, false, false, true};
        KnockRule rule;
        rule.start_log();
        for (int i = 0; i < retards.size(); ++i) {
            const std::optional<KnockPoint> point = rule.from_retard(retards[i], 2000, 80);
            QCOMPARE(bool(point), knocks[i]);
            if (point) {
                QCOMPARE(point->source, KnockSource::Retard);
                QCOMPARE(point->retard, retards[i]);
            }
        }
    }

    void counting_counter_rises_data()
    {
        QTest::addColumn<QVector<quint32>>("counters");
        QTest::addColumn<QVector<qint32>>("rises"); // 0: no knock point
        QTest::addColumn<QVector<qint32>>("wraps");  // 1: the point came from a wrap
        // From 250 to 3 the counter passed 256: 3 + 256 - 250 = 9.
        QTest::newRow("an 8-bit wrap is a rise") << QVector<quint32>{240, 250, 3, 5} << QVector<qint32>{0, 10, 9, 2}
                                                 << QVector<qint32>{0, 0, 1, 0};
        // The same with 16 bits: 20 + 65536 - 65530 = 26.
        QTest::newRow("a 16-bit wrap is a rise") << QVector<quint32>{65000, 65530, 20}
                                                 << QVector<qint32>{0, 530, 26} << QVector<qint32>{0, 0, 1};
        // 5428 is far from the top of either range, so falling to 65 is taken as a restart. The
        // new baseline is 65, and 70 then gives 5.
        QTest::newRow("a drop from low in the range is a reset")
            << QVector<quint32>{5428, 65, 70} << QVector<qint32>{0, 0, 5} << QVector<qint32>{0, 0, 0};
        QTest::newRow("an 8-bit counter falling by a little is reset, not wrapped")
            << QVector<quint32>{65, 59, 60} << QVector<qint32>{0, 0, 1} << QVector<qint32>{0, 0, 0};
        // Neither the jump to 33792 nor the return to 0 counts, and the next true rise is 4 - 0 =
        // 4.
        QTest::newRow("a glitch is no knock") << QVector<quint32>{0, 33792, 0, 4} << QVector<qint32>{0, 0, 0, 4}
                                              << QVector<qint32>{0, 0, 0, 0};
        // The last step must still be read as an 8-bit wrap, 2 + 256 - 250 = 8, although 35488
        // does not fit in 8 bits.
        QTest::newRow("a glitch leaves the counter's width alone")
            << QVector<quint32>{250, 35488, 250, 2} << QVector<qint32>{0, 0, 0, 8} << QVector<qint32>{0, 0, 0, 1};
        // Unlike the default rule, which gives 4 for these same readings, this one takes no point
        // from the first record.
        QTest::newRow("the first record sets the baseline, however high")
            << QVector<quint32>{knock_baseline + 4, knock_baseline + 4} << QVector<qint32>{0, 0}
            << QVector<qint32>{0, 0};
    }

    void counting_counter_rises()
    {
        QFETCH(QVector<quint32>, counters);
        QFETCH(QVector<qint32>, rises);
        QFETCH(QVector<qint32>, wraps);
        KnockRule rule(counting_knock_reading({}, -1));
        rule.start_log();
        for (int i = 0; i < counters.size(); ++i) {
            const std::optional<KnockPoint> point = rule.from_counter(counters[i], 1000, 50);
            QCOMPARE(point ? point->count : 0, rises[i]);
            if (point)
                QCOMPARE(point->source, wraps[i] ? KnockSource::CounterWrap : KnockSource::Counter);
        }
    }

    void counting_knock_skips_cranking()
    {
        // Only the GreaterThan rule on column 3, the column passed as second argument, sets
        // min_rpm. The LessThan rule and the 9000 on column 4 must not.
        const QVector<FilterRule> filters{{3, FilterOperation::GreaterThan, 700}, {3, FilterOperation::LessThan, 6500},
                                          {4, FilterOperation::GreaterThan, 9000}};
        QCOMPARE(counting_knock_reading(filters, 3).min_rpm, 700.0);
        QCOMPARE(counting_knock_reading({}, 3).min_rpm, 500.0);
        KnockRule rule(counting_knock_reading(filters, 3));
        rule.start_log();
        QVERIFY(!rule.from_counter(10, 650, 50));
        QVERIFY(!rule.from_counter(14, 650, 50)); // cranking: the rise is lost, the baseline moves
        const std::optional<KnockPoint> point = rule.from_counter(15, 800, 50);
        QVERIFY(point);
        // 15 - 14 = 1. Had the baseline stayed at 10 while cranking, this would be 5.
        QCOMPARE(point->count, 1);
        // The RPM minimum holds for retard too: a growth from 0 to 3 at 400 RPM gives no point.
        QVERIFY(!rule.from_retard(0, 400, 50));
        QVERIFY(!rule.from_retard(3, 400, 50));
    }

    void counting_retard_grows_data()
    {
        QTest::addColumn<QVector<float>>("retards");
        QTest::addColumn<QVector<bool>>("knocks");
        QTest::addColumn<KnockSource>("source");
        QTest::newRow("positive degrees") << QVector<float>{0, 2, 3.5f, 1, 0, 2} << QVector<bool>{0, 1, 1, 0, 0, 1}
                                          << KnockSource::Retard;
        // Growth is measured away from zero, so -2 to -3.8 knocks and -3.8 to -1 does not. The
        // point keeps the signed value.
        QTest::newRow("negative degrees: pulling more is knock, the recovery is not")
            << QVector<float>{0, -2, -3.8f, -1, 0, -2} << QVector<bool>{0, 1, 1, 0, 0, 1}
            << KnockSource::NegativeRetard;
    }

    void counting_retard_grows()
    {
        QFETCH(QVector<float>, retards);
        QFETCH(QVector<bool>, knocks);
        QFETCH(KnockSource, source);
        KnockRule rule(counting_knock_reading({}, -1));
        rule.start_log();
        for (int i = 0; i < retards.size(); ++i) {
            const std::optional<KnockPoint> point = rule.from_retard(retards[i], 2000, 80);
            QCOMPARE(bool(point), knocks[i]);
            if (point) {
                QCOMPARE(point->source, source);
                QCOMPARE(point->retard, retards[i]);
            }
        }
    }

    void a_new_log_forgets_the_last_one()
    {
        KnockRule rule;
        rule.start_log();
        QVERIFY(!rule.from_counter(3, 0, 0));
        QVERIFY(!rule.from_retard(3, 0, 0));
        // Without this restart, 9 after 3 would be a rise for both the counter and the retard.
        rule.start_log();
        QVERIFY(!rule.from_counter(9, 0, 0));
        QVERIFY(!rule.from_retard(9, 0, 0));
    }
};

QTEST_GUILESS_MAIN(TestKnockRule)
#include "test_knock_rule.moc"
