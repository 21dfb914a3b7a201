/*
 * Checks what single cells, unit names and column names are taken to mean, mostly with a table of
 * inputs and expected results per test. No log is opened: a text is split into a CsvRecord by
 * record_of and judged by a FilterRule, while conversions and the trim check are called directly.
 * The last test alone works on stored settings and opens the store several times, so the choices
 * must outlast the object that made them.
 */
#include "core/mapping/ColumnMapping.h"
#include "core/filtering/AutomaticFilters.h"
#include "core/filtering/FilterRule.h"
#include "core/mapping/CsvRecord.h"
#include "core/mapping/NamedLoopState.h"
#include "core/mapping/ParameterDictionary.h"
#include "core/mapping/RememberedColumns.h"
#include "core/mapping/TrimFormatCheck.h"
#include "core/mapping/UnitConversion.h"
#include "core/tuning/SettingsStore.h"

#include "support/SettingsSandbox.h"

#include <QtTest>

// What the cells of the common loggers mean: units, loop states, trims in the format chosen, and the
// columns chosen by hand for a header.
class LoggerReadingsTest : public QObject {
    Q_OBJECT

    SettingsSandbox sandbox;
    // Stays as built, without a header. The filter rules take it as an argument, but the rules in
    // these tests name their column by number.
    ParameterDictionary dictionary;

