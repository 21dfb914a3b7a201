#include "core/analysis/knock/KnockRule.h"

#include <QTest>

#include <cmath>
#include <limits>

class TestKnockRule : public QObject {
    Q_OBJECT

private slots:
    void counter_rises_data()
    {
        QTest::addColumn<QVector<quint32>>("counters");
        QTest::addColumn<QVector<qint32>>("rises"); // 0: no knock point
        QTest::newRow("the first record sets the baseline") << QVector<quint32>{7, 7, 9} << QVector<qint32>{0, 0, 2};
        QTest::newRow("a drop only sets a new baseline") << QVector<quint32>{9, 2, 5} << QVector<qint32>{0, 0, 3};
        QTest::newRow("a first record above the baseline is a rise")
            << QVector<quint32>{knock_baseline + 4, knock_baseline + 4} << QVector<qint32>{4, 0};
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

    void a_new_log_forgets_the_last_one()
    {
        KnockRule rule;
        rule.start_log();
        QVERIFY(!rule.from_counter(3, 0, 0));
        QVERIFY(!rule.from_retard(3, 0, 0));
        rule.start_log();
        QVERIFY(!rule.from_counter(9, 0, 0));
        QVERIFY(!rule.from_retard(9, 0, 0));
    }
};

QTEST_GUILESS_MAIN(TestKnockRule)
#include "test_knock_rule.moc"
