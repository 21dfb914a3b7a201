/*
 * Checks the parameter dictionary: the bytes of its text resource, the names given to ids, the
 * search for a parameter's column in a log header, and the words that count as true. A header goes
 * in through set_header(), and detect_parameter() then answers with a column index, or -1 where
 * nothing matches. ColumnMapping is built from the same dictionary and has to give the same
 * answer. Each test that needs a dictionary makes its own, so no header carries over from one to
 * the next.
 */
#include "core/mapping/ColumnMapping.h"
#include "core/mapping/LogFile.h"
#include "core/mapping/ParameterDictionary.h"
#include "support/Datalogs.h"

#include <QTest>

class TestDictionary : public QObject {
    Q_OBJECT

private slots:
    void resource_is_loaded_byte_for_byte()
    {
        // Opened without QIODevice::Text, which could otherwise turn CR LF into LF and spoil the
        // counts below.
        QFile resource(QStringLiteral(":/dictionary.txt"));
        QVERIFY(resource.open(QIODevice::ReadOnly));
        const QByteArray bytes = resource.readAll();
        // Size and line ends are pinned together: turning the 17 CR LF pairs into plain LF would
        // make the resource 17 bytes shorter.
        QCOMPARE(bytes.size(), 1508);
        QCOMPARE(bytes.count("\r\n"), 17);
        QVERIFY(bytes.endsWith("TPS%,TPS%,TPS %,Throttle Position,Throttle Angle,TPS\r\n"
                               "Knock Retard,Knock Retard,KNOCKRETARD(DEG),Knock Retard(deg),KR\r\n"));
    }

