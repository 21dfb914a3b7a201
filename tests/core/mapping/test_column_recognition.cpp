#include "core/mapping/ColumnName.h"
#include "core/mapping/ColumnRecognition.h"
#include "core/mapping/LogFile.h"
#include "core/mapping/ParameterDictionary.h"
#include "core/mapping/SignedPercentTrims.h"

#include "support/Datalogs.h"
#include "support/FixtureFolder.h"

#include <QtTest>

// Which column each parameter gets in real logs and in the cases where a close name must not win.
class ColumnRecognitionTest : public QObject {
    Q_OBJECT

    FixtureFolder dir;

    static QString source_text(ColumnSource source)
    {
        switch (source) {
        case ColumnSource::Dictionary: return QStringLiteral("dictionary");
        case ColumnSource::CloseName: return QStringLiteral("close name");
        case ColumnSource::Remembered: return QStringLiteral("remembered");
        case ColumnSource::ChosenByHand: return QStringLiteral("hand");
        }
        return {};
    }

    // One line per parameter: "name | column | how found | unit | conversion", or "name | --NONE--".
    static QStringList mapping_lines(const ColumnRecognition &recognition, const QStringList &header)
    {
        QStringList lines;
        for (int number = first_detectable_parameter; number <= last_detectable_parameter; ++number) {
            const auto id = static_cast<ParameterId>(number);
            const QString name = ParameterDictionary::parameter_name(id);
            const auto found = recognition.columns.constFind(id);
            if (found == recognition.columns.cend()) {
                lines.append(name + QStringLiteral(" | --NONE--"));
                continue;
            }
            lines.append(QStringList{name, header.at(found->column), source_text(found->source), found->unit,
                                     found->conversion.text()}
                             .join(QStringLiteral(" | ")));
        }
        return lines;
    }

    struct Recognised {
        QStringList lines;
        QStringList notes;
        bool signed_percent = false;
    };

    static Recognised recognise(const QString &path)
    {
        LogFile log(path, nullptr);
        if (!log.is_valid())
            return {{log.error_message()}, {}, false};
        ParameterDictionary dictionary;
        dictionary.set_header(log.header());
        const ColumnRecognition recognition = ColumnRecognition::of(dictionary, log);
        return {mapping_lines(recognition, log.header()), recognition.notes, trims_are_signed_percent(recognition)};
    }

private slots:
    void real_logs_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("mapping");
        QTest::addColumn<QStringList>("notes");
        QTest::addColumn<bool>("signed_percent");

