/*
 * Passes the lowest and highest reading of a column to of_range, once per row of the _data slot,
 * and checks both the unit it infers and whether its note names mbar as the other possibility; an
 * empty unit means that none is told.
 */
#include "core/mapping/UnitFromValues.h"

#include <QTest>

Q_DECLARE_METATYPE(ParameterId)

// The unit a column's readings tell where the log names none; an ambiguous range is read as kPa and says so.
class TestUnitFromValues : public QObject {
    Q_OBJECT

private slots:
    void unit_of_the_range_data()
    {
        QTest::addColumn<ParameterId>("parameter");
        QTest::addColumn<double>("lowest");
        QTest::addColumn<double>("highest");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<bool>("ambiguous");
        QTest::newRow("MAP idle to boost in bar") << ParameterId::Map << 0.25 << 2.1 << "bar" << false;
        QTest::newRow("MAP idle to full load in kPa") << ParameterId::Map << 28.0 << 101.0 << "kPa" << false;
        QTest::newRow("MAP boost in kPa") << ParameterId::Map << 30.0 << 250.0 << "kPa" << false;
        QTest::newRow("MAP in mbar") << ParameterId::Map << 280.0 << 1010.0 << "mbar" << false;
        // 10 mbar make 1 kPa, so 150 to 390 could also be 15 to 39 kPa logged in mbar; the unit is
        // still kPa, and only the note tells of the doubt.
        QTest::newRow("MAP boosted throughout") << ParameterId::Map << 150.0 << 390.0 << "kPa" << true;
        QTest::newRow("MAP out of any range") << ParameterId::Map << 50.0 << 9000.0 << "" << false;
        QTest::newRow("MAP that reads 0") << ParameterId::Map << 0.0 << 3.0 << "" << false;
        QTest::newRow("coolant warm in °F") << ParameterId::CoolantTemp << 60.0 << 195.0 << "°F" << false;
        // Readings in °C get no unit at all, which keeps them from being taken for °F.
        QTest::newRow("coolant warm in °C") << ParameterId::CoolantTemp << 15.0 << 92.0 << "" << false;
        QTest::newRow("coolant beyond °F") << ParameterId::CoolantTemp << 15.0 << 400.0 << "" << false;
        QTest::newRow("RPM is never guessed") << ParameterId::Rpm << 0.5 << 3.0 << "" << false;
    }

    void unit_of_the_range()
    {
        QFETCH(ParameterId, parameter);
        QFETCH(double, lowest);
        QFETCH(double, highest);
        QFETCH(QString, unit);
        QFETCH(bool, ambiguous);
        const UnitFromValues inferred = UnitFromValues::of_range(parameter, lowest, highest);
        QCOMPARE(inferred.unit, unit);
        // Both sides are bool, so a row that is not ambiguous also fails if its note holds these
        // words.
        QCOMPARE(inferred.note.contains(QStringLiteral("could be mbar")), ambiguous);
    }
};

QTEST_GUILESS_MAIN(TestUnitFromValues)
#include "test_unit_from_values.moc"
