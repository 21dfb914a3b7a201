/*
 * Runs the CSV line splitter, the number reader and the log file reader on small inputs and
 * compares the results with literal expectations. Each `_data` slot fills a table, and the slot of
 * the same name runs once per row of it. The other slots build a LogFile on a path, usually a
 * small log just written to the shared fixture folder, and call rewind() before they read records.
 * The last test reads a real datalog and skips itself where that is not present.
 */
#include "core/mapping/CsvRecord.h"
#include "core/mapping/LogFile.h"
#include "core/mapping/ReadNumber.h"
#include "support/Datalogs.h"
#include "support/FixtureFolder.h"

#include <QTest>

#include <cmath>

// The folder is shared by all tests of the object, so each one uses file names of its own, and
// absent.csv must stay unwritten.
class TestCsv : public QObject {
    Q_OBJECT

    FixtureFolder dir;

private slots:
    void split_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("escapes");
        QTest::addColumn<QStringList>("fields");
        // A line has one field more than it has separators, so even an empty line gives one empty
        // field and not an empty list.
        QTest::newRow("empty line") << "" << false << QStringList{""};
        QTest::newRow("trailing comma") << "a,b," << false << QStringList{"a", "b", ""};
        QTest::newRow("quoted comma") << "1,\"x,y\",3" << false << QStringList{"1", "x,y", "3"};
        // The second quote closes the field's quoting and the third opens it again, so a and b
        // join up and no quote character is kept.
        QTest::newRow("doubled quotes add nothing") << "\"a\"\"b\"" << false << QStringList{"ab"};
        QTest::newRow("quote mid field") << "ab\"c,d\"e,f" << false << QStringList{"abc,de", "f"};
        QTest::newRow("unclosed quote runs to end") << "a,\"b,c" << false << QStringList{"a", "b,c"};
        QTest::newRow("CR and LF end fields") << "a\rb\nc" << false << QStringList{"a", "b", "c"};
        QTest::newRow("backslash plain without escapes") << "a\\,b" << false << QStringList{"a\\", "b"};
        // Same text as the row above. Only the flag differs, and it turns two fields into one and
        // drops the backslash.
        QTest::newRow("backslash escapes comma") << "a\\,b" << true << QStringList{"a,b"};
        QTest::newRow("blanks kept") << " a , b " << false << QStringList{" a ", " b "};
    }

    void split()
    {
        QFETCH(QString, line);
        QFETCH(bool, escapes);
        QFETCH(QStringList, fields);
        QCOMPARE(split_csv_line(line, true, escapes), fields);
    }

    void read_number_follows_c_locale_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("plain") << "12.5" << true << 12.5;
        QTest::newRow("blanks around") << " 60 " << true << 60.0;
        QTest::newRow("exponent") << "1e2" << true << 100.0;
        // Must be refused as a whole, not read as 12 up to the comma or as 125 without it.
        QTest::newRow("decimal comma") << "12,5" << false << 0.0;
        QTest::newRow("digit grouping") << "1,000" << false << 0.0;
        QTest::newRow("word") << "abc" << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("nan") << "nan" << false << 0.0;
        QTest::newRow("inf") << "inf" << false << 0.0;
        QTest::newRow("negative") << "-7.25" << true << -7.25;
    }

    void read_number_follows_c_locale()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        // Starts as the opposite of the expected flag, so a read_number that never writes it fails
        // the test.
        bool converted = !ok;
        QCOMPARE(read_number(text, &converted), value);
        QCOMPARE(converted, ok);
    }

    void title_line_moves_header_and_line_two_is_never_a_record()
    {
        // Three fields fit the header, two are filled up with "0.00", and four are skipped and
        // counted as malformed.
        const QString path = dir.write("title.csv", "My Log\r\nRPM,MAP,BLM\r\n1,2,3\r\n4,5\r\n6,7,8,9\r\n");
        LogFile log(path, nullptr);
        QVERIFY(log.is_valid());
        QCOMPARE(log.header(), (QStringList{"RPM", "MAP", "BLM"}));
        // The second pass shows that rewind() also resets the malformed count, which would
        // otherwise reach 2.
        for (int pass = 0; pass < 2; ++pass) {
            log.rewind();
            QCOMPARE(log.read_record(), (QStringList{"1", "2", "3"}));
            QCOMPARE(log.read_record(), (QStringList{"4", "5", "0.00"}));
            QCOMPARE(log.read_record(), QStringList());
            QCOMPARE(log.malformed_count(), quint64(1));
        }
    }

    void header_on_line_one_skips_line_two()
    {
        LogFile log(dir.write("plain.csv", "A,B,C\nskipped,x,y\n1,2,3"), nullptr);
        log.rewind();
        QCOMPARE(log.read_record(), (QStringList{"1", "2", "3"}));
        QVERIFY(log.read_record().isEmpty());
    }

    void missing_file_reports_path_and_reason()
    {
        const QString path = dir.filePath("absent.csv");
        LogFile log(path, nullptr);
        QVERIFY(!log.is_valid());
        // Only the start is compared, because the reason after the path is the system's own text.
        QVERIFY(log.error_message().startsWith("Error loading file: " + path + " "));
    }

    void header_must_match_reference_exactly()
    {
        LogFile first(dir.write("a.csv", "RPM,MAP,BLM\n"), nullptr);
        LogFile same(dir.write("b.csv", "RPM,MAP,BLM\n"), &first);
        // Differs from the reference only in the case of one name, which is enough to be rejected.
        LogFile other_case(dir.write("c.csv", "RPM,map,BLM\n"), &first);
        QVERIFY(same.is_valid());
        QVERIFY(!other_case.is_valid());
        QCOMPARE(other_case.error_message(), QStringLiteral("Log file header doesn't match existing log files"));
    }

    void utf8_byte_order_mark_is_skipped()
    {
        // The \xBF escape ends here because R is no hex digit; a name starting with A to F would
        // be taken into it.
        LogFile log(dir.write("bom.csv", "\xEF\xBB\xBFRPM,MAP,BLM\n"), nullptr);
        QCOMPARE(log.header().first(), QStringLiteral("RPM"));
    }

    void real_datalog_reads_every_record()
    {
        const QString path = Datalogs::path("aldl-io_lt1_two-bank_blm-int_knock.csv");
        if (path.isEmpty())
            QSKIP("shared datalogs not present");
        LogFile log(path, nullptr);
        QVERIFY(log.is_valid());
        QCOMPARE(log.header().size(), 27);
        log.rewind();
        int records = 0;
        CsvRecord record;
        while (log.read_record(record))
            ++records;
        // Line 2 (the first data line) is always skipped; the empty last line is a record of its own.
        QCOMPARE(records, 3248 - 1 + 1);
        QCOMPARE(log.malformed_count(), quint64(0));
    }
};

QTEST_GUILESS_MAIN(TestCsv)
#include "test_csv.moc"