        // IDLESPD(RPM) is a target idle speed; the 0/1 BLM flag loses to LBLM in the dictionary's own order.
        QTest::newRow("aldl-io") << "aldl-io_lt1_two-bank_blm-int_knock.csv"
                                 << QStringList{
                                        "BLM Bank A | LBLM | dictionary |  | none",
                                        "BLM Bank B | RBLM | dictionary |  | none",
                                        "INT Bank A | LINT | dictionary |  | none",
                                        "INT Bank B | RINT | dictionary |  | none",
                                        "BLM Cell | CELL | dictionary |  | none",
                                        "RPM | RPM(RPM) | close name | RPM | none",
                                        "MAP | MAP(KPA) | dictionary | KPA | none",
                                        "MAF | MAF(G/s) | close name | G/s | none",
                                        "Coolant Temp | COOLTMP(DEG C) | close name | DEG C | none",
                                        "Timestamp | TIMESTAMP(ms) | close name | ms | none",
                                        "Closed Loop | CL | close name |  | none",
                                        "WOT | WOT | dictionary |  | none",
                                        "Knock Counter | KNOCK | dictionary |  | none",
                                        "TPS% | TPS(%) | close name | % | none",
                                        "Knock Retard | KNOCKRETARD(DEG) | dictionary | DEG | none",
                                    }
                                 << QStringList{} << false;
        // Analysable by the dictionary alone, so mapped exactly as before: its throttle column stays unmapped.
        QTest::newRow("obd1-gm") << "obd1-gm_two-bank_blm-int_knockcounts_onoff-flags.csv"
                                 << QStringList{
                                        "BLM Bank A | Left Block Learn Trim | dictionary |  | none",
                                        "BLM Bank B | Right Block Learn Trim | dictionary |  | none",
                                        "INT Bank A | Left Integrator Counts | dictionary |  | none",
                                        "INT Bank B | Right Integrator Counts | dictionary |  | none",
                                        "BLM Cell | Block Learn Mode Cell | dictionary |  | none",
                                        "RPM | Engine Speed (High Res)(rpm) | dictionary | rpm | none",
                                        "MAP | Manifold Absolute Pressure(kpa) | dictionary | kpa | none",
                                        "MAF | MAF Airflow(g/s) | dictionary | g/s | none",
                                        "Coolant Temp | Coolant Temperature(c) | dictionary | c | none",
                                        "Timestamp | --NONE--",
                                        "Closed Loop | Closed Loop Enable | dictionary |  | none",
                                        "WOT | Power Enrichment Active | dictionary |  | none",
                                        "Knock Counter | Knock Counts | dictionary |  | none",
                                        "TPS% | --NONE--",
                                        "Knock Retard | Knock Retard(deg) | dictionary | deg | none",
                                    }
                                 << QStringList{} << false;
        // Not the relative throttle, not the sensor frequency, not the barometer, not the knock retard.
        QTest::newRow("hptuners")
            << "hptuners_gm_two-bank_ltft-stft-percent_title-block.csv"
            << QStringList{
                   "BLM Bank A | Long Term Fuel Trim Bank 1 (SAE) | close name | % | none",
                   "BLM Bank B | Long Term Fuel Trim Bank 2 (SAE) | close name | % | none",
                   "INT Bank A | Short Term Fuel Trim Bank 1 (SAE) | close name | % | none",
                   "INT Bank B | Short Term Fuel Trim Bank 2 (SAE) | close name | % | none",
                   "BLM Cell | --NONE--",
                   "RPM | Engine RPM (SAE) | close name | rpm | none",
                   "MAP | Intake Manifold Absolute Pressure (SAE) | close name | psi | x 6.894757",
                   "MAF | Mass Airflow (SAE) | close name | lb/min | x 7.559873",
                   "Coolant Temp | Engine Coolant Temp (SAE) | close name | \u00B0F | none",
                   "Timestamp | --NONE--",
                   "Closed Loop | Fuel System #1 Status (SAE) | close name |  | none",
                   "WOT | --NONE--",
                   "Knock Counter | --NONE--",
                   "TPS% | Throttle Position (SAE) | close name | % | none",
                   "Knock Retard | Knock Retard | dictionary | \u00B0 | none",
               }
            << QStringList{} << true;
        // Not the engine load or the barometer as MAP, not the relative throttle as TPS.
        QTest::newRow("carobd") << "carobd_toyota-etios_obd2_ltft-stft-percent_drive2.csv"
                                << QStringList{
                                       "BLM Bank A | LONG_TERM_FUEL_TRIM_BANK_1 () | close name |  | none",
                                       "BLM Bank B | --NONE--",
                                       "INT Bank A | SHORT_TERM_FUEL_TRIM_BANK_1 () | close name |  | none",
                                       "INT Bank B | --NONE--",
                                       "BLM Cell | --NONE--",
                                       "RPM | ENGINE_RPM () | close name |  | none",
                                       "MAP | INTAKE_MANIFOLD_PRESSURE () | close name |  | none",
                                       "MAF | --NONE--",
                                       "Coolant Temp | COOLANT_TEMPERATURE () | close name |  | none",
                                       "Timestamp | --NONE--",
                                       "Closed Loop | --NONE--",
                                       "WOT | --NONE--",
                                       "Knock Counter | --NONE--",
                                       "TPS% | THROTTLE () | close name |  | none",
                                       "Knock Retard | --NONE--",
                                   }
                                << QStringList{} << true;
        // Bank 2 and the manifold pressure hold "-" all the way down; the numbered "Fuel trim Sensor" columns
        // are no bank trims.
        QTest::newRow("torque")
            << "torque-pro_obd2_ltft-stft-percent_missing-dashes.csv"
            << QStringList{
                   "BLM Bank A | Fuel Trim Bank 1 Long Term(%) | close name | % | none",
                   "BLM Bank B | --NONE--",
                   "INT Bank A | Fuel Trim Bank 1 Short Term(%) | close name | % | none",
                   "INT Bank B | --NONE--",
                   "BLM Cell | --NONE--",
                   "RPM | Engine RPM(rpm) | close name | rpm | none",
                   "MAP | --NONE--",
                   "MAF | Mass Air Flow Rate(cfm) | close name | cfm | none",
                   "Coolant Temp | Engine Coolant Temperature(\u00B0C) | close name | \u00B0C | none",
                   "Timestamp | --NONE--",
                   "Closed Loop | --NONE--",
                   "WOT | --NONE--",
                   "Knock Counter | --NONE--",
                   "TPS% | Throttle Position(Manifold)(%) | close name | % | none",
                   "Knock Retard | --NONE--",
               }
            << QStringList{"MAP: the column Intake Manifold Pressure(psi) holds no readings in this log."} << true;
    }

    void real_logs()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, mapping);
        QFETCH(QStringList, notes);
        QFETCH(bool, signed_percent);
        const QString path = Datalogs::path(file.toUtf8().constData());
        if (path.isEmpty())
            QSKIP("shared datalogs not present");
        const Recognised recognised = recognise(path);
        QCOMPARE(recognised.lines, mapping);
        QCOMPARE(recognised.notes, notes);
        QCOMPARE(recognised.signed_percent, signed_percent);
    }

    void close_names_that_must_not_win_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("parameter");
        QTest::addColumn<QString>("column");

        const QByteArray rpm_map = "Engine RPM,MAP,";
        QTest::newRow("target idle speed is not RPM")
            << QByteArray("IDLESPD(RPM),MAP,LBLM,RPM(RPM)\n1,2,3,4\n5,6,7,8\n") << "RPM" << "RPM(RPM)";
        QTest::newRow("barometer is not MAP")
            << QByteArray("Engine RPM,Barometric Pressure (SAE),Long Term Fuel Trim Bank 1\n1,2,3\n4,5,6\n") << "MAP"
            << "--NONE--";
        QTest::newRow("engine load is not MAP")
            << QByteArray("Engine RPM,Engine Load(%),Long Term Fuel Trim Bank 1\n1,2,3\n4,5,6\n") << "MAP"
            << "--NONE--";
        QTest::newRow("numbered sensor trim is no bank trim")
            << QByteArray(rpm_map + "Fuel trim Sensor1(%)\n1,2,3\n4,5,6\n") << "BLM Bank A" << "--NONE--";
        QTest::newRow("relative throttle loses")
            << QByteArray(rpm_map + "Relative Throttle Position(%),Throttle Position(%)\n1,2,3,4\n5,6,7,8\n")
            << "TPS%" << "Throttle Position(%)";
        QTest::newRow("relative throttle alone is no throttle")
            << QByteArray(rpm_map + "RELATIVE_THROTTLE_POSITION ()\n1,2,3\n4,5,6\n") << "TPS%" << "--NONE--";
        QTest::newRow("knock retard is no counter")
            << QByteArray(rpm_map + "Knock Retard(deg)\n1,2,3\n4,5,6\n") << "Knock Counter" << "--NONE--";
        QTest::newRow("a column without numbers is passed over")
            << QByteArray("Engine RPM,Intake Manifold Pressure(psi),MAP (kPa)\n1,-,3\n4,-,6\n7,-,-\n") << "MAP"
            << "MAP (kPa)";
        QTest::newRow("one number far down is enough")
            << QByteArray("Engine RPM,Intake Manifold Pressure(psi),x\n1,-,3\n4,-,6\n7,12.5,-\n") << "MAP"
            << "Intake Manifold Pressure(psi)";
        QTest::newRow("words are read as states")
            << QByteArray("Engine RPM,MAP,Fuel System #1 Status (SAE)\n1,2,CL - Normal\n4,5,OL - Drive\n")
            << "Closed Loop" << "Fuel System #1 Status (SAE)";
    }

    void close_names_that_must_not_win()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, parameter);
        QFETCH(QString, column);
        const Recognised recognised = recognise(dir.write(QStringLiteral("names.csv"), text));
        const QStringList lines = recognised.lines.filter(QRegularExpression(
            QStringLiteral("^") + QRegularExpression::escape(parameter) + QStringLiteral(" \\|")));
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.first().section(QStringLiteral(" | "), 1, 1), column);
    }

    void notes_name_the_empty_column()
    {
        const Recognised recognised = recognise(dir.write(
            QStringLiteral("empty.csv"), "ENGINE_RPM (),Intake Manifold Pressure(psi),Fuel Trim Bank 1 Long Term(%)\n"
                                         "-,-,1\n-,-,2\n"));
        QCOMPARE(recognised.notes,
                 (QStringList{"RPM: the column ENGINE_RPM () holds no readings in this log.",
                              "MAP: the column Intake Manifold Pressure(psi) holds no readings in this log."}));
    }

    void column_names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("unit");
        QTest::newRow("unit group") << "Engine RPM(rpm)" << "engine rpm" << "rpm";
        QTest::newRow("standard item") << "Engine RPM (SAE)" << "engine rpm" << "";
        QTest::newRow("empty group and underscores") << "LONG_TERM_FUEL_TRIM_BANK_1 ()"
                                                     << "long term fuel trim bank 1" << "";
        QTest::newRow("brackets") << "MAP [kPa]" << "map" << "kPa";
        QTest::newRow("qualifier before the unit") << "Throttle Position(Manifold)(%)" << "throttle position" << "%";
        QTest::newRow("unit twice") << "Manifold Absolute Pressure (Bar) (Bar)" << "manifold absolute pressure"
                                    << "Bar";
        QTest::newRow("repeated blanks") << "  Engine   Coolant Temp " << "engine coolant temp" << "";
        QTest::newRow("only a group") << "(rpm)" << "(rpm)" << "";
        QTest::newRow("unbalanced") << "RPM (x25" << "rpm (x25" << "";
    }

    void column_names()
    {
        QFETCH(QString, name);
        QFETCH(QString, words);
        QFETCH(QString, unit);
        const ColumnName read = ColumnName::read(name);
        QCOMPARE(read.words, words);
        QCOMPARE(read.unit, unit);
    }
};

QTEST_GUILESS_MAIN(ColumnRecognitionTest)
#include "test_column_recognition.moc"
