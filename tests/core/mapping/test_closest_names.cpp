/*
 * Checks that closest_names puts the header names most like a typed one first, without regard to
 * case, and gives three of them from a header of five.
 */
#include "core/mapping/ClosestNames.h"

#include <QTest>

class TestClosestNames : public QObject {
    Q_OBJECT

private slots:
    void closest_first_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("closest");
        QTest::newRow("case aside") << "iat(deg c)" << QStringList{"IAT(DEG C)", "MAP", "KNOCK"};
        QTest::newRow("a letter off") << "KNOCKRETARD(DEG" << QStringList{"KNOCKRETARD(DEG)", "KNOCK", "IAT(DEG C)"};
        QTest::newRow("ties in header order") << "MPM" << QStringList{"RPM", "MAP", "KNOCK"};
    }

    void closest_first()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, closest);
        const QStringList header{"RPM", "MAP", "IAT(DEG C)", "KNOCKRETARD(DEG)", "KNOCK"};
        QCOMPARE(closest_names(header, typed), closest);
    }

    // A header with fewer than three names gives what it has, and an empty one an empty list, so a
    // caller must not count on three entries.
    void fewer_names_than_asked()
    {
        QCOMPARE(closest_names({"RPM"}, QStringLiteral("x")), QStringList{"RPM"});
        QCOMPARE(closest_names({}, QStringLiteral("x")), QStringList());
    }
};

QTEST_MAIN(TestClosestNames)
#include "test_closest_names.moc"
