/*
 * Runs the command-line program as a child process and compares its exit status, stdout and stderr
 * with expected text. One small drive log and one stored layout of two rows and two columns are
 * set up first and shared by many tests; the others write a log of their own with numbers chosen
 * so that the result can be worked out by hand. Results are expected on stdout and the analysis
 * log and errors on stderr. Status 2 stands for bad arguments or logs that do not load, status 1
 * for a run that starts but cannot finish its work. Many cases are paired with a --classic run,
 * whose answers differ on purpose.
 */
#include "support/CliRunner.h"
#include "support/FixtureFolder.h"
#include "support/SettingsSandbox.h"
#include "support/StoreTwoCellLayout.h"
#include "core/tuning/SettingsStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <algorithm>


// korvane-cli driven as a user's script drives it: arguments in, stdout, stderr and exit status out.
class TestCli : public QObject {
    Q_OBJECT

    SettingsSandbox sandbox;
    // Logs and table files are written here, apart from the settings, which live in the sandbox's
    // folder.
    FixtureFolder dir;
    // Members are initialised in the order they are declared, so sandbox must stay above cli,
    // whose initialiser calls sandbox.folder().
    const CliRunner cli{QStringLiteral(KORVANE_CLI_PATH), sandbox.folder()};
    // Filled by initTestCase and only read after that; a test that needs other records writes a
    // file under another name.
    QString log_path;

private slots:
    // Qt Test calls this slot once before the test functions, so they can rely on the log and the
    // stored layout whatever order they run in.
    void initTestCase()
    {
        // A title line, the header, then records in two cells of a two-cell layout. After a title line the
        // records start right below the header. BLM 140 of 128 is 109.375 percent.
        log_path = dir.write("drive.csv",
                             "Drive log\n"
                             "RPM,MAP,BLM,KNOCK\n"
                             "900,30,140,5\n"
                             "950,35,140,5\n"
                             "1900,70,128,9\n"
                             "1950,75,128,20\n");
        // Gives the tests the layout they select as "Two cells": RPM rows 1000 and 2000, MAP
        // columns 50 and 100.
        store_two_cell_layout();
    }

