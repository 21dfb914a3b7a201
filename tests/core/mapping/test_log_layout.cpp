/*
 * Writes small logs to a fixture folder, opens them with LogFile and compares header, layout,
 * records and malformed count with values worked out by hand. Slots ending in _data fill a table,
 * and QtTest runs the slot of the same name once per row, with QFETCH taking the cells by column
 * name. Records are read through all_records, which rewinds first, so a test may read the same log
 * again. Two tests stand apart: one gives read_number a decimal comma directly, the other opens
 * shared real logs and is skipped where they are absent.
 */
#include "core/mapping/LogFile.h"
#include "core/mapping/ReadNumber.h"

#include "support/Datalogs.h"
#include "support/FixtureFolder.h"

#include <QtTest>

// How logs of the common loggers' shapes are found and read, and that every log the classic rule reads keeps
// the classic layout.
class LogLayoutTest : public QObject {
    Q_OBJECT

    FixtureFolder dir;

    // An empty list marks the end of the log. LogFile therefore has to pass over a line it rejects
    // by itself: handing it back as an empty record would end this loop early.
    static QList<QStringList> all_records(LogFile &log)
    {
        QList<QStringList> records;
        // Makes the result independent of what was read before, so that two calls in a row can be
        // compared.
        log.rewind();
        for (QStringList record = log.read_record(); !record.isEmpty(); record = log.read_record())
            records.append(record);
        return records;
    }

private slots:
    void shapes_data()
    {
        // The column types have to match both the values streamed into a row and the types named
        // in QFETCH. That is why the rows spell out quint64(0) and QStringList{} where a bare 0 or
        // {} would not do.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("header");
        QTest::addColumn<QStringList>("units");
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<QString>("decimal_point");
        QTest::addColumn<QList<QStringList>>("records");
        QTest::addColumn<quint64>("malformed");

        // The line of numbers 10,20,30 has as many cells as the names below it but must not become
        // the header. The third unit is empty and still holds its place in the list, and the empty
        // RPM cell at 0.2 stays an empty cell, so later cells do not shift.
        QTest::newRow("channel sections")
            << QByteArray("HP Tuners CSV Log File\r\nVersion: 1.0\r\n\r\n[Log Information]\r\nCreation Time: x\r\n"
                          "\r\n[Channel Information]\r\n10,20,30\r\nOffset,Engine RPM (SAE),Fuel System #1 Status (SAE)"
                          "\r\ns,rpm,\r\n\r\n[Channel Data]\r\n0.1,800,CL - Normal\r\n0.2,,CL - Normal\r\n")
            << QStringList{"Offset", "Engine RPM (SAE)", "Fuel System #1 Status (SAE)"}
            << QStringList{"s", "rpm", ""} << "," << "."
            << QList<QStringList>{{"0.1", "800", "CL - Normal"}, {"0.2", "", "CL - Normal"}} << quint64(0);
        // The byte-order mark stands directly before the first #, so it has to be dropped before
        // that line can count as a comment. Units written in the names stay there, and the
        // separate units list is empty.
        QTest::newRow("comment lines after a byte-order mark")
            << QByteArray("\xEF\xBB\xBF# StartTime = 05/05/2023\n# Units = x\nTime (sec),RPM (RPM),MAP (kPa)\n"
                          "0.5,900,30\n")
            << QStringList{"Time (sec)", "RPM (RPM)", "MAP (kPa)"} << QStringList{} << "," << "."
            << QList<QStringList>{{"0.5", "900", "30"}} << quint64(0);
        // The quoted preamble holds a comma while the table uses tabs, so the delimiter cannot be
        // taken from the first lines. The row under the names goes to the units and does not
        // appear as a record.
        QTest::newRow("tabs, quoted preamble and a units row")
            << QByteArray("\"MS3 Format 0544\"\n\"Capture Date: Mon, Jan 1\"\nTime\tRPM\tMAP\n"
                          "sec\tRPM\tkPa\n0.01\t850\t35.2\n")
            << QStringList{"Time", "RPM", "MAP"} << QStringList{"sec", "RPM", "kPa"} << "\t" << "."
            << QList<QStringList>{{"0.01", "850", "35.2"}} << quint64(0);
        // Cells are kept as written: 14,00 stays a text with its comma, and the layout reports the
        // comma as decimal point for whoever reads the number later.
        QTest::newRow("semicolons and decimal commas")
            << QByteArray("Time (msec);Timing Advance (degrees);Engine Speed (rpm)\r\n0;14,00;800\r\n"
                          "20;14,50;810\r\n")
            << QStringList{"Time (msec)", "Timing Advance (degrees)", "Engine Speed (rpm)"} << QStringList{}
            << ";" << "," << QList<QStringList>{{"0", "14,00", "800"}, {"20", "14,50", "810"}} << quint64(0);
        // With three names, "800, 12.5, 30," splits into four cells whose last is empty, and that
        // one is dropped. In "1,2,3,4" the fourth cell holds a value, so the line is left out and
        // counted as malformed. Blanks before the numbers stay in the cells.
        QTest::newRow("trailing comma and blanks")
            << QByteArray("ENGINE_RPM (),THROTTLE (),MAP ()\r\n800, 12.5, 30,\r\n900, 13.0, 31,\r\n1,2,3,4\r\n")
            << QStringList{"ENGINE_RPM ()", "THROTTLE ()", "MAP ()"} << QStringList{} << "," << "."
            << QList<QStringList>{{"800", " 12.5", " 30"}, {"900", " 13.0", " 31"}} << quint64(1);
        // The line after the header, x,y,800, goes unread. Both later header lines, one the same
        // and one with four columns, are left out without raising the malformed count, and
        // v,u,1000 is again read against the first header.
        QTest::newRow("repeated header, also with other columns")
            << QByteArray("GPS Time, Device Time,Engine RPM(rpm)\nx,y,800\nz,w,900\nGPS Time, Device Time,"
                          "Engine RPM(rpm)\nGPS Time,Engine RPM(rpm),Speed,Extra\nv,u,1000\n")
            << QStringList{"GPS Time", " Device Time", "Engine RPM(rpm)"} << QStringList{} << "," << "."
            << QList<QStringList>{{"z", "w", "900"}, {"v", "u", "1000"}} << quint64(0);
        // A first line of a single cell is passed over and the second becomes the header. Records
        // then start on the line right below it, so 1,2,3 is kept here.
        QTest::newRow("classic title line")
            << QByteArray("My Log\nRPM,MAP,BLM\n1,2,3\n4,5,6\n") << QStringList{"RPM", "MAP", "BLM"}
            << QStringList{} << "," << "." << QList<QStringList>{{"1", "2", "3"}, {"4", "5", "6"}} << quint64(0);
        // With the header already on the first line, records still start on the third, so 1,2,3 is
        // lost. Of the rest, 4,5,6,7 has one cell too many and is counted as malformed, while 8,9
        // is one short and is filled up with 0.00.
        QTest::newRow("classic header skips its next line")
            << QByteArray("RPM,MAP,BLM\n1,2,3\n4,5,6,7\n8,9\n") << QStringList{"RPM", "MAP", "BLM"}
            << QStringList{} << "," << "." << QList<QStringList>{{"8", "9", "0.00"}} << quint64(1);
        // Two cells are too few for the first line to count as the header, so the second line,
        // 0.1,800, takes that place and 0.2,900 is the sole record.
        QTest::newRow("two columns keep the classic rule")
            << QByteArray("Time,RPM\n0.1,800\n0.2,900\n") << QStringList{"0.1", "800"} << QStringList{} << ","
            << "." << QList<QStringList>{{"0.2", "900"}} << quint64(0);
    }

