#include "support/CliRunner.h"
#include "support/Datalogs.h"
#include "support/FixtureFolder.h"
#include "support/SettingsSandbox.h"
#include "support/StoreTwoCellLayout.h"


#include "core/analysis/layouts/BuiltinPresets.h"
#include "core/mapping/LoadAxis.h"

#include <QTest>

namespace {

const char *const aldl_io = "aldl-io_lt1_two-bank_blm-int_knock.csv";
const char *const obd1_gm = "obd1-gm_two-bank_blm-int_knockcounts_onoff-flags.csv";
const char *const hptuners = "hptuners_gm_two-bank_ltft-stft-percent_title-block.csv";
const char *const carobd = "carobd_toyota-etios_obd2_ltft-stft-percent_drive2.csv";
const char *const torque = "torque-pro_obd2_ltft-stft-percent_missing-dashes.csv";

// The parameters in id order, as every "--columns" listing names them.
const QStringList parameters{"BLM Bank A", "BLM Bank B", "INT Bank A", "INT Bank B", "BLM Cell", "RPM", "MAP",
                             "MAF", "Coolant Temp", "Timestamp", "Closed Loop", "WOT", "Knock Counter", "TPS%",
                             "Knock Retard", "Measured Mixture", "Target Mixture", "EGO Correction"};

const QString columns_header = QStringLiteral("parameter\tcolumn\tunit\tfound\tclosest");

QStringList lines_of(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// One line of a "--columns" listing, split into its five fields.
QStringList columns_row(const QString &listing, const QString &parameter)
{
    for (const QString &line : lines_of(listing)) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.first() == parameter)
            return fields;
    }
    return {};
}

} // namespace

// korvane-cli on logs as the common loggers write them: the real shared logs and small fixtures of the shapes
// they stand for.
class TestCliLoggerFormats : public QObject {
    Q_OBJECT

    SettingsSandbox sandbox;
    FixtureFolder dir;
    const CliRunner cli{QStringLiteral(KORVANE_CLI_PATH), sandbox.folder()};

    // Every cell of a trim table read by a user's script: MAP label of its column and the text shown.
    struct FilledCell {
        double map = 0;
        QString text;
    };

    static QStringList default_layout_labels()
    {
        QStringList labels;
        for (int map = 10; map <= 110; map += 5)
            labels.append(QString::number(map));
        return labels;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // A layout of two cells, so a fixture's few records decide every cell.
        store_two_cell_layout();
    }