    // Each row is a complete command line with one mistake in it. No test writes x.csv, so these
    // rows pass only if the arguments are refused before the log is reported as missing.
    void usage_errors_exit_2_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no log") << QStringList{};
        QTest::newRow("unknown option") << QStringList{"--colour", "x.csv"};
        QTest::newRow("trim format") << QStringList{"--trim-format", "hex", "x.csv"};
        QTest::newRow("method") << QStringList{"--method", "nearest", "x.csv"};
        // The option stands last, so no argument is left to be its value.
        QTest::newRow("option without value") << QStringList{"x.csv", "--layout"};
        QTest::newRow("map without equals") << QStringList{"--map", "RPM", "x.csv"};
        QTest::newRow("filter without operator") << QStringList{"--filter", "RPM 500", "x.csv"};
        QTest::newRow("TRUE with a value") << QStringList{"--filter", "CL TRUE 1", "x.csv"};
        QTest::newRow("number test without value") << QStringList{"--filter", "RPM >", "x.csv"};
        // A decimal comma is refused rather than read as 1 or 15, so a filter cannot quietly test
        // against another number.
        QTest::newRow("value not a number") << QStringList{"--filter", "RPM > 1,5", "x.csv"};
        QTest::newRow("unknown setting") << QStringList{"--set", "TUNE_NOTHING=1", "x.csv"};
        // One run writes one output, so two output options together are an error and not a matter
        // of which comes last.
        QTest::newRow("two outputs") << QStringList{"--cells", "--knock", "x.csv"};
        QTest::newRow("average and cells") << QStringList{"--average", "KNOCK", "--cells", "x.csv"};
        QTest::newRow("average without column") << QStringList{"x.csv", "--average"};
        QTest::newRow("unknown format") << QStringList{"--format", "xml", "x.csv"};
        // Both options are valid alone; a corrected table goes out in the form of the file it came
        // from, so JSON is refused with it.
        QTest::newRow("VE table as JSON") << QStringList{"--format", "json", "--apply-to", "ve.txt", "x.csv"};
        QTest::newRow("unknown source") << QStringList{"--source", "lambda", "x.csv"};
        QTest::newRow("source named automatic") << QStringList{"--source", "automatic", "x.csv"};
        // The value is one the option could take, but the classic run does not have the option;
        // the same holds for the load axis two rows down.
        QTest::newRow("source under classic") << QStringList{"--classic", "--source", "wideband", "x.csv"};
        QTest::newRow("unknown load axis") << QStringList{"--load-axis", "boost", "x.csv"};
        QTest::newRow("load axis under classic") << QStringList{"--classic", "--load-axis", "load", "x.csv"};
    }

    // Checks the three things a calling script depends on: the status, an empty stdout and a
    // message that carries the program's name.
    void usage_errors_exit_2()
    {
        QFETCH(QStringList, arguments);
        const CliRunner::Result result = cli.run(arguments);
        QCOMPARE(result.status, 2);
        QVERIFY(result.out.isEmpty());
        // The prefix also tells a usage error from a log that fails to load, whose message starts
        // with "Error loading file: " instead.
        QVERIFY(result.err.startsWith("korvane-cli: "));
    }

    // These arguments are well formed but name something that is not there, which shows only once
    // the layouts, the parameters or the log's header are known. The messages are compared whole,
    // line end included.
    void names_that_do_not_exist_exit_2_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("message");
        QTest::newRow("layout") << QStringList{"--layout", "$EE : Nothing"} << "korvane-cli: no table layout named $EE : Nothing\n";
        QTest::newRow("parameter") << QStringList{"--map", "Boost=MAP"} << "korvane-cli: unknown parameter Boost\n";
        // The parameter is called "TPS%". A near match is not accepted, so a slip cannot map a
        // column to a parameter the user did not name.
        QTest::newRow("parameter near a row's name")
            << QStringList{"--map", "TPS=RPM"} << "korvane-cli: unknown parameter TPS\n";
        // Column names are matched with their case: the log has RPM, so rpm is not found.
        QTest::newRow("mapped column") << QStringList{"--map", "RPM=rpm"} << "korvane-cli: no column named rpm\n";
        QTest::newRow("filter column") << QStringList{"--filter", "TPS > 1"} << "korvane-cli: no column named TPS\n";
        QTest::newRow("load axis the log lacks")
            << QStringList{"--load-axis", "load"}
            << "korvane-cli: --load-axis load: The log holds no engine load column (a calculated or absolute load in "
               "percent whose readings change).\n";
        // The log has RPM but no MAF column, and the air per revolution needs both.
        QTest::newRow("air per revolution without MAF")
            << QStringList{"--load-axis", "maf"}
            << "korvane-cli: --load-axis maf: The air per revolution needs the MAF and RPM columns: map them first.\n";
        // The error suggests three of the log's four columns, KNOCK first; BLM is left out.
        QTest::newRow("averaged column") << QStringList{"--average", "knock retard"}
                                         << "korvane-cli: no column named knock retard; the closest: KNOCK, RPM, MAP\n";
    }

    void names_that_do_not_exist_exit_2()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, message);
        // The log goes last, behind the options, and does load, so the only thing wrong in each
        // run is the name under test.
        const CliRunner::Result result = cli.run(options << log_path);
        QCOMPARE(result.status, 2);
        QCOMPARE(result.err, message);
        QVERIFY(result.out.isEmpty());
    }

    // These three options answer without a log on the command line.
    void help_version_and_layouts()
    {
        QVERIFY(cli.run({"--help"}).out.startsWith("Usage: korvane-cli [OPTIONS] LOG.csv"));
        QCOMPARE(cli.run({"--version"}).out, QStringLiteral("korvane-cli 0.2b\n"));
        const CliRunner::Result layouts = cli.run({"--list-layouts"});
        QCOMPARE(layouts.status, 0);
        // The layout stored by initTestCase comes ahead of the built-in ones. Adding a built-in
        // layout or changing their order changes this text.
        QCOMPARE(layouts.out, QStringLiteral("Two cells\n$EE : Lower VE Table (400-2000RPM)\n"
                                             "$EE : Upper VE Table (2000-7000RPM)\n$0D : Main VE Table\n"
                                             "$61 : Main VE Table\n$Generic : Default\n$Generic : Engine Load (%)\n"
                                             "$Generic : MAF per Revolution (mg/rev)\n"));
        // The classic reading knows MAP alone, and lists the layouts it knew.
        QCOMPARE(cli.run({"--classic", "--list-layouts"}).out,
                 QStringLiteral("Two cells\n$EE : Lower VE Table (400-2000RPM)\n"
                                "$EE : Upper VE Table (2000-7000RPM)\n$0D : Main VE Table\n"
                                "$61 : Main VE Table\n$Generic : Default\n"));
    }

    // Four logs are given and three of them fail: the second does not exist, the third repeats the
    // first, and the fourth has another header. The run must go on past each failure, report them
    // in the order of the arguments and then stop with nothing on stdout, even though the first
    // log is good.
    void failing_logs_are_all_reported_in_order_before_any_analysis()
    {
        // The header A,B,C differs from RPM,MAP,BLM,KNOCK of the log loaded first, which is the
        // one later logs are held against.
        const QString other = dir.write("other.csv", "A,B,C\n");
        const QString missing = dir.filePath("missing.csv");
        const CliRunner::Result result = cli.run({log_path, missing, log_path, other});
        QCOMPARE(result.status, 2);
        QVERIFY(result.out.isEmpty());
        const QStringList lines = result.err.split('\n', Qt::SkipEmptyParts);
        // Exactly three lines: the good log adds none, and no line of an analysis log may follow.
        QCOMPARE(lines.size(), 3);
        // Only the start is compared, up to the space after the path; the reason that follows is
        // left open.
        QVERIFY(lines[0].startsWith("Error loading file: " + missing + " "));
        QCOMPARE(lines[1], "The log at " + log_path + " is already loaded.");
        QCOMPARE(lines[2], QStringLiteral("Log file header doesn't match existing log files"));
    }

    // "--NONE--" takes the mapping away from a column that was recognised. The command line is
    // valid and the log loads, so the status is 1 and not 2, and the reason is in the analysis
    // log.
    void unmapped_rpm_cannot_run()
    {
        const CliRunner::Result result = cli.run({"--map", "RPM=--NONE--", log_path});
        QCOMPARE(result.status, 1);
        QVERIFY(result.out.isEmpty());
        QCOMPARE(result.err, QStringLiteral("ERROR: The analyzer requires RPM and MAP to be defined to work properly.\n"
                                            "-----------------------------\n"
                                            "ERROR: Major parameter mapping is missing, cannot analyze!\n"));
    }

    // Follows the shared log through the strict method, with automatic filters and the
    // steady-state rule off so that all four records count.
    void table_and_analysis_log()
    {
        const CliRunner::Result result =
            cli.run({"--layout", "Two cells", "--method", "strict", "--no-auto-filters", "--no-steady-state", log_path});
        QCOMPARE(result.status, 0);
        // The records at 900/30 and 950/35 go to cell 1000/50 and give 140 / 128 = 109.375
        // percent, shown as 109.4. Those at 1900/70 and 1950/75 go to 2000/100 and give 100.0; MAP
        // 70 lands in the 100 column although 50 is nearer. The two cells without records show
        // "---".
        QCOMPARE(result.out, QStringLiteral("\t50\t100\n1000\t109.4\t---\n2000\t---\t100.0\n"));
        const QStringList log = result.err.split('\n');
        QCOMPARE(log.mid(0, 8), (QStringList{"-----------------------------", "Option 'BLM Analysis' is ENABLED",
                                             "Option 'INT Analysis' is DISABLED", "Option 'Dual Bank Mode' is DISABLED",
                                             "Option 'Knock Analysis' is ENABLED", "Option 'MAF Mode' is DISABLED",
                                             "-----------------------------", "Parsing file " + log_path + "..."}));
        QVERIFY(log[8].startsWith("Completed processing log in "));
        // Each of the four records makes a trim vector; the counter rises 5 to 9 and 9 to 20 make
        // the two knock points. The empty string at the end is what split leaves after the last
        // line end.
        QCOMPARE(log.mid(9), (QStringList{"-----------------------------", "Rejected 0 records due to filtering.",
                                          "Created 4 trim vectors.", "Created 2 knock points.",
                                          "-----------------------------", "Data is ready for processing.", ""}));
        // Quiet, the run makes no knock points nobody sees; the table is the same.
        const CliRunner::Result quiet = cli.run({"--quiet", "--layout", "Two cells", "--method", "strict",
                                                 "--no-auto-filters", "--no-steady-state", log_path});
        QVERIFY(quiet.err.isEmpty());
        QCOMPARE(quiet.out, result.out);
    }

    // A log with a time column whose MAP leaps once: the steady-state rule holds back the records of the
    // second after the leap unless it is turned off; without a time column the log says it counts records.
    void steady_state_rule_data()
    {
        // In each row the rejected and the created counts add up to the six records of the log: 3
        // + 3, 0 + 6 or 2 + 4.
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("time_column");
        QTest::addColumn<QStringList>("lines");
        const QString counts_records =
            "Steady state: no time column, so each record is compared with the one before and the hold-off counts records.";
        QTest::newRow("on by default")
            << QStringList{} << true
            << QStringList{"Rejected 3 records due to filtering.", "  Steady state: 3 rejected", "Created 3 trim vectors."};
        QTest::newRow("--no-steady-state")
            << QStringList{"--no-steady-state"} << true
            << QStringList{"Rejected 0 records due to filtering.", "Created 6 trim vectors."};
        QTest::newRow("--classic") << QStringList{"--classic"} << true
                                   << QStringList{"Rejected 0 records due to filtering.", "Created 6 trim vectors."};
        // MAP leaps from 31 to 90, a change of 59. With the limit at 1000 the rule stays on but
        // finds nothing to reject.
        QTest::newRow("MAP limit raised")
            << QStringList{"--set", "TUNE_STEADY_MAP_SPREAD=1000"} << true
            << QStringList{"Rejected 0 records due to filtering.", "Created 6 trim vectors."};
        // The same MAP values without times lose two records and not three, since the hold-off is
        // then counted in records and not in seconds.
        QTest::newRow("no time column") << QStringList{} << false
                                        << QStringList{counts_records, "Rejected 2 records due to filtering.",
                                                       "  Steady state: 2 rejected", "Created 4 trim vectors."};
        QTest::newRow("no time column, --classic") << QStringList{"--classic"} << false
                                                   << QStringList{"Rejected 0 records due to filtering.",
                                                                  "Created 6 trim vectors."};
    }

    // Looks for the expected lines anywhere in the analysis log, then checks that the rule is
    // mentioned only where it is expected.
    void steady_state_rule()
    {
        QFETCH(QStringList, options);
        QFETCH(bool, time_column);
        QFETCH(QStringList, lines);
        // Both logs hold the same six records, with and without times half a second apart. Neither
        // has a title line, so an empty line stands between the header and the first record; the
        // expected counts need all six to be read.
        const QByteArray records = time_column
            ? "Time,RPM,MAP,BLM\n\n0.0,900,30,128\n0.5,900,31,128\n1.0,900,90,128\n1.5,900,90,128\n"
              "2.0,900,90,128\n2.5,900,90,128\n"
            : "RPM,MAP,BLM\n\n900,30,128\n900,31,128\n900,90,128\n900,90,128\n900,90,128\n900,90,128\n";
        const QString path = dir.write(time_column ? "leap.csv" : "leap-no-time.csv", records);
        // Automatic filters are off, so whatever is rejected was rejected by the steady-state
        // rule.
        const CliRunner::Result result = cli.run(QStringList{"--no-auto-filters", "--knock"} + options + QStringList{path});
        QCOMPARE(result.status, 0);
        // Starts as all the expected lines and loses each one found in the log. What is left was
        // never written, and the whole log is then printed with the failure.
        QStringList expected_missing = lines;
        for (const QString &line : result.err.split('\n'))
            expected_missing.removeAll(line);
        QVERIFY2(expected_missing.isEmpty(), qPrintable(result.err));
        // Works in both directions: a run with the rule off must not mention it, and a run with it
        // on must.
        QCOMPARE(result.err.contains("Steady state"), lines.join('\n').contains("Steady state"));
    }

    // Throttle and coolant columns under names nothing recognises: mapped by hand, they get the automatic
    // filters a recognised column gets; mapped to none, they lose them again.
    void every_mapping_row_is_mapped_by_name_data()
    {
        // The expected lines are a total followed by one indented line for each filter that
        // rejected something.
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("unmapped") << QStringList{} << QStringList{"Rejected 0 records due to filtering."};
        // Pedal reads 5, 0, 20 and 25, so only the record with 0 fails the test for more than
        // 1.00.
        QTest::newRow("throttle")
            << QStringList{"--map", "TPS%=Pedal"}
            << QStringList{"Rejected 1 records due to filtering.", "  Pedal > 1.00: 1 rejected"};
        // Water reads 80, 85, 40 and 45, so the last two records are below 60.00.
        QTest::newRow("coolant")
            << QStringList{"--map", "Coolant Temp=Water"}
            << QStringList{"Rejected 2 records due to filtering.", "  Water >= 60.00: 2 rejected"};
        // The same parameter is mapped twice and the later option wins, so the order of --map
        // options matters.
        QTest::newRow("throttle, then none")
            << QStringList{"--map", "TPS%=Pedal", "--map", "TPS%=--NONE--"}
            << QStringList{"Rejected 0 records due to filtering."};
        QTest::newRow("classic keeps the filters of the loaded log")
            << QStringList{"--classic", "--map", "TPS%=Pedal"} << QStringList{"Rejected 0 records due to filtering."};
    }

    // Checks the lines as one block, so an extra filter that rejects records is noticed as well as
    // a lacking one.
    void every_mapping_row_is_mapped_by_name()
    {
        QFETCH(QStringList, options);
        QFETCH(QStringList, lines);
        const QString path = dir.write("pedal.csv",
                                       "RPM,MAP,BLM,Pedal,Water\n"
                                       "900,30,128,5,80\n"
                                       "950,35,128,0,85\n"
                                       "1900,70,128,20,40\n"
                                       "1950,75,128,25,45\n");
        // Steady state is off because MAP goes from 35 to 70 in one record, which that rule could
        // reject and so change the totals.
        const CliRunner::Result result = cli.run(QStringList{"--no-steady-state"} + options + QStringList{path});
        QCOMPARE(result.status, 0);
        const QStringList log = result.err.split('\n');
        // indexOf compares whole lines and gives -1 if the total is not there, which the next
        // check turns into a readable failure.
        const int first = log.indexOf(lines.first());
        QVERIFY2(first >= 0, qPrintable(result.err));
        QCOMPARE(log.mid(first, lines.size()), lines);
        // A further indented line would be another filter at work. value() gives an empty string
        // past the end of the list, so a block at the very end passes.
        QVERIFY2(!log.value(first + lines.size()).startsWith("  "), qPrintable(result.err));
    }

    // Runs one set of options with one change at a time, so each difference in the output comes
    // from the option added to it.
    void cells_knock_points_and_overrides()
    {
        // The drive steps from idle to load in one record, a transient to the steady-state rule: these runs
        // show the table without it.
        const QStringList base{"--layout", "Two cells", "--method", "strict", "--no-auto-filters",
                               "--no-steady-state", "--quiet"};
        // There is a line for each cell, also for those without records, which have weight 0, "-"
        // for the colour and "---" for the spread. Row and column count from 0. The spread is 0.0
        // because the two records in a cell have the same trim.
        QCOMPARE(cli.run(QStringList(base) << "--cells" << log_path).out,
                 QStringLiteral("row\tcolumn\ttext\tweight\tcolour\ttooltip\tspread\tconfidence\n"
                                "0\t0\t109.4\t2\t#4bb44b\tBased on 2.00 records...\t0.0\tLow\n"
                                "0\t1\t---\t0\t-\tNot enough records (0) for accurate result\t---\tLow\n"
                                "1\t0\t---\t0\t-\tNot enough records (0) for accurate result\t---\tLow\n"
                                "1\t1\t100.0\t2\t#b4b4dc\tBased on 2.00 records...\t0.0\tLow\n"));
        // The confidence follows its settings; the classic run keeps the first version's columns.
        QCOMPARE(cli.run(QStringList(base) << "--set" << "TUNE_CONFIDENCE_RECORDS=0.5" << "--cells" << log_path)
                     .out.section(QLatin1Char('\n'), 1, 1),
                 QStringLiteral("0\t0\t109.4\t2\t#4bb44b\tBased on 2.00 records...\t0.0\tHigh"));
        QCOMPARE(cli.run(QStringList(base) << "--classic" << "--cells" << log_path).out,
                 QStringLiteral("row\tcolumn\ttext\tweight\tcolour\ttooltip\n"
                                "0\t0\t109.4\t2\t#4bb44b\tBased on 2.00 records...\n"
                                "0\t1\t---\t0\t-\tNot enough records (0) for accurate result\n"
                                "1\t0\t---\t0\t-\tNot enough records (0) for accurate result\n"
                                "1\t1\t100.0\t2\t#b4b4dc\tBased on 2.00 records...\n"));
        // The first record sets the baseline; 5 -> 9 and 9 -> 20 are rises. The classic run names no rule.
        QCOMPARE(cli.run(QStringList(base) << "--knock" << log_path).out,
                 QStringLiteral("rpm\tmap\tcount\trule\n1900\t70\t4\tcounter rise\n1950\t75\t11\tcounter rise\n"));
        QCOMPARE(cli.run(QStringList(base) << "--classic" << "--knock" << log_path).out,
                 QStringLiteral("rpm\tmap\tcount\n1900\t70\t4\n1950\t75\t11\n"));
        // A setting is held as the settings window holds it: 123456 becomes 10000.
        QCOMPARE(cli.run(QStringList(base) << "--set" << "TUNE_MINIMUM_RECORDS=123456" << log_path).out,
                 QStringLiteral("\t50\t100\n1000\t---\t---\n2000\t---\t---\n"));
        // Filters follow the automatic ones, in the order given.
        QCOMPARE(cli.run(QStringList(base) << "--filter" << "MAP >= 70" << log_path).out,
                 QStringLiteral("\t50\t100\n1000\t---\t---\n2000\t---\t100.0\n"));
    }

    // The counter drops from 246 to 3: an 8-bit counter that wrapped, 13 knocks, as the engine computer counts;
    // the classic run takes the drop for a reset, as the first version did.
    void knock_counter_wrap_data()
    {
        // The counter reads 0, 246, 3 and 7, and the first reading is only the baseline.
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("points");
        // 246 - 0 = 246 is a rise; from 246 to 3 the count goes through 256, so 256 - 246 + 3 =
        // 13; then 7 - 3 = 4.
        QTest::newRow("default") << QStringList{}
                                 << "rpm\tmap\tcount\trule\n1900\t70\t246\tcounter rise\n1950\t75\t13\tcounter wrap\n"
                                    "2000\t80\t4\tcounter rise\n";
        // The drop makes no point at 1950, but 3 becomes the new baseline, so the last point is
        // still 4.
        QTest::newRow("--classic") << QStringList{"--classic"} << "rpm\tmap\tcount\n1900\t70\t246\n2000\t80\t4\n";
    }

    void knock_counter_wrap()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, points);
        // The line "skipped" stands directly below the header, and the baseline comes from the
        // record at 1800 after it.
        const QString path = dir.write("wrap.csv",
                                       "RPM,MAP,BLM,KNOCK\n"
                                       "skipped\n"
                                       "1800,40,128,0\n"
                                       "1900,70,128,246\n"
                                       "1950,75,128,3\n"
                                       "2000,80,128,7\n");
        // Automatic filters and steady state are off, since a rejected record would take its
        // reading out of the sequence.
        const QStringList base{"--quiet", "--no-auto-filters", "--no-steady-state", "--knock"};
        QCOMPARE(cli.run(base + options + QStringList{path}).out, points);
    }

    // A TRUE filter on a loop-state column: the words a logger writes ("CL - Normal") are closed loop; the
    // classic run knows the dictionary's truth words alone and rejects them too.
    void loop_state_words_data()
    {
        // Two of the four records say "CL - Normal" and two say "OL": rejecting 2 means the
        // closed-loop words were understood, rejecting 4 means they were not.
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("rejected");
        QTest::newRow("default") << QStringList{"--no-steady-state"} << "Rejected 2 records due to filtering.";
        // This row has no --no-steady-state because the classic run does not apply that rule.
        QTest::newRow("--classic") << QStringList{"--classic"} << "Rejected 4 records due to filtering.";
    }

    void loop_state_words()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, rejected);
        const QString path = dir.write("loop.csv",
                                       "RPM,MAP,BLM,Loop\n"
                                       "\n"
                                       "900,30,128,CL - Normal\n"
                                       "950,35,128,OL\n"
                                       "1900,70,128,CL - Normal\n"
                                       "1950,75,128,OL\n");
        // With automatic filters off, the total counts the records rejected by the Loop filter
        // alone.
        const CliRunner::Result result
            = cli.run(options + QStringList{"--no-auto-filters", "--filter", "Loop TRUE", path});
        QCOMPARE(result.status, 0);
        // The log is split first so that the total must match a whole line and not part of one.
        QVERIFY2(result.err.split('\n').contains(rejected), qPrintable(result.err));
    }

    // Every output in each format: CSV is the text with commas (none of these fields needs quotes), JSON the same
    // results with the run's settings and its analysis log.
    void output_formats_data()
    {
        // The second column is the name the JSON document gives to the output; for the table, no
        // option is passed because it is the default.
        QTest::addColumn<QStringList>("output");
        QTest::addColumn<QString>("name");
        QTest::newRow("table") << QStringList{} << "table";
        QTest::newRow("records") << QStringList{"--records"} << "records";
        QTest::newRow("cells") << QStringList{"--cells"} << "cells";
        QTest::newRow("knock") << QStringList{"--knock"} << "knock";
        QTest::newRow("columns") << QStringList{"--columns"} << "columns";
    }

    // Takes the text output as the reference, then requires CSV, an explicit text format and JSON
    // to agree with it.
    void output_formats()
    {
        QFETCH(QStringList, output);
        QFETCH(QString, name);
        const QStringList base = QStringList{"--layout", "Two cells", "--method", "strict", "--no-auto-filters",
                                             "--no-steady-state"} + output;
        // The time a run took differs between runs.
        const auto steady_lines = [](const QString &log) {
            // Drops the line with the running time and all empty lines, so that the logs of two
            // runs can be compared.
            QStringList lines = log.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            lines.erase(std::remove_if(lines.begin(), lines.end(),
                                       [](const QString &line) { return line.startsWith("Completed processing log in "); }),
                        lines.end());
            return lines;
        };
        const CliRunner::Result text = cli.run(base + QStringList{log_path});
        QCOMPARE(text.status, 0);
        const CliRunner::Result csv = cli.run(base + QStringList{"--format", "csv", log_path});
        QCOMPARE(csv.status, 0);
        QCOMPARE(csv.out, QString(text.out).replace(QLatin1Char('\t'), QLatin1Char(',')));
        // Naming the text format must change nothing, as it is the default.
        QCOMPARE(cli.run(base + QStringList{"--format", "text", log_path}).out, text.out);

        const CliRunner::Result json = cli.run(base + QStringList{"--format", "json", log_path});
        QCOMPARE(json.status, 0);
        QJsonParseError error{};
        // A parse error would give an empty object, so error is checked before the members are.
        const QJsonObject document = QJsonDocument::fromJson(json.out.toUtf8(), &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(document.value("output").toString(), name);
        QCOMPARE(document.value("logs").toArray(), QJsonArray{log_path});
        QCOMPARE(document.value("correction_source").toString(), QStringLiteral("fuel trims"));
        const QJsonObject settings = document.value("settings").toObject();
        QCOMPARE(settings.value("layout").toString(), QStringLiteral("Two cells"));
        // The method is given as "strict" on the command line and reported under its full name.
        QCOMPARE(settings.value("method").toString(), QStringLiteral("Strict Cell"));
        QCOMPARE(settings.value("trim_format").toString(), QStringLiteral("raw"));
        // The fallback is true, so a document without this member fails instead of passing as
        // false.
        QCOMPARE(settings.value("steady_state").toBool(true), false);
        QCOMPARE(settings.value("filters").toArray(), QJsonArray());
        // No --set is given, so this is the value in force by itself. A lacking member would read
        // as 0 and fail.
        QCOMPARE(settings.value("tune").toObject().value("TUNE_MINIMUM_RECORDS").toDouble(), 1.0);
        QStringList notes;
        for (const QJsonValue &note : document.value("notes").toArray())
            notes.append(note.toString());
        // The notes are the analysis log as an array, line for line what the same run writes to
        // stderr; the next check says the format does not alter that log.
        QCOMPARE(steady_lines(notes.join(QLatin1Char('\n'))), steady_lines(json.err));
        QCOMPARE(steady_lines(json.err), steady_lines(text.err));
        // The records and cells outputs carry the table as well, next to what was asked for.
        QCOMPARE(document.contains("table"), name == "table" || name == "records" || name == "cells");
        // The record counts have no member of their own at the top level; they are the "records"
        // array inside "table".
        QCOMPARE(document.contains(name), name != "records");
    }

    // The JSON document's results, number for number: the cells unrounded, null where the table shows "---".
    void json_results_as_numbers()
    {
        // The lowest MAP in the log is 30, so this filter lets all four records pass: the numbers
        // stay the same while the settings have a filter to show.
        const QStringList base{"--layout", "Two cells", "--method", "strict", "--no-auto-filters", "--quiet",
                               "--no-steady-state", "--format", "json", "--filter", "MAP >= 30"};
        // Runs one output and returns the parsed document. Output that is not JSON gives an empty
        // object, which fails the checks that follow.
        const auto run = [&](const QStringList &output) {
            const CliRunner::Result result = cli.run(base + output + QStringList{log_path});
            return QJsonDocument::fromJson(result.out.toUtf8()).object();
        };
        const QJsonObject table = run({}).value("table").toObject();
        QCOMPARE(table.value("rows").toObject(),
                 (QJsonObject{{"parameter", "RPM"}, {"labels", QJsonArray{"1000", "2000"}}, {"values", QJsonArray{1000, 2000}}}));
        QCOMPARE(table.value("columns").toObject(),
                 (QJsonObject{{"parameter", "MAP"}, {"labels", QJsonArray{"50", "100"}}, {"values", QJsonArray{50, 100}}}));
        // 140 / 128 x 100 is 109.375 exactly, so comparing without a tolerance is sound here.
        // QJsonValue() is JSON null.
        QCOMPARE(table.value("cells").toArray(),
                 (QJsonArray{QJsonArray{109.375, QJsonValue()}, QJsonArray{QJsonValue(), 100.0}}));
        QCOMPARE(table.value("records").toArray(), (QJsonArray{QJsonArray{2, 0}, QJsonArray{0, 2}}));

        const QJsonObject cells = run({"--cells"});
        // The filter comes back in its parts, with the value as the number 30 and not as text.
        QCOMPARE(cells.value("settings").toObject().value("filters").toArray(),
                 (QJsonArray{QJsonObject{{"column", "MAP"}, {"operation", ">="}, {"value", 30}}}));
        const QJsonArray list = cells.value("cells").toArray();
        QCOMPARE(list.size(), 4);
        // Holds both forms of the result: the text rounded for display and the value unrounded.
        QCOMPARE(list.at(0).toObject(),
                 (QJsonObject{{"row", 0}, {"column", 0}, {"text", "109.4"}, {"value", 109.375}, {"weight", 2},
                              {"colour", "#4bb44b"}, {"tooltip", "Based on 2.00 records..."}, {"spread", 0},
                              {"confidence", "Low"}}));
        // Cell 0/1 has no records. An absent member would be undefined, which is not equal to
        // null, so these checks also require the members to be there.
        QCOMPARE(list.at(1).toObject().value("value"), QJsonValue());
        QCOMPARE(list.at(1).toObject().value("spread"), QJsonValue());
        QCOMPARE(list.at(1).toObject().value("colour"), QJsonValue());

        // The counts are the rises 9 - 5 = 4 and 20 - 9 = 11, each placed at the record where the
        // counter was higher.
        QCOMPARE(run({"--knock"}).value("knock").toObject(),
                 (QJsonObject{{"source", "counter"},
                              {"points", QJsonArray{QJsonObject{{"rpm", 1900}, {"map", 70}, {"count", 4}, {"rule", "counter rise"}},
                                                    QJsonObject{{"rpm", 1950}, {"map", 75}, {"count", 11}, {"rule", "counter rise"}}}}}));
        const QJsonArray columns = run({"--columns"}).value("columns").toArray();
        // The column was recognised by itself, so "closest" has nothing to suggest and is null, as
        // is the unit.
        QCOMPARE(columns.at(0).toObject(),
                 (QJsonObject{{"parameter", "BLM Bank A"}, {"column", "BLM"}, {"unit", QJsonValue()}, {"found", "dictionary"},
                              {"closest", QJsonValue()}}));
    }

    void apply_to_rewrites_a_table_file()
    {
        // The drive steps from idle to load in one record, a transient to the steady-state rule: these runs
        // show the table without it.
        const QStringList base{"--layout", "Two cells", "--method", "strict", "--no-auto-filters",
                               "--no-steady-state", "--quiet"};
        // The literal is split after the byte-order mark because a hex escape takes in all hex
        // digits that follow, so "\xBF50" would be read as one escape.
        const QString table = dir.write("ve.txt", "\xEF\xBB\xBF" "50.00\t60\r\n70\t80\r\n");
        const QStringList changing = QStringList(base) << "--change-low-confidence";
        // Without the option the two-record cells would be left alone. With it, 50.00 x 1.094 =
        // 54.70; the cell with 80 is multiplied by 100.0 percent and stays, and the other two have
        // no trim.
        const CliRunner::Result done = cli.run(QStringList(changing) << "--apply-to" << table << log_path);
        QCOMPARE(done.status, 0);
        // The trim is the text the table shows, 109.4, not the unrounded 109.375; the table is answered in its
        // own form, byte-order mark and decimals per cell included.
        QCOMPARE(done.out, QString::fromUtf8("\xEF\xBB\xBF" "54.70\t60\r\n70\t80\r\n"));
        // Two records are too few for confidence: by default the cell keeps its value.
        QCOMPARE(cli.run(QStringList(base) << "--apply-to" << table << log_path).out,
                 QString::fromUtf8("\xEF\xBB\xBF" "50.00\t60\r\n70\t80\r\n"));
        // The classic run answers as the first version did, changing every cell.
        const CliRunner::Result classic = cli.run(QStringList(base) << "--classic" << "--apply-to" << table << log_path);
        QCOMPARE(classic.status, 0);
        // The same 54.7, but with three decimals in each cell, plain line ends and no byte-order
        // mark.
        QCOMPARE(classic.out, QStringLiteral("54.700\t60.000\n70.000\t80.000\n"));
        // A table with axes is corrected on its own breakpoints, whatever layout is chosen.
        const QString with_axes = dir.write("axes.txt", "[Table3D]\n;1000;2000\n0,5;50,0;50,0\n1,0;50,0;50,0\n");
        const CliRunner::Result on_axes = cli.run(QStringList(changing) << "--apply-to" << with_axes << log_path);
        QCOMPARE(on_axes.status, 0);
        // Only the cell at 1000 and 0,5 changes: 50,0 x 1.094 = 54,7. The header line, the
        // semicolons and the decimal commas come back as they were.
        QCOMPARE(on_axes.out, QStringLiteral("[Table3D]\n;1000;2000\n0,5;54,7;50,0\n1,0;50,0;50,0\n"));

        const QString bad = dir.write("bad.txt", "50\t60\n70\tx\n");
        // One cell that is not a number stops the whole table: nothing is written to stdout, so a
        // half-corrected table cannot be taken for a result.
        const CliRunner::Result failed = cli.run(QStringList(base) << "--apply-to" << bad << log_path);
        QCOMPARE(failed.status, 1);
        QVERIFY(failed.out.isEmpty());
        QCOMPARE(failed.err, QStringLiteral("There is bad data in the clipboard.\nNo modifications were made.\n"));
    }

    // A percent short-term trim counts in full by default, as the engine applies it: +24 % long-term and
    // +12.6 % short-term make 1.24 x 1.126. The classic run keeps the integrator reduction.
    void percent_short_term_trim_counts_in_full_data()
    {
        // The expected text is the one filled cell of the table.
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("cell");
        QTest::newRow("percent, by default") << QStringList{"--trim-format", "signed"} << "139.6";
        // With the reduction, 12.6 x 0.38 = 4.788 percent is left of the short-term trim, and 1.24
        // x 1.04788 = 1.2994, shown as 129.9. The classic run must reach the same figure without
        // the setting.
        QTest::newRow("percent, reduced by hand")
            << QStringList{"--trim-format", "signed", "--set", "TUNE_PERCENT_INTEGRATOR_REDUCTION=0.38"} << "129.9";
        QTest::newRow("--classic") << QStringList{"--classic", "--trim-format", "signed"} << "129.9";
    }

    void percent_short_term_trim_counts_in_full()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, cell);
        // The three records are alike and lie exactly on the 1000 and 50 breakpoints, so averaging
        // does not change the product 1.24 x 1.126 = 1.396.
        const QString path = dir.write("percent.csv", "Percent trims\nRPM,MAP,LBLM,LINT\n1000,50,24,12.6\n"
                                                      "1000,50,24,12.6\n1000,50,24,12.6\n");
        const QStringList base{"--layout", "Two cells", "--method", "strict", "--no-auto-filters",
                               "--no-steady-state", "--quiet"};
        const QString table = cli.run(QStringList(base) + options << path).out;
        QCOMPARE(table.split('\n').value(1).split('\t').value(1), cell);
    }

    void records_view_in_the_shape_of_the_table()
    {
        const QStringList base{"--layout", "Two cells", "--no-auto-filters", "--no-steady-state", "--quiet", "--records"};
        // The strict method counts each record as one in a single cell, so the numbers are whole
        // and add up to the four records.
        QCOMPARE(cli.run(QStringList(base) << "--method" << "strict" << log_path).out,
                 QStringLiteral("\t50\t100\n1000\t2\t0\n2000\t0\t2\n"));
        // Geometric sums weights, which need not be whole.
        const CliRunner::Result geometric = cli.run(QStringList(base) << log_path);
        QCOMPARE(geometric.status, 0);
        QVERIFY(geometric.out.startsWith(QStringLiteral("\t50\t100\n1000\t")));
        // The weights are not compared as numbers; a decimal point is enough to show that they are
        // not whole counts.
        QVERIFY(geometric.out.contains(QLatin1Char('.')));
        // --records is an output of its own, so adding --cells is the usage error of two outputs.
        QCOMPARE(cli.run(QStringList(base) << "--cells" << log_path).status, 2);
    }

    // --average COLUMN: any column averaged on the table's grid, with the table's weighting, written as the
    // table is; as JSON with the column's name.
    void average_of_any_column()
    {
        // The minimum is set to 1 so that the two records in each filled cell are enough.
        const QStringList base{"--layout", "Two cells", "--no-auto-filters", "--no-steady-state", "--quiet",
                               "--method", "strict", "--set", "TUNE_MINIMUM_RECORDS=1", "--average", "KNOCK"};
        const CliRunner::Result text = cli.run(QStringList(base) << log_path);
        QCOMPARE(text.status, 0);
        // KNOCK is 5 and 5 in the first cell, and 9 and 20 in the last: (9 + 20) / 2 = 14.50.
        // Averages have two decimals where the trim table has one.
        QCOMPARE(text.out, QStringLiteral("\t50\t100\n1000\t5.00\t---\n2000\t---\t14.50\n"));
        const CliRunner::Result json = cli.run(QStringList(base) << "--format" << "json" << log_path);
        QCOMPARE(json.status, 0);
        const QJsonObject document = QJsonDocument::fromJson(json.out.toUtf8()).object();
        // The averages take the place of the trims under "table", so the document names the column
        // they belong to.
        QCOMPARE(document.value("averaged_column").toString(), QStringLiteral("KNOCK"));
        QVERIFY(document.contains("table"));
    }

    // A stored layout of 200,000 breakpoints per axis is used with its first 300, and said so on stderr.
    void huge_layout_is_held_to_the_size_limit()
    {
        // Builds 0, 10, 20 and so on up to 1999990, used for both axes.
        QStringList breakpoints;
        for (int i = 0; i < 200000; ++i)
            breakpoints.append(QString::number(10 * i));
        {
            // The inner block lets go of the store before the child process starts and reads the
            // same settings.
            const auto store = SettingsStore::open();
            // Presets count from 0: the layout of initTestCase is the first, and USER_PRESET1
            // becomes the second.
            store->setValue("N_USER_PRESETS", 2);
            store->setValue("USER_PRESET1_NAME", "Huge");
            store->setValue("USER_PRESET1_MAP", breakpoints.join(','));
            store->setValue("USER_PRESET1_RPM", breakpoints.join(','));
        }
        const CliRunner::Result result =
            cli.run({"--quiet", "--records", "--method", "strict", "--layout", "Huge", log_path});
        QCOMPARE(result.status, 0);
        // The notice appears although the run is quiet, since it says that the table is not the
        // one the layout describes.
        QCOMPARE(result.err, QStringLiteral("Table layout \"Huge\" has 200000 MAP and 200000 RPM breakpoints; only "
                                            "the first 300 of each axis are used.\n"));
        QCOMPARE(result.out.count('\n'), 301); // the column labels, then a line per row
        // Takes the count back to one layout, so a test that runs after this one does not find
        // "Huge" in the list.
        SettingsStore::open()->setValue("N_USER_PRESETS", 1);
    }
};

// Runs the tests on a QCoreApplication, so no display is needed. The moc file below is included
// because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestCli)
#include "test_cli.moc"