    void shapes()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, header);
        QFETCH(QStringList, units);
        QFETCH(QString, delimiter);
        QFETCH(QString, decimal_point);
        QFETCH(QList<QStringList>, records);
        QFETCH(quint64, malformed);

        LogFile log(dir.write(QStringLiteral("shape.csv"), text), nullptr);
        // A failed check leaves the slot at once, so a log that could not be read is reported with
        // its own message and the comparisons below do not run on it.
        QVERIFY2(log.is_valid(), qPrintable(log.error_message()));
        QCOMPARE(log.header(), header);
        QCOMPARE(log.layout().units, units);
        QCOMPARE(QString(log.layout().delimiter), delimiter);
        QCOMPARE(QString(log.layout().decimal_point), decimal_point);
        QCOMPARE(all_records(log), records);
        QCOMPARE(log.malformed_count(), malformed);
        // The second pass must give the same list as the first: rewind has to lead back to the
        // first record, not to the header or the line skipped after it.
        QCOMPARE(all_records(log), records);
    }

    void classic_rule_ignores_shapes()
    {
        const QString path = dir.write(QStringLiteral("classic.csv"),
                                       "# comment\n# more\nA;B;C\n1;2,5;3\n4;5;6\n");
        LogFile log(path, nullptr, LogFile::HeaderRule::Classic);
        QVERIFY(log.is_valid());
        QCOMPARE(log.header(), QStringList{"# more"});
        QCOMPARE(log.layout().first_record_line, 2);
        // The classic rule splits at commas, so the header "# more" has one column. "A;B;C" and
        // "4;5;6" are one cell each and fit, while "1;2,5;3" splits in two and is the one
        // malformed line.
        QCOMPARE(all_records(log), (QList<QStringList>{{"A;B;C"}, {"4;5;6"}}));
        QCOMPARE(log.malformed_count(), quint64(1));
    }

    // A long export becomes one column per item, named with its unit, and one record per tick. Items first
    // read later are empty until then; one read less often keeps its last reading; the app's header written
    // again in the middle is not a reading.
    void long_export_becomes_one_column_per_item()
    {
        LogFile log(dir.write(QStringLiteral("long.csv"),
                              "\"Time\";\"Item\";\"Value\";\"Unit\"\n"
                              "\"0,1\";\"Engine RPM\";\"800\";\"rpm\"\n"
                              "\"0,1\";\"Fuel Trim, Long\";\"-1,5\";\"%\"\n"
                              "\"0,2\";\"Engine RPM\";\"810\";\"rpm\"\n"
                              "\"0,2\";\"Loop\";\"CL\";\"\"\n"
                              "\"Time\";\"Item\";\"Value\";\"Unit\"\n"
                              "\"0,3\";\"Engine RPM\";\"820\";\"rpm\"\n"
                              "\"0,3\";\"Fuel Trim, Long\";\"2\";\"%\"\n"),
                    nullptr);
        QVERIFY2(log.is_valid(), qPrintable(log.error_message()));
        // Columns stand in the order in which their items first appear. Loop has an empty unit and
        // so gets no brackets, and the comma in the quoted "Fuel Trim, Long" splits nothing.
        QCOMPARE(log.header(), (QStringList{"Time", "Engine RPM (rpm)", "Fuel Trim, Long (%)", "Loop"}));
        // Unlike the semicolon table above, this one comes out with decimal points: "0,1" becomes
        // 0.1 and "-1,5" becomes -1.5. Seven readings and headers after the first line fold into
        // three records, one per distinct time.
        QCOMPARE(all_records(log), (QList<QStringList>{{"0.1", "800", "-1.5", ""},
                                                       {"0.2", "810", "-1.5", "CL"},
                                                       {"0.3", "820", "2", "CL"}}));
        QCOMPARE(log.malformed_count(), quint64(0));
    }

    void decimal_comma_numbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("plain") << "14,25" << true << 14.25;
        QTest::newRow("blanks") << " -0,5 " << true << -0.5;
        QTest::newRow("exponent") << "1,5e2" << true << 150.0;
        // The whole text is refused. Reading it as 1234.5, or stopping at the comma with 1.234,
        // would both be wrong results here.
        QTest::newRow("point is a group mark") << "1.234,5" << false << 0.0;
        // A point is not skipped as a group mark either, which would turn 14.25 into 1425.
        QTest::newRow("point alone") << "14.25" << false << 0.0;
        QTest::newRow("integer") << "800" << true << 800.0;
        QTest::newRow("nan") << "nan" << false << 0.0;
    }

    void decimal_comma_numbers()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        // Starts as the opposite of the expected flag, so the comparison below can pass just when
        // read_number has set the flag itself. On refused texts the value has to be 0.
        bool is_number = !ok;
        QCOMPARE(read_number(text, &is_number, QLatin1Char(',')), value);
        QCOMPARE(is_number, ok);
    }

    void real_logs_data()
    {
        QTest::addColumn<QString>("file");
        // Both line numbers count from 0, and the gap between them shows how many lines lie
        // between header and first record.
        QTest::addColumn<int>("header_line");
        QTest::addColumn<int>("first_record_line");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("records");
        QTest::addColumn<QString>("first_unit");
        // The two logs the classic rule reads keep its layout, their second line unread as today.
        QTest::newRow("aldl-io") << "aldl-io_lt1_two-bank_blm-int_knock.csv" << 0 << 2 << 27 << 3248 << "";
        QTest::newRow("obd1-gm") << "obd1-gm_two-bank_blm-int_knockcounts_onoff-flags.csv" << 0 << 2 << 37 << 9758
                                 << "";
        QTest::newRow("hptuners") << "hptuners_gm_two-bank_ltft-stft-percent_title-block.csv" << 15 << 19 << 34
                                  << 3621 << "s";
        // Records start directly under the header here, so unlike in the two classic logs no line
        // is lost.
        QTest::newRow("carobd") << "carobd_toyota-etios_obd2_ltft-stft-percent_drive2.csv" << 0 << 1 << 27 << 2324
                                << "";
        QTest::newRow("torque") << "torque-pro_obd2_ltft-stft-percent_missing-dashes.csv" << 0 << 2 << 179 << 2661
                                << "";
    }

    void real_logs()
    {
        QFETCH(QString, file);
        QFETCH(int, header_line);
        QFETCH(int, first_record_line);
        QFETCH(int, width);
        QFETCH(int, records);
        QFETCH(QString, first_unit);
        const QString path = Datalogs::path(file.toUtf8().constData());
        // The shared logs are optional. A skipped row is reported as skipped, so a run without
        // them does not look like a pass.
        if (path.isEmpty())
            QSKIP("shared datalogs not present");
        LogFile log(path, nullptr);
        QVERIFY2(log.is_valid(), qPrintable(log.error_message()));
        QCOMPARE(log.layout().header_line, header_line);
        QCOMPARE(log.layout().first_record_line, first_record_line);
        QCOMPARE(log.header().size(), width);
        // value(0) gives an empty string when the log has no units at all, where indexing an empty
        // list would be out of range.
        QCOMPARE(log.layout().units.value(0), first_unit);
        QCOMPARE(all_records(log).size(), records);
        QCOMPARE(log.malformed_count(), quint64(0));
    }
};

// The .moc include below is needed because a class with Q_OBJECT is defined in a .cpp file: its
// generated code has to be compiled together with the class.
QTEST_GUILESS_MAIN(LogLayoutTest)
#include "test_log_layout.moc"