    // With no option at all, the logs of these loggers come out as a trim table of the default layout, with
    // filled cells, and the run finds nothing wrong with the trim format it chose or with the records.
    void real_logs_analyse_without_options_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("aldl-io") << aldl_io;
        QTest::newRow("hptuners") << hptuners;
        QTest::newRow("carobd") << carobd;
    }

    void real_logs_analyse_without_options()
    {
        QFETCH(QString, file);
        const QString path = Datalogs::path(file.toUtf8().constData());
        if (path.isEmpty())
            QSKIP("shared datalogs not present");
        const CliRunner::Result result = cli.run({path});
        QCOMPARE(result.status, 0);
        const QStringList lines = lines_of(result.out);
        QVERIFY(lines.size() > 1);
        QCOMPARE(lines.first(), QLatin1Char('\t') + default_layout_labels().join(QLatin1Char('\t')));
        int filled = 0;
        for (const QString &line : lines.mid(1)) {
            const QStringList fields = line.split(QLatin1Char('\t'));
            QCOMPARE(fields.size(), default_layout_labels().size() + 1);
            filled += int(fields.size() - 1 - fields.count(QStringLiteral("---")));
        }
        QVERIFY2(filled > 0, qPrintable(result.out));
        QVERIFY2(result.err.contains(QStringLiteral("Data is ready for processing.")), qPrintable(result.err));
        QVERIFY2(!result.err.contains(QStringLiteral("does not fit")), qPrintable(result.err));
        QVERIFY2(!result.err.contains(QStringLiteral("malformed")), qPrintable(result.err));
    }

    // HP Tuners logs its trims as OBD-II signed percent and its MAP in psi. Read as "0-255" the trims would sit
    // far from 100; left in psi every record would fall in the two lowest MAP columns (3 to 12).
    void hptuners_trims_are_signed_percent_on_kpa_axes()
    {
        const QString path = Datalogs::path(hptuners);
        if (path.isEmpty())
            QSKIP("shared datalogs not present");
        const CliRunner::Result plain = cli.run({"--quiet", path});
        QCOMPARE(plain.status, 0);
        const CliRunner::Result told = cli.run({"--quiet", "--trim-format", "signed", path});
        QCOMPARE(told.status, 0);
        QCOMPARE(plain.out, told.out);
        QVERIFY(plain.out != cli.run({"--quiet", "--trim-format", "raw", path}).out);

        const QStringList labels = lines_of(plain.out).first().split(QLatin1Char('\t')).mid(1);
        const CliRunner::Result cells = cli.run({"--quiet", "--cells", path});
        QCOMPARE(cells.status, 0);
        const QStringList lines = lines_of(cells.out);
        QCOMPARE(lines.first(), QStringLiteral("row\tcolumn\ttext\tweight\tcolour\ttooltip\tspread\tconfidence"));
        QVector<FilledCell> filled;
        for (const QString &line : lines.mid(1)) {
            const QStringList fields = line.split(QLatin1Char('\t'));
            QCOMPARE(fields.size(), 8);
            if (fields[2] != QStringLiteral("---"))
                filled.append({labels.at(fields[1].toInt()).toDouble(), fields[2]});
        }
        QVERIFY(filled.size() >= 10);
        double highest_map = 0;
        for (const FilledCell &cell : filled) {
            // The log's MAP runs from 3.19 to 11.75 psi: 22 to 81 kPa.
            QVERIFY2(cell.map >= 20 && cell.map <= 85, qPrintable(QString::number(cell.map)));
            highest_map = qMax(highest_map, cell.map);
            bool number = false;
            const double trim = cell.text.toDouble(&number);
            QVERIFY2(number && trim >= 95 && trim <= 150, qPrintable(cell.text));
        }
        QVERIFY(highest_map >= 40);
    }

    // Torque writes "-" all the way down its MAP column: its engine load becomes the table's load axis, and the
    // run says so and names the empty column in its first lines. With the load left unmapped too, the run
    // names the column before the classic error.
    void torque_names_its_empty_map_column()
    {
        const QString path = Datalogs::path(torque);
        if (path.isEmpty())
            QSKIP("shared datalogs not present");
        const CliRunner::Result result = cli.run({path});
        QCOMPARE(result.status, 0);
        QVERIFY(!result.out.isEmpty());
        QCOMPARE(lines_of(result.err).mid(0, 2),
                 (QStringList{"MAP: the log holds no manifold pressure; its engine load, the column Engine Load(%), "
                              "is the table's load axis (percent) instead.",
                              "MAP: the column Intake Manifold Pressure(psi) holds no readings in this log."}));

        const CliRunner::Result without_load = cli.run({"--map", "MAP=--NONE--", path});
        QCOMPARE(without_load.status, 1);
        QVERIFY(without_load.out.isEmpty());
        QCOMPARE(lines_of(without_load.err),
                 (QStringList{"MAP: the log holds no manifold pressure; its engine load, the column Engine Load(%), "
                              "is the table's load axis (percent) instead.",
                              "MAP: the column Intake Manifold Pressure(psi) holds no readings in this log.",
                              "ERROR: The analyzer requires RPM and MAP to be defined to work properly.",
                              "-----------------------------",
                              "Correction source: Wideband (automatic: the log holds a measured and a target "
                              "mixture).",
                              "ERROR: Major parameter mapping is missing, cannot analyze!"}));
    }

    // The two shared logs that carry a measured and a commanded mixture give a wideband table, and say which
    // delay they used. Torque logs no manifold pressure: its engine load is the table's load axis.
    void wideband_tables_of_real_logs_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("delay");
        QTest::newRow("hptuners") << QString::fromLatin1(hptuners) << QStringList{}
                                  << "Wideband sensor delay: 0.30 s, the setting TUNE_WIDEBAND_DELAY: the log shows no "
                                     "clear delay (best line-up 0.01 at 0.77 s).";
        QTest::newRow("torque") << QString::fromLatin1(torque) << QStringList{"--map", "MAP=Engine Load(%)"}
                                << "Wideband sensor delay: 0.00 s, none: the log holds fewer than 2 readings a second.";
    }

    void wideband_tables_of_real_logs()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, arguments);
        QFETCH(QString, delay);
        const QString path = Datalogs::path(file.toUtf8().constData());
        if (path.isEmpty())
            QSKIP("shared datalogs not present");
        const CliRunner::Result result = cli.run(arguments + QStringList{"--cells", path});
        QCOMPARE(result.status, 0);
        const QStringList log = lines_of(result.err);
        QVERIFY2(log.contains(QStringLiteral(
                     "Correction source: Wideband (automatic: the log holds a measured and a target mixture).")),
                 qPrintable(result.err));
        QVERIFY2(log.contains(delay), qPrintable(result.err));
        int corrected = 0;
        for (const QString &line : lines_of(result.out).mid(1)) {
            if (line.split(QLatin1Char('\t')).value(2) != QLatin1String("---"))
                ++corrected;
        }
        QVERIFY2(corrected > 20, qPrintable(QString::number(corrected)));
    }

    // Shapes no classic rule reads: semicolons with decimal commas, a tab-separated header with a units row
    // under it whose MAP is in psi, and the other shapes below. Each holds the same drive as the one the classic
    // tests use: two cells, BLM
    // 140 then 128, knock rises of 4 and 11.
    void other_separators_and_a_units_row_data()
    {
        QTest::addColumn<QByteArray>("log");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QVector<double>>("knock_maps");
        QTest::newRow("semicolons, decimal commas")
            << QByteArray("RPM;MAP;BLM;KNOCK\n"
                          "900;30,5;140,5;5\n"
                          "950;35,25;140,5;5\n"
                          "1900;70,75;128,0;9\n"
                          "1950;75,5;128;20\n")
            << QStringLiteral("\t50\t100\n1000\t109.8\t---\n2000\t---\t100.0\n") << QVector<double>{70.75, 75.5};
        QTest::newRow("tabs, units row in psi")
            << QByteArray("Time\tRPM\tMAP\tBLM\tKNOCK\n"
                          "s\trpm\tpsi\t\t\n"
                          "0.0\t900\t5\t140\t5\n"
                          "0.5\t950\t5\t140\t5\n"
                          "1.0\t1900\t10\t128\t9\n"
                          "1.5\t1950\t11\t128\t20\n")
            << QStringLiteral("\t50\t100\n1000\t109.4\t---\n2000\t---\t100.0\n")
            << QVector<double>{10 * 6.894757, 11 * 6.894757};
        QTest::newRow("tabs, MAP in bar with no unit")
            << QByteArray("RPM\tMAP\tBLM\tKNOCK\n"
                          "900\t0.305\t140.5\t5\n"
                          "950\t0.3525\t140.5\t5\n"
                          "1900\t0.7075\t128.0\t9\n"
                          "1950\t0.755\t128\t20\n")
            << QStringLiteral("\t50\t100\n1000\t109.8\t---\n2000\t---\t100.0\n") << QVector<double>{70.75, 75.5};
        QTest::newRow("names, aliases and units")
            << QByteArray("Time,RPM,MAP,BLM,KNOCK\n"
                          "Time,Engine Speed,Manifold Pressure,Block Learn,Knock Count\n"
                          "s,rpm,psi,,\n"
                          "0.0,900,5,140,5\n"
                          "0.5,950,5,140,5\n"
                          "1.0,1900,10,128,9\n"
                          "1.5,1950,11,128,20\n")
            << QStringLiteral("\t50\t100\n1000\t109.4\t---\n2000\t---\t100.0\n")
            << QVector<double>{10 * 6.894757, 11 * 6.894757};
        QTest::newRow("channel list, no header line")
            << QByteArray("Logger export\n"
                          "Channels:\n"
                          "Channel 1: Time, s\n"
                          "Channel 2: RPM, rpm\n"
                          "Channel 3: MAP, psi\n"
                          "Channel 4: BLM, count\n"
                          "Channel 5: KNOCK, count\n"
                          "0.0,900,5,140,5\n"
                          "0.5,950,5,140,5\n"
                          "1.0,1900,10,128,9\n"
                          "1.5,1950,11,128,20\n")
            << QStringLiteral("\t50\t100\n1000\t109.4\t---\n2000\t---\t100.0\n")
            << QVector<double>{10 * 6.894757, 11 * 6.894757};
        // One reading per line, each with its own time stamp, as phone apps export: a tick ends where RPM is
        // read again, and the knock counter, read once, holds until it is read again.
        QTest::newRow("long export, quoted semicolons")
            << QByteArray("\"Time\";\"Item\";\"Value\";\"Unit\"\r\n"
                          "\"0,00\";\"Engine RPM\";\"900\";\"rpm\"\r\n"
                          "\"0,01\";\"MAP\";\"30,5\";\"kPa\"\r\n"
                          "\"0,02\";\"BLM\";\"140,5\";\"\"\r\n"
                          "\"0,03\";\"KNOCK\";\"5\";\"\"\r\n"
                          "\"0,50\";\"Engine RPM\";\"950\";\"rpm\"\r\n"
                          "\"0,51\";\"MAP\";\"35,25\";\"kPa\"\r\n"
                          "\"0,52\";\"BLM\";\"140,5\";\"\"\r\n"
                          "\"1,00\";\"Engine RPM\";\"1900\";\"rpm\"\r\n"
                          "\"1,01\";\"MAP\";\"70,75\";\"kPa\"\r\n"
                          "\"1,02\";\"BLM\";\"128,0\";\"\"\r\n"
                          "\"1,03\";\"KNOCK\";\"9\";\"\"\r\n"
                          "\"1,50\";\"Engine RPM\";\"1950\";\"rpm\"\r\n"
                          "\"1,51\";\"MAP\";\"75,5\";\"kPa\"\r\n"
                          "\"1,52\";\"BLM\";\"128\";\"\"\r\n"
                          "\"1,53\";\"KNOCK\";\"20\";\"\"\r\n")
            << QStringLiteral("\t50\t100\n1000\t109.8\t---\n2000\t---\t100.0\n") << QVector<double>{70.75, 75.5};
        // A tool set to Russian or Japanese: quoted, semicolons, decimal commas, UTF-8 names beside recognisable
        // ones. "Обороты двигателя" is the engine speed, but no name in Korvane's tables says so.
        QTest::newRow("quoted semicolons, UTF-8 non-Latin names")
            << QStringLiteral("\"Время, с\";\"Обороты двигателя (об/мин)\";\"Engine Speed (rpm)\";\"MAP (kPa)\";"
                              "\"吸気温度 (°C)\";\"BLM\";\"KNOCK\";\"Температура ОЖ\"\r\n"
                              "\"0,0\";\"900\";\"900\";\"30,5\";\"25\";\"140,5\";\"5\";\"80\"\r\n"
                              "\"0,5\";\"950\";\"950\";\"35,25\";\"26\";\"140,5\";\"5\";\"81\"\r\n"
                              "\"1,0\";\"1900\";\"1900\";\"70,75\";\"27\";\"128,0\";\"9\";\"82\"\r\n"
                              "\"1,5\";\"1950\";\"1950\";\"75,5\";\"28\";\"128\";\"20\";\"83\"\r\n")
                   .toUtf8()
            << QStringLiteral("\t50\t100\n1000\t109.8\t---\n2000\t---\t100.0\n") << QVector<double>{70.75, 75.5};
    }

    void other_separators_and_a_units_row()
    {
        QFETCH(QByteArray, log);
        QFETCH(QString, table);
        QFETCH(QVector<double>, knock_maps);
        const QString path = dir.write(QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(".csv"), log);
        const QStringList base{"--layout", "Two cells", "--method", "strict", "--no-auto-filters", "--no-steady-state"};

        const CliRunner::Result analysed = cli.run(QStringList(base) << path);
        QCOMPARE(analysed.status, 0);
        QCOMPARE(analysed.out, table);
        QVERIFY2(!analysed.err.contains(QStringLiteral("malformed")), qPrintable(analysed.err));
        QVERIFY2(analysed.err.contains(QStringLiteral("Created 4 trim vectors.")), qPrintable(analysed.err));

        const CliRunner::Result knock = cli.run(QStringList(base) << "--quiet" << "--knock" << path);
        QCOMPARE(knock.status, 0);
        const QStringList points = lines_of(knock.out);
        QCOMPARE(points.size(), 3);
        QCOMPARE(points[0], QStringLiteral("rpm\tmap\tcount\trule"));
        const QStringList first = points[1].split(QLatin1Char('\t'));
        const QStringList second = points[2].split(QLatin1Char('\t'));
        QCOMPARE(first[0], QStringLiteral("1900"));
        QCOMPARE(first[2], QStringLiteral("4"));
        QCOMPARE(second[0], QStringLiteral("1950"));
        QCOMPARE(second[2], QStringLiteral("11"));
        QVERIFY2(qAbs(first[1].toDouble() - knock_maps[0]) < 1e-3, qPrintable(points[1]));
        QVERIFY2(qAbs(second[1].toDouble() - knock_maps[1]) < 1e-3, qPrintable(points[2]));
    }

    // The non-Latin names are read whole and mapped to nothing: RPM is the column that names it in words
    // Korvane knows.
    void non_latin_names_map_to_nothing()
    {
        const QString path = dir.write(QStringLiteral("non-latin.csv"),
                                       QStringLiteral("\"Время, с\";\"Обороты двигателя (об/мин)\";\"Engine Speed (rpm)\";"
                                                      "\"MAP (kPa)\";\"吸気温度 (°C)\";\"BLM\";\"水温\"\r\n"
                                                      "\"0,0\";\"900\";\"900\";\"30,5\";\"25\";\"140,5\";\"80\"\r\n"
                                                      "\"0,5\";\"950\";\"950\";\"35,25\";\"26\";\"140,5\";\"81\"\r\n")
                                           .toUtf8());
        const CliRunner::Result result = cli.run({"--columns", path});
        QCOMPARE(result.status, 0);
        QCOMPARE(columns_row(result.out, QStringLiteral("RPM")).mid(0, 2), (QStringList{"RPM", "Engine Speed (rpm)"}));
        for (const QString &name : {QStringLiteral("Время"), QStringLiteral("Обороты"), QStringLiteral("吸気温度"),
                                    QStringLiteral("水温")})
            QVERIFY2(!result.out.contains(name), qPrintable(result.out));
    }

    // The load axis by hand: the MAP row takes the column the axis reads and says so, the table comes on the
    // layout made for the axis unless one is named, and the knock points sit on that axis: MAF in lb/min
    // converted to g/s, times 60000 over RPM, is mg per revolution.
    void load_axis_chosen_data()
    {
        QTest::addColumn<QString>("axis");
        QTest::addColumn<QStringList>("map_row");
        QTest::addColumn<QString>("layout_note");
        QTest::addColumn<QVector<double>>("knock_loads");
        QTest::newRow("map") << "map" << QStringList{"MAP", "MAP (kPa)"} << QString() << QVector<double>{70, 75};
        QTest::newRow("load") << "load" << QStringList{"MAP", "Engine Load (%)", "%", "--load-axis load"}
                              << "Table layout: $Generic : Engine Load (%), its load breakpoints in %."
                              << QVector<double>{60, 65};
        QTest::newRow("maf") << "maf" << QStringList{"MAP", "MAF (lb/min)", "lb/min", "--load-axis maf"}
                             << "Table layout: $Generic : MAF per Revolution (mg/rev), its load breakpoints in mg/rev."
                             << QVector<double>{4 * 7.559873 * 60000 / 2000, 4.5 * 7.559873 * 60000 / 2000};
    }

    void load_axis_chosen()
    {
        QFETCH(QString, axis);
        QFETCH(QStringList, map_row);
        QFETCH(QString, layout_note);
        QFETCH(QVector<double>, knock_loads);
        const QString path = dir.write(QStringLiteral("load-axes.csv"),
                                       "Time,RPM,MAP (kPa),Engine Load (%),MAF (lb/min),BLM,KNOCK\n"
                                       "0.0,1000,30,25,1,140,5\n"
                                       "0.5,1000,32,27,1,140,5\n"
                                       "1.0,2000,70,60,4,128,9\n"
                                       "1.5,2000,75,65,4.5,128,20\n");
        const QStringList chosen{"--load-axis", axis};
        const CliRunner::Result columns = cli.run(QStringList(chosen) << "--columns" << path);
        QCOMPARE(columns.status, 0);
        QCOMPARE(columns_row(columns.out, QStringLiteral("MAP")).mid(0, map_row.size()), map_row);

        const CliRunner::Result table = cli.run(QStringList(chosen) << "--no-steady-state" << path);
        QCOMPARE(table.status, 0);
        QString labels;
        for (const BuiltinPreset &preset : builtin_presets()) {
            if (preset.name() == load_axis_layout_name(*load_axis_named(axis)))
                labels = QString::fromLatin1(preset.map_text);
        }
        QVERIFY(!labels.isEmpty());
        QCOMPARE(lines_of(table.out).first(), QLatin1Char('\t') + labels.replace(QLatin1Char(','), QLatin1Char('\t')));
        if (layout_note.isEmpty())
            QVERIFY2(!table.err.contains(QStringLiteral("Table layout:")), qPrintable(table.err));
        else
            QVERIFY2(lines_of(table.err).contains(layout_note), qPrintable(table.err));
        // A layout named keeps its breakpoints whatever the axis.
        const CliRunner::Result named = cli.run(QStringList(chosen) << "--quiet" << "--layout" << "Two cells" << path);
        QCOMPARE(lines_of(named.out).first(), QStringLiteral("\t50\t100"));

        const CliRunner::Result knock = cli.run(QStringList(chosen) << "--quiet" << "--knock" << path);
        QCOMPARE(knock.status, 0);
        const QStringList points = lines_of(knock.out);
        QCOMPARE(points.size(), 3);
        for (int point = 0; point < 2; ++point) {
            const double load = points[point + 1].split(QLatin1Char('\t')).value(1).toDouble();
            QVERIFY2(qAbs(load - knock_loads[point]) < 1e-3, qPrintable(points[point + 1]));
        }
    }

    // The units row names the unit of each column; the header's names keep their dictionary meaning.
    void units_row_gives_the_units()
    {
        const QString path = dir.write(QStringLiteral("units.csv"),
                                       "Time\tRPM\tMAP\tBLM\tKNOCK\n"
                                       "s\trpm\tpsi\t\t\n"
                                       "0.0\t900\t5\t140\t5\n");
        const CliRunner::Result result = cli.run({"--columns", path});
        QCOMPARE(result.status, 0);
        QCOMPARE(columns_row(result.out, QStringLiteral("RPM")), (QStringList{"RPM", "RPM", "rpm", "dictionary", "-"}));
        QCOMPARE(columns_row(result.out, QStringLiteral("MAP")), (QStringList{"MAP", "MAP", "psi", "dictionary", "-"}));
        QCOMPARE(columns_row(result.out, QStringLiteral("BLM Bank A")),
                 (QStringList{"BLM Bank A", "BLM", "-", "dictionary", "-"}));
    }

    // Where a log names no unit, the values tell MAP in bar and coolant in °F; the coolant filter then asks
    // for a warm engine in °F.
    void columns_say_a_unit_inferred_from_the_values()
    {
        const QString path = dir.write(QStringLiteral("unnamed_units.csv"),
                                       "RPM\tMAP\tBLM\tCOOLTMP\n"
                                       "900\t0.3\t128\t70\n"
                                       "2500\t1.6\t130\t192\n");
        const CliRunner::Result columns = cli.run({"--columns", path});
        QCOMPARE(columns.status, 0);
        QCOMPARE(columns_row(columns.out, QStringLiteral("MAP")).value(2), QStringLiteral("bar (inferred from the values)"));
        QCOMPARE(columns_row(columns.out, QStringLiteral("Coolant Temp")).value(2),
                 QStringLiteral("°F (inferred from the values)"));
        const CliRunner::Result run = cli.run({path});
        QVERIFY2(run.err.contains(QStringLiteral("COOLTMP >= 140.00")), qPrintable(run.err));
    }

    // The whole listing for one real log, checked against what the log's columns hold: LBLM is the trim, the
    // later "BLM" a 0/1 flag; IDLESPD(RPM) is a target idle speed, RPM(RPM) the engine speed.
    void columns_listing_of_the_aldl_io_log()
    {
        const QString path = Datalogs::path(aldl_io);
        if (path.isEmpty())
            QSKIP("shared datalogs not present");
        const CliRunner::Result result = cli.run({"--columns", path});
        QCOMPARE(result.status, 0);
        QCOMPARE(result.out, QStringLiteral("parameter\tcolumn\tunit\tfound\tclosest\n"
                                            "BLM Bank A\tLBLM\t-\tdictionary\t-\n"
                                            "BLM Bank B\tRBLM\t-\tdictionary\t-\n"
                                            "INT Bank A\tLINT\t-\tdictionary\t-\n"
                                            "INT Bank B\tRINT\t-\tdictionary\t-\n"
                                            "BLM Cell\tCELL\t-\tdictionary\t-\n"
                                            "RPM\tRPM(RPM)\tRPM\tclose name\t-\n"
                                            "MAP\tMAP(KPA)\tKPA\tdictionary\t-\n"
                                            "MAF\tMAF(G/s)\tG/s\tclose name\t-\n"
                                            "Coolant Temp\tCOOLTMP(DEG C)\tDEG C\tclose name\t-\n"
                                            "Timestamp\tTIMESTAMP(ms)\tms\tclose name\t-\n"
                                            "Closed Loop\tCL\t-\tclose name\t-\n"
                                            "WOT\tWOT\t-\tdictionary\t-\n"
                                            "Knock Counter\tKNOCK\t-\tdictionary\t-\n"
                                            "TPS%\tTPS(%)\t%\tclose name\t-\n"
                                            "Knock Retard\tKNOCKRETARD(DEG)\tDEG\tdictionary\t-\n"
                                            "Measured Mixture\t--NONE--\t-\t-\t-\n"
                                            "Target Mixture\t--NONE--\t-\t-\t-\n"
                                            "EGO Correction\t--NONE--\t-\t-\t-\n"));
        QVERIFY(result.err.isEmpty());
    }

    // Every listing has the same frame: the header line, then one line of four fields per parameter in id
    // order, "--NONE--" exactly where nothing was found.
    void columns_listing_frame_data()
    {
        QTest::addColumn<QString>("file");
        for (const char *file : {aldl_io, obd1_gm, hptuners, carobd, torque})
            QTest::newRow(file) << QString::fromLatin1(file);
    }

    void columns_listing_frame()
    {
        QFETCH(QString, file);
        const QString path = Datalogs::path(file.toUtf8().constData());
        if (path.isEmpty())
            QSKIP("shared datalogs not present");
        const CliRunner::Result result = cli.run({"--columns", path});
        QCOMPARE(result.status, 0);
        const QStringList lines = lines_of(result.out);
        QCOMPARE(lines.size(), parameters.size() + 1);
        QCOMPARE(lines.first(), columns_header);
        for (int index = 0; index < parameters.size(); ++index) {
            const QStringList fields = lines[index + 1].split(QLatin1Char('\t'));
            QCOMPARE(fields.size(), 5);
            QCOMPARE(fields[0], parameters[index]);
            QVERIFY2(!fields[1].isEmpty() && !fields[2].isEmpty(), qPrintable(lines[index + 1]));
            if (fields[1] == QStringLiteral("--NONE--"))
                QCOMPARE(fields[3], QStringLiteral("-"));
            else
                QCOMPARE(fields[4], QStringLiteral("-"));
            if (fields[1] != QStringLiteral("--NONE--"))
                QVERIFY2(fields[3] == QStringLiteral("dictionary") || fields[3] == QStringLiteral("close name")
                             || fields[3] == QStringLiteral("engine load"),
                         qPrintable(lines[index + 1]));
        }
    }

    // Each log's key columns, as its provenance notes describe them; the near misses must not win.
    void columns_of_each_real_log_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("parameter");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("closest");
        QTest::newRow("obd1-gm RPM") << obd1_gm << "RPM" << "Engine Speed (High Res)(rpm)" << "rpm" << "-";
        QTest::newRow("obd1-gm knock") << obd1_gm << "Knock Counter" << "Knock Counts" << "-" << "-";
        QTest::newRow("hptuners RPM") << hptuners << "RPM" << "Engine RPM (SAE)" << "rpm" << "-";
        QTest::newRow("hptuners MAP") << hptuners << "MAP" << "Intake Manifold Absolute Pressure (SAE)" << "psi" << "-";
        QTest::newRow("hptuners MAF") << hptuners << "MAF" << "Mass Airflow (SAE)" << "lb/min" << "-";
        QTest::newRow("hptuners BLM A") << hptuners << "BLM Bank A" << "Long Term Fuel Trim Bank 1 (SAE)" << "%" << "-";
        QTest::newRow("hptuners BLM B") << hptuners << "BLM Bank B" << "Long Term Fuel Trim Bank 2 (SAE)" << "%" << "-";
        QTest::newRow("hptuners INT A") << hptuners << "INT Bank A" << "Short Term Fuel Trim Bank 1 (SAE)" << "%" << "-";
        QTest::newRow("hptuners INT B") << hptuners << "INT Bank B" << "Short Term Fuel Trim Bank 2 (SAE)" << "%" << "-";
        QTest::newRow("hptuners TPS") << hptuners << "TPS%" << "Throttle Position (SAE)" << "%" << "-";
        QTest::newRow("hptuners loop") << hptuners << "Closed Loop" << "Fuel System #1 Status (SAE)" << "-" << "-";
        QTest::newRow("hptuners knock") << hptuners << "Knock Counter" << "--NONE--" << "-" << "-";
        QTest::newRow("carobd RPM") << carobd << "RPM" << "ENGINE_RPM ()" << "-" << "-";
        QTest::newRow("carobd MAP") << carobd << "MAP" << "INTAKE_MANIFOLD_PRESSURE ()"
            << "kPa (inferred from the values)" << "-";
        QTest::newRow("carobd BLM A") << carobd << "BLM Bank A" << "LONG_TERM_FUEL_TRIM_BANK_1 ()" << "-" << "-";
        QTest::newRow("carobd INT A") << carobd << "INT Bank A" << "SHORT_TERM_FUEL_TRIM_BANK_1 ()" << "-" << "-";
        QTest::newRow("carobd BLM B") << carobd << "BLM Bank B" << "--NONE--" << "-" << "-";
        QTest::newRow("carobd TPS") << carobd << "TPS%" << "THROTTLE ()" << "-" << "-";
        QTest::newRow("torque RPM") << torque << "RPM" << "Engine RPM(rpm)" << "rpm" << "-";
        QTest::newRow("torque MAP is its engine load") << torque << "MAP" << "Engine Load(%)" << "%" << "-";
        QTest::newRow("torque empty bank 2") << torque << "BLM Bank B" << "--NONE--" << "-"
            << "Fuel Trim Bank 2 Long Term(%): holds no readings in this log";
        QTest::newRow("torque BLM A") << torque << "BLM Bank A" << "Fuel Trim Bank 1 Long Term(%)" << "%" << "-";
        QTest::newRow("torque INT A") << torque << "INT Bank A" << "Fuel Trim Bank 1 Short Term(%)" << "%" << "-";
        QTest::newRow("torque TPS") << torque << "TPS%" << "Throttle Position(Manifold)(%)" << "%" << "-";
        QTest::newRow("torque coolant") << torque << "Coolant Temp" << "Engine Coolant Temperature(°C)" << "°C" << "-";
    }

    void columns_of_each_real_log()
    {
        QFETCH(QString, file);
        QFETCH(QString, parameter);
        QFETCH(QString, column);
        QFETCH(QString, unit);
        QFETCH(QString, closest);
        const QString path = Datalogs::path(file.toUtf8().constData());
        if (path.isEmpty())
            QSKIP("shared datalogs not present");
        const CliRunner::Result result = cli.run({"--columns", path});
        QCOMPARE(result.status, 0);
        const QStringList row = columns_row(result.out, parameter);
        QCOMPARE(row.size(), 5);
        QCOMPARE(row[1], column);
        QCOMPARE(row[2], unit);
        QCOMPARE(row[4], closest);
    }

    // The listing names the log's time column wherever the steady-state rule found one: a user who reads
    // "Timestamp --NONE--" expects the rule to count records, and the analysis log to say so.
    void columns_name_the_time_column_the_rule_uses_data()
    {
        QTest::addColumn<QString>("file");
        for (const char *file : {aldl_io, obd1_gm, hptuners, carobd})
            QTest::newRow(file) << QString::fromLatin1(file);
    }

    void columns_name_the_time_column_the_rule_uses()
    {
        QFETCH(QString, file);
        const QString path = Datalogs::path(file.toUtf8().constData());
        if (path.isEmpty())
            QSKIP("shared datalogs not present");
        const CliRunner::Result run = cli.run({"--knock", path});
        QCOMPARE(run.status, 0);
        const bool counts_records = run.err.contains(QStringLiteral("Steady state: no time column"));
        const QStringList row = columns_row(cli.run({"--columns", path}).out, QStringLiteral("Timestamp"));
        QCOMPARE(row.size(), 5);
        QCOMPARE(row[1] == QStringLiteral("--NONE--"), counts_records);
    }

    // A time column whose header names no unit is listed with the unit its first values show, and the
    // steady-state rule reads it so: in milliseconds the MAP leap holds back the records of the second after it.
    // Where the name does not say time at all, the values show the column (counting records would hold back 2).
    void columns_say_a_time_unit_inferred_from_the_values_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("times");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("rejected");
        QTest::newRow("milliseconds") << "Time" << QStringList{"0", "500", "1000", "1500", "2000", "2500"}
                                      << "ms (inferred from the values)" << "Steady state: 3 rejected";
        QTest::newRow("clock time")
            << "Time" << QStringList{"12:31:04.000", "12:31:04.500", "12:31:05.000", "12:31:05.500", "12:31:06", "12:31:06.5"}
            << "clock time (inferred from the values)" << "Steady state: 3 rejected";
        QTest::newRow("date and time")
            << "Time" << QStringList{"05/05/2023 04:17:36.0000 PM", "05/05/2023 04:17:36.5000 PM", "05/05/2023 04:17:37.0000 PM",
                           "05/05/2023 04:17:37.5000 PM", "05/05/2023 04:17:38.0000 PM", "05/05/2023 04:17:38.5000 PM"}
            << "date and time (inferred from the values)" << "Steady state: 3 rejected";
        QTest::newRow("date-times under a name without time")
            << " Device Time"
            << QStringList{"23-Feb-2022 06:34:27.403", "23-Feb-2022 06:34:27.903", "23-Feb-2022 06:34:28.403",
                           "23-Feb-2022 06:34:28.903", "23-Feb-2022 06:34:29.403", "23-Feb-2022 06:34:29.903"}
            << "date and time (inferred from the values)" << "Steady state: 3 rejected";
        QTest::newRow("whole seconds with repeats under a misspelt name")
            << "RUN_TINE ()" << QStringList{"0.000000", "0.000000", "1.000000", "1.000000", "2.000000", "2.000000"}
            << "s (inferred from the values)" << "Steady state: 4 rejected";
        QTest::newRow("small decimals, as read") << "Time" << QStringList{"0.0", "0.5", "1.0", "1.5", "2.0", "2.5"} << "-"
                                                  << "Steady state: 3 rejected";
    }

    void columns_say_a_time_unit_inferred_from_the_values()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, times);
        QFETCH(QString, unit);
        QFETCH(QString, rejected);
        const QStringList rest{"900,30,128", "900,31,128", "900,90,128", "900,90,128", "900,90,128", "900,90,128"};
        QString log = name + QStringLiteral(",RPM,MAP,BLM\n\n");
        for (int i = 0; i < times.size(); ++i)
            log += times.at(i) + QLatin1Char(',') + rest.at(i) + QLatin1Char('\n');
        const QString path =
            dir.write(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-') + QStringLiteral(".csv"), log.toUtf8());
        QCOMPARE(columns_row(cli.run({"--columns", path}).out, QStringLiteral("Timestamp")).value(2), unit);
        const CliRunner::Result run = cli.run({"--no-auto-filters", "--knock", path});
        QCOMPARE(run.status, 0);
        QVERIFY2(run.err.contains(rejected), qPrintable(run.err));
    }

    // The steady-state rule reads time from the column mapped to Timestamp: mapped by hand where nothing names
    // or shows it, and none at all with --NONE-- (the rule then counts records: the MAP leap holds back 2).
    void the_rule_reads_the_mapped_time_column_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("rejected");
        QTest::newRow("seconds nothing shows") << "Secs" << QStringList{} << "Steady state: 2 rejected";
        QTest::newRow("mapped by hand") << "Secs" << QStringList{"--map", "Timestamp=Secs"} << "Steady state: 4 rejected";
        QTest::newRow("named") << "Time" << QStringList{} << "Steady state: 4 rejected";
        QTest::newRow("named, mapped to none")
            << "Time" << QStringList{"--map", "Timestamp=--NONE--"} << "Steady state: 2 rejected";
    }

    void the_rule_reads_the_mapped_time_column()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, options);
        QFETCH(QString, rejected);
        const QString path = dir.write(QStringLiteral("mapped-time-") + name + QStringLiteral(".csv"),
                                       "RPM,MAP,BLM," + name.toUtf8()
                                           + "\n\n900,30,128,0\n900,31,128,0\n900,90,128,1\n"
                                             "900,90,128,1\n900,90,128,2\n900,90,128,2\n");
        const CliRunner::Result run = cli.run(options + QStringList{"--no-auto-filters", "--knock", path});
        QCOMPARE(run.status, 0);
        QVERIFY2(run.err.contains(rejected), qPrintable(run.err));
    }

    // A column given with --map is listed as such, with the unit its name carries.
    void columns_listing_shows_map_options()
    {
        const QString path = Datalogs::path(aldl_io);
        if (path.isEmpty())
            QSKIP("shared datalogs not present");
        const CliRunner::Result result =
            cli.run({"--columns", "--map", "RPM=IDLESPD(RPM)", "--map", "BLM Bank B=--NONE--", path});
        QCOMPARE(result.status, 0);
        QCOMPARE(columns_row(result.out, QStringLiteral("RPM")),
                 (QStringList{"RPM", "IDLESPD(RPM)", "RPM", "--map", "-"}));
        QCOMPARE(columns_row(result.out, QStringLiteral("BLM Bank B")).at(1), QStringLiteral("--NONE--"));
        QCOMPARE(columns_row(result.out, QStringLiteral("BLM Bank A")),
                 (QStringList{"BLM Bank A", "LBLM", "-", "dictionary", "-"}));
    }

    // The classic listing keeps the four fields it always had; only the recognising one names a closest column.
    void classic_listing_keeps_four_fields()
    {
        const QString path = Datalogs::path(torque);
        if (path.isEmpty())
            QSKIP("shared datalogs not present");
        const QStringList lines = lines_of(cli.run({"--classic", "--columns", path}).out);
        QCOMPARE(lines.first(), QStringLiteral("parameter\tcolumn\tunit\tfound"));
        QVERIFY(lines.contains(QStringLiteral("MAP\t--NONE--\t-\t-")));
    }

    // --classic reads as the first version did: the dictionary's exact names alone leave the HP Tuners log
    // without RPM, so it cannot run, while the classic logs still analyse. Korvane now also finds the obd1-gm
    // log's throttle column by its close name; without it, it reads that log as the first version did.
    void classic_reads_as_the_first_version()
    {
        const QString recognised = Datalogs::path(hptuners);
        const QString classic = Datalogs::path(obd1_gm);
        if (recognised.isEmpty() || classic.isEmpty())
            QSKIP("shared datalogs not present");
        const CliRunner::Result refused = cli.run({"--classic", recognised});
        QVERIFY2(refused.status != 0, qPrintable(refused.out));
        QVERIFY(refused.out.isEmpty());
        const CliRunner::Result same = cli.run({"--classic", "--quiet", classic});
        QCOMPARE(same.status, 0);
        QCOMPARE(same.out, cli.run({"--quiet", "--no-steady-state", "--map", "TPS%=--NONE--", classic}).out);
    }
};

QTEST_MAIN(TestCliLoggerFormats)
#include "test_cli_logger_formats.moc"