    // The text is split like a log line, so a cell holding a comma has to come in quotes: 14,5
    // without them would become two cells.
    static CsvRecord record_of(const QString &text)
    {
        CsvRecord record;
        split_csv_line(text, true, false, record);
        return record;
    }

private slots:
    // Units come in mixed case on purpose (Bar, KPA, G/s), since the conversion has to ignore it.
    // The factors can be checked by hand: 1013 mbar / 10 = 101.3 kPa, and 36 kg/h = 36000 g / 3600
    // s = 10 g/s.
    void conversions_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("logged");
        QTest::addColumn<double>("converted");
        QTest::newRow("psi") << "MAP" << "psi" << 10.0 << 68.94757;
        QTest::newRow("inHg") << "MAP" << "inHg" << 10.0 << 33.86389;
        QTest::newRow("bar") << "MAP" << "Bar" << 1.013 << 101.3;
        QTest::newRow("mbar") << "MAP" << "mbar" << 1013.0 << 101.3;
        QTest::newRow("hPa") << "MAP" << "hPa" << 1013.0 << 101.3;
        QTest::newRow("kPa") << "MAP" << "KPA" << 35.5 << 35.5;
        // A unit that is not known as a pressure leaves the value as logged instead of failing.
        QTest::newRow("unknown pressure") << "MAP" << "V" << 4.5 << 4.5;
        QTest::newRow("lb/min") << "MAF" << "lb/min" << 2.0 << 15.119746;
        QTest::newRow("kg/h") << "MAF" << "kg/h" << 36.0 << 10.0;
        QTest::newRow("g/s") << "MAF" << "G/s" << 12.5 << 12.5;
        // A volume flow gives a mass flow just with the density of the air, which the unit does
        // not tell, so the number is left alone.
        QTest::newRow("volume flow is not converted") << "MAF" << "cfm" << 12.5 << 12.5;
    }

    void conversions()
    {
        QFETCH(QString, kind);
        QFETCH(QString, unit);
        QFETCH(double, logged);
        QFETCH(double, converted);
        const UnitConversion conversion = kind == QLatin1String("MAP") ? UnitConversion::to_kilopascal(unit)
                                                                       : UnitConversion::to_grams_per_second(unit);
        // The factors are not exact in binary, so the result is compared within a small tolerance.
        QVERIFY2(qAbs(conversion.apply(logged) - converted) < 1e-9, qPrintable(conversion.text()));
        // Holds for these rows because no unit that converts has a logged value equal to its
        // result. A row with 0 would break it: 0 converts to 0 although the conversion does change
        // values.
        QCOMPARE(conversion.changes_values(), logged != converted);
    }

    // The limit moves into the unit of the column and the cells stay as logged: 60 * 9 / 5 + 32 =
    // 140. An empty unit gives the same limit as Celsius.
    void coolant_threshold_in_the_column_unit_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("threshold");
        QTest::newRow("none, as classic") << "" << 60.0;
        QTest::newRow("Celsius") << "DEG C" << 60.0;
        QTest::newRow("degree sign F") << "\u00B0F" << 140.0;
        QTest::newRow("deg F") << "deg F" << 140.0;
        QTest::newRow("star F") << "*F" << 140.0;
        QTest::newRow("F") << "F" << 140.0;
    }

    void coolant_threshold_in_the_column_unit()
    {
        QFETCH(QString, unit);
        QFETCH(double, threshold);
        ParameterDictionary detected;
        // The order of these names fixes the numbers expected below: coolant is column 1 and loop
        // status column 2.
        detected.set_header({"Engine Speed", "Coolant Temp", "Loop Status"});
        AutomaticFilterReading reading;
        reading.coolant_unit = unit;
        reading.closed_loop_states = StateReading::StatusCodes;
        const QVector<FilterRule> rules = automatic_filters(ColumnMapping::of_dictionary(detected), reading);
        // Checked before the rules are indexed: a shorter list ends the test here instead of being
        // read past its end.
        QCOMPARE(rules.size(), 4);
        QCOMPARE(rules[2], (FilterRule{1, FilterOperation::GreaterOrEqual, threshold}));
        // The state reading set above has to arrive in the loop rule, since the same cell can be
        // true under one reading and false under another.
        QCOMPARE(rules[3], (FilterRule{2, FilterOperation::IsTrue, 0, StateReading::StatusCodes}));
    }

    // The three numbers are the verdicts under the three readings, 1 for true and 0 for false. The
    // same cell may differ between them: "1" is true as a flag but false as a status code. Of the
    // codes tried, 2 and 16 are true and 1, 4 and 8 false, so the size of the number decides
    // nothing.
    void states_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<int>("truth_words");
        QTest::addColumn<int>("loop_states");
        QTest::addColumn<int>("status_codes");
        QTest::newRow("CL - Normal") << "CL - Normal" << 0 << 1 << 1;
        QTest::newRow("CL - Fault") << "CL - Fault" << 0 << 1 << 1;
        QTest::newRow("Closed Loop") << "Closed Loop" << 0 << 1 << 1;
        QTest::newRow("CL") << " cl " << 0 << 1 << 1;
        QTest::newRow("OL - Drive") << "OL - Drive" << 0 << 0 << 0;
        QTest::newRow("OL - Fault") << "OL - Fault" << 0 << 0 << 0;
        QTest::newRow("Open Loop") << "Open Loop" << 0 << 0 << 0;
        QTest::newRow("CLOSED is a truth word") << "CLOSED" << 1 << 1 << 1;
        // Truth words are compared without trimming, so the blank makes " on" false there, while
        // the two other readings still accept it.
        QTest::newRow("blank before a truth word") << " on" << 0 << 1 << 1;
        QTest::newRow("1 is a flag, or open loop as a code") << "1" << 1 << 1 << 0;
        QTest::newRow("code 2") << "2" << 0 << 0 << 1;
        QTest::newRow("code 4") << "4" << 0 << 0 << 0;
        QTest::newRow("code 8") << "8" << 0 << 0 << 0;
        QTest::newRow("code 16") << "16" << 0 << 0 << 1;
        // Beginning with CL is not enough to count as closed loop. A cell that names no known
        // state is judged false, not left undecided.
        QTest::newRow("CLT is no state") << "CLT" << 0 << 0 << 0;
    }

    void states()
    {
        QFETCH(QString, cell);
        QFETCH(int, truth_words);
        QFETCH(int, loop_states);
        QFETCH(int, status_codes);
        const CsvRecord record = record_of(cell);
        // Asks the same cell with IsTrue and with IsFalse. The two rules must disagree; if both
        // accept or both refuse, the result is -1, which no row expects, so the test fails.
        const auto judged = [&](StateReading states) {
            const bool is_true = FilterRule{0, FilterOperation::IsTrue, 0, states}.accepts(record, dictionary);
            const bool is_false = FilterRule{0, FilterOperation::IsFalse, 0, states}.accepts(record, dictionary);
            return is_true != is_false ? int(is_true) : -1;
        };
        QCOMPARE(judged(StateReading::TruthWords), truth_words);
        QCOMPARE(judged(StateReading::LoopStates), loop_states);
        QCOMPARE(judged(StateReading::StatusCodes), status_codes);
    }

    // Case, underscores and an added number do not matter in the name: both fuel system status
    // columns are read as codes, while a column named CL is read as loop states.
    void state_reading_follows_the_column_name()
    {
        QCOMPARE(state_reading_of(QStringLiteral("Fuel System #1 Status (SAE)")), StateReading::StatusCodes);
        QCOMPARE(state_reading_of(QStringLiteral("FUEL_SYSTEM_STATUS ()")), StateReading::StatusCodes);
        QCOMPARE(state_reading_of(QStringLiteral("CL")), StateReading::LoopStates);
    }

    void numeric_filters_read_decimal_commas()
    {
        const FilterRule rule{0, FilterOperation::GreaterOrEqual, 14.25};
        QVERIFY(rule.accepts(record_of(QStringLiteral("\"14,5\"")), dictionary, QLatin1Char(',')));
        QVERIFY(!rule.accepts(record_of(QStringLiteral("\"14,0\"")), dictionary, QLatin1Char(',')));
        // Without the comma argument the point is the decimal mark, so "14,5" is no number and the
        // rule refuses it, although 14.5 would pass the limit of 14.25.
        QVERIFY(!rule.accepts(record_of(QStringLiteral("\"14,5\"")), dictionary));
    }

    void trim_format_check_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QVector<double>>("trims");
        QTest::addColumn<QString>("warning");
        // The middle figure in the warnings is the mean with one decimal: (-4.69 + 2.34 + 0.78) /
        // 3 = -0.52, shown as -0.5; 366 / 3 = 122.0; 299 / 3 = 99.67, shown as 99.7. The lowest
        // and highest trims are shown as they were read.
        const QVector<double> signed_trims{-4.69, 2.34, 0.78};
        const QVector<double> raw_trims{108, 130, 128};
        const QVector<double> percent_trims{95, 104, 100};
        QTest::newRow("0-255 with signed trims")
            << int(TrimFormat::Raw) << signed_trims
            << "The trim format \"0-255\" does not fit the trims read: from -4.69 to 2.34, around -0.5.";
        QTest::newRow("Percent +/- with raw trims")
            << int(TrimFormat::SignedPercent) << raw_trims
            << "The trim format \"Percent +/-\" does not fit the trims read: from 108 to 130, around 122.0.";
        QTest::newRow("Percent +/- with percent trims")
            << int(TrimFormat::SignedPercent) << percent_trims
            << "The trim format \"Percent +/-\" does not fit the trims read: from 95 to 104, around 99.7.";
        QTest::newRow("Percent with signed trims")
            << int(TrimFormat::FullPercent) << signed_trims
            << "The trim format \"Percent\" does not fit the trims read: from -4.69 to 2.34, around -0.5.";
        QTest::newRow("fitting raw") << int(TrimFormat::Raw) << raw_trims << "";
        QTest::newRow("fitting signed") << int(TrimFormat::SignedPercent) << signed_trims << "";
        QTest::newRow("fitting percent") << int(TrimFormat::FullPercent) << percent_trims << "";
        // Without any trims there is no mean or range to judge, so the answer is an empty text,
        // the same as for trims that fit.
        QTest::newRow("nothing read") << int(TrimFormat::Raw) << QVector<double>{} << "";
    }

    void trim_format_check()
    {
        QFETCH(int, format);
        QFETCH(QVector<double>, trims);
        QFETCH(QString, warning);
        // The check gathers trims over many calls, so each row needs a new one, and the warning is
        // asked for after the last trim.
        TrimFormatCheck check;
        for (const double trim : trims)
            check.add(trim);
        QCOMPARE(check.warning(static_cast<TrimFormat>(format)), warning);
    }

    void remembered_columns_survive_a_new_store()
    {
        const QStringList header{"Time", "RPM A", "RPM B", "MAP"};
        {
            // The inner block ends the life of this store before the next one opens. The columns
            // object is declared after the store it refers to, so it is destroyed first.
            const auto store = SettingsStore::open();
            RememberedColumns remembered(*store, header);
            // nullopt says that nothing was chosen for this header, which is a different answer
            // from -1 further down.
            QCOMPARE(remembered.column(ParameterId::Rpm), std::nullopt);
            remembered.remember(ParameterId::Rpm, 2);
            remembered.remember(ParameterId::Map, 3);
            remembered.remember(ParameterId::Maf, 1);
            // The later choice for the same parameter replaces the earlier one, so column 1 must
            // not come back.
            remembered.remember(ParameterId::Maf, -1);
        }
        const auto store = SettingsStore::open();
        RememberedColumns again(*store, header);
        QCOMPARE(again.column(ParameterId::Rpm), 2);
        QCOMPARE(again.column(ParameterId::Map), 3);
        QCOMPARE(again.column(ParameterId::Maf), -1); // no column, chosen by hand
        // Another header, even one only reordered, has nothing remembered.
        RememberedColumns other(*store, {"Time", "RPM B", "RPM A", "MAP"});
        // Column 2 is RPM B in the first header but RPM A in this one. Carrying the number over
        // would silently read the wrong column.
        QCOMPARE(other.column(ParameterId::Rpm), std::nullopt);

        // Forgetting leads back to nullopt, for a column number as well as for a chosen -1.
        again.forget(ParameterId::Rpm);
        again.forget(ParameterId::Maf);
        // A further store is opened while the first is still alive, so a forgotten choice must be
        // visible to others without waiting for that store to close. The temporary store lives to
        // the end of the statement, long enough for the columns object that refers to it.
        QCOMPARE(RememberedColumns(*SettingsStore::open(), header).column(ParameterId::Rpm), std::nullopt);
        QCOMPARE(RememberedColumns(*SettingsStore::open(), header).column(ParameterId::Maf), std::nullopt);
        // Forgetting two parameters must leave the third choice under the same header in place.
        QCOMPARE(RememberedColumns(*SettingsStore::open(), header).column(ParameterId::Map), 3);
    }
};

QTEST_GUILESS_MAIN(LoggerReadingsTest)
#include "test_logger_readings.moc"