    void parameter_names_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("name");
        // Only -1 is called "None"; 0 and ids past 18 give "UNKNOWN".
        QTest::newRow("none") << -1 << "None";
        QTest::newRow("zero") << 0 << "UNKNOWN";
        QTest::newRow("first") << 1 << "BLM Bank A";
        QTest::newRow("knock") << 13 << "Knock Counter";
        QTest::newRow("throttle") << 14 << "TPS%";
        QTest::newRow("last classic") << 15 << "Knock Retard";
        QTest::newRow("measured mixture") << 16 << "Measured Mixture";
        QTest::newRow("target mixture") << 17 << "Target Mixture";
        QTest::newRow("last") << 18 << "EGO Correction";
        QTest::newRow("past the end") << 19 << "UNKNOWN";
    }

    void parameter_names()
    {
        QFETCH(int, id);
        QFETCH(QString, name);
        // The cast lets the table pass numbers beyond the last parameter, such as 19, which must
        // yield a name all the same.
        QCOMPARE(ParameterDictionary::parameter_name(static_cast<ParameterId>(id)), name);
    }

    void detection_data()
    {
        QTest::addColumn<QStringList>("header");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("column");
        // "Left BLM" comes before "BLM" among the aliases of id 1, so column 1 wins although "BLM"
        // stands further left. The next row swaps the columns, and the answer follows the name to
        // column 0.
        QTest::newRow("alias order beats column order") << QStringList{"BLM", "Left BLM"} << 1 << 1;
        QTest::newRow("alias order, other column order") << QStringList{"Left BLM", "BLM"} << 1 << 0;
        QTest::newRow("first alias wins over RPM") << QStringList{"RPM", "Engine Speed"} << 6 << 1;
        QTest::newRow("case folded") << QStringList{"x", "engine speed"} << 6 << 1;
        // The leading blank is part of the name, so it matches no alias and the result is -1.
        QTest::newRow("no trimming") << QStringList{" RPM"} << 6 << -1;
        // Position decides only between columns that match the same alias.
        QTest::newRow("leftmost of equal names") << QStringList{"MAP", "MAP"} << 7 << 0;
        QTest::newRow("absent") << QStringList{"RPM", "MAP"} << 8 << -1;
    }

    void detection()
    {
        QFETCH(QStringList, header);
        QFETCH(int, id);
        QFETCH(int, column);
        ParameterDictionary dictionary;
        dictionary.set_header(header);
        const auto parameter = static_cast<ParameterId>(id);
        QCOMPARE(dictionary.detect_parameter(parameter), column);
        // The mapping is taken from the dictionary after set_header(), so it has to reflect that
        // header, -1 for an absent parameter included.
        QCOMPARE(ColumnMapping::of_dictionary(dictionary).column(parameter), column);
    }

    void header_lookup_is_exact_and_reset_unmaps_everything()
    {
        ParameterDictionary dictionary;
        // RPM stands in columns 1 and 2: lookups by name stop at 1, while header_name(2) still
        // reaches the second.
        dictionary.set_header({"Time", "RPM", "RPM"});
        // Unlike the search by alias, which folds case, this lookup needs the exact spelling.
        QCOMPARE(dictionary.header_index("rpm"), -1);
        QCOMPARE(dictionary.header_index("RPM"), 1);
        QCOMPARE(dictionary.header_name(2), QStringLiteral("RPM"));
        QCOMPARE(dictionary.detect_parameter(ParameterId::Rpm), 1);
        // None is -1 as a number, so it must be answered with "no column" and not be used as an
        // index.
        QCOMPARE(dictionary.detect_parameter(ParameterId::None), -1);
        QCOMPARE(ColumnMapping::of_dictionary(dictionary).column(ParameterId::None), -1);

        // With the header gone there is no name left to match, so parameters found before, such as
        // Rpm, fall back to -1.
        dictionary.reset_header();
        QVERIFY(dictionary.header().isEmpty());
        for (int id = 1; id <= 14; ++id)
            QCOMPARE(dictionary.detect_parameter(static_cast<ParameterId>(id)), -1);
    }

    void truth_words_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("truth");
        QTest::newRow("on") << "on" << true;
        QTest::newRow("On") << "On" << true;
        QTest::newRow("ON") << "ON" << true;
        QTest::newRow("1") << "1" << true;
        QTest::newRow("closed") << "Closed" << true;
        QTest::newRow("key TRUE") << "true" << true;
        // Words are compared as text, not as numbers: "1" is true, but "1.0" is not.
        QTest::newRow("1.0") << "1.0" << false;
        // Case is ignored but blanks are not, just as in the search for columns.
        QTest::newRow("leading blank") << " on" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("error") << "error" << false;
        QTest::newRow("open") << "open" << false;
        QTest::newRow("unknown word") << "maybe" << false;
        QTest::newRow("non-ASCII") << QString::fromUtf8("\xC3\xB6n") << false;
        // These two bytes are the UTF-8 form of U+0130, a single letter outside ASCII that must
        // not pass for a true word.
        QTest::newRow("dotted capital I is not ON") << QString::fromUtf8("\xC4\xB0") << false;
    }

    void truth_words()
    {
        QFETCH(QString, text);
        QFETCH(bool, truth);
        ParameterDictionary dictionary;
        QCOMPARE(dictionary.is_true(text), truth);
    }

    void real_datalogs_detect_their_columns()
    {
        const QString path = Datalogs::path("aldl-io_lt1_two-bank_blm-int_knock.csv");
        if (path.isEmpty())
            QSKIP("shared datalogs not present");
        LogFile log(path, nullptr);
        ParameterDictionary dictionary;
        dictionary.set_header(log.header());
        // LBLM is an earlier alias than BLM, whose column holds a 0/1 flag.
        QCOMPARE(dictionary.detect_parameter(ParameterId::BlmBankA), 6);
        QCOMPARE(dictionary.detect_parameter(ParameterId::BlmBankB), 7);
        QCOMPARE(dictionary.detect_parameter(ParameterId::KnockCounter), 15);
        // A real log may lack a parameter altogether; -1 is then the normal answer, not an error.
        QCOMPARE(dictionary.detect_parameter(ParameterId::Rpm), -1);
    }
};

QTEST_GUILESS_MAIN(TestDictionary)
#include "test_dictionary.moc"
