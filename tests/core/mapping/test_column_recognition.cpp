/*
 * Pins down which column of a log stands for each engine parameter. The helper recognise opens a
 * log, gives its header to a ParameterDictionary and lets ColumnRecognition::of decide from the
 * names and the readings; mapping_lines then turns the result into text that tests compare whole
 * or filter for one line. Real logs are checked as a whole, while small generated logs isolate one
 * rule at a time: spellings, refusals, the load axis, and near names that must lose. A last test
 * covers how a column name is split into words and unit.
 */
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

    // The switch has no default, so a compiler can warn when a new source is added without a text
    // here.
    static QString source_text(ColumnSource source)
    {
        switch (source) {
        case ColumnSource::Dictionary: return QStringLiteral("dictionary");
        case ColumnSource::CloseName: return QStringLiteral("close name");
        case ColumnSource::Remembered: return QStringLiteral("remembered");
        case ColumnSource::ChosenByHand: return QStringLiteral("hand");
        case ColumnSource::EngineLoad: return QStringLiteral("engine load");
        case ColumnSource::MafPerRevolution: return QStringLiteral("maf per revolution");
        }
        // Reached only by a value outside the enumeration.
        return {};
    }

    // One line per parameter: "name | column | how found | unit | conversion", or "name | --NONE--".
    static QStringList mapping_lines(const ColumnRecognition &recognition, const QStringList &header)
    {
        QStringList lines;
        // Parameters are walked in the order of their numbers, and one without a column still gets
        // its line. A mapping therefore has a fixed length and order, and a test can compare it
        // line by line.
        for (int number = first_detectable_parameter; number <= last_detectable_parameter; ++number) {
            const auto id = static_cast<ParameterId>(number);
            const QString name = ParameterDictionary::parameter_name(id);
            // The column found is an index into the header, so the header passed in must be that
            // of the log the recognition was made from.
            const auto found = recognition.columns.constFind(id);
            if (found == recognition.columns.cend()) {
                lines.append(name + QStringLiteral(" | --NONE--"));
                continue;
            }
            // A column without a unit leaves its place empty instead of dropping it, as in "BLM
            // Bank A | LBLM | dictionary |  | none". The column therefore stays the second part of
            // the line, which other tests rely on.
            lines.append(QStringList{name, header.at(found->column), source_text(found->source), found->unit,
                                     found->conversion.text()}
                             .join(QStringLiteral(" | ")));
        }
        return lines;
    }

    // Carries what the tests compare out of recognise, where the log and the dictionary end with
    // the call.
    struct Recognised {
        QStringList lines;
        QStringList notes;
        bool signed_percent = false;
    };

    static Recognised recognise(const QString &path)
    {
        LogFile log(path, nullptr);
        // QVERIFY cannot be used here, as it leaves with a plain return and this function returns
        // a value. The error text becomes the only line instead, so the comparison in the test
        // fails and shows it.
        if (!log.is_valid())
            return {{log.error_message()}, {}, false};
        ParameterDictionary dictionary;
        // The dictionary has to know the header before the recognition starts. The log goes in as
        // well because names alone do not settle a column: its readings can rule one out.
        dictionary.set_header(log.header());
        const ColumnRecognition recognition = ColumnRecognition::of(dictionary, log);
        return {mapping_lines(recognition, log.header()), recognition.notes, trims_are_signed_percent(recognition)};
    }

private slots:
    // A row pins the complete result for one log, so a new rule that helps one logger and harms
    // another shows up here. The source tells a name the dictionary knows from one found by
    // likeness.
    void real_logs_data()
    {
        QTest::addColumn<QString>("file");
        // One line per parameter, 18 in all. The last part is the conversion applied, such as x
        // 6.894757 from psi to kPa. A unit without a conversion is kept and marked none, as with a
        // coolant temperature in Fahrenheit or a mass airflow in cfm.
        QTest::addColumn<QStringList>("mapping");
        // A note tells the user about a choice the mapping alone does not explain: a fitting
        // column that holds no readings, or the engine load standing in for MAP.
        QTest::addColumn<QStringList>("notes");
        // False for the logs whose trims are BLM and INT counts, true for those whose long and
        // short term trims are percentages around zero.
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
                                        "Measured Mixture | --NONE--",
                                        "Target Mixture | --NONE--",
                                        "EGO Correction | --NONE--",
                                    }
                                 << QStringList{} << false;
        // Analysable by the dictionary alone; its throttle column, named "Throttle Position(%)", is still looked
        // for by close name, as it feeds the steady-state rule and the throttle filter.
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
                                        "TPS% | Throttle Position(%) | close name | % | none",
                                        "Knock Retard | Knock Retard(deg) | dictionary | deg | none",
                                        "Measured Mixture | --NONE--",
                                        "Target Mixture | --NONE--",
                                        "EGO Correction | --NONE--",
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
                   "Measured Mixture | WB EQ Ratio 1 (SAE) | close name | \u03BB | none",
                   "Target Mixture | Equivalence Ratio Commanded (SAE) | close name | \u03BB | none",
                   "EGO Correction | --NONE--",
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
                                       "Measured Mixture | --NONE--",
                                       "Target Mixture | FUEL_AIR_COMMANDED_EQUIV_RATIO () | close name |  | none",
                                       "EGO Correction | --NONE--",
                                   }
                                << QStringList{} << true;
        // Bank 2 and the manifold pressure hold "-" all the way down, so the engine load is the load axis; the
        // numbered "Fuel trim Sensor" columns are no bank trims.
        QTest::newRow("torque")
            << "torque-pro_obd2_ltft-stft-percent_missing-dashes.csv"
            << QStringList{
                   "BLM Bank A | Fuel Trim Bank 1 Long Term(%) | close name | % | none",
                   "BLM Bank B | --NONE--",
                   "INT Bank A | Fuel Trim Bank 1 Short Term(%) | close name | % | none",
                   "INT Bank B | --NONE--",
                   "BLM Cell | --NONE--",
                   "RPM | Engine RPM(rpm) | close name | rpm | none",
                   "MAP | Engine Load(%) | engine load | % | none",
                   "MAF | Mass Air Flow Rate(cfm) | close name | cfm | none",
                   "Coolant Temp | Engine Coolant Temperature(\u00B0C) | close name | \u00B0C | none",
                   "Timestamp | --NONE--",
                   "Closed Loop | --NONE--",
                   "WOT | --NONE--",
                   "Knock Counter | --NONE--",
                   "TPS% | Throttle Position(Manifold)(%) | close name | % | none",
                   "Knock Retard | --NONE--",
                   "Measured Mixture | O2 Sensor1 Wide Range Equivalence Ratio(\u03BB) | close name | \u03BB | none",
                   "Target Mixture | Commanded Equivalence Ratio(lambda) | close name | lambda | none",
                   "EGO Correction | --NONE--",
               }
            << QStringList{"MAP: the log holds no manifold pressure; its engine load, the column Engine Load(%), is "
                           "the table's load axis (percent) instead.",
                           "MAP: the column Intake Manifold Pressure(psi) holds no readings in this log."}
            << true;
    }

    void real_logs()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, mapping);
        QFETCH(QStringList, notes);
        QFETCH(bool, signed_percent);
        // The bytes from toUtf8 live until the end of this statement, long enough for the call
        // that reads them.
        const QString path = Datalogs::path(file.toUtf8().constData());
        if (path.isEmpty())
            QSKIP("shared datalogs not present");
        const Recognised recognised = recognise(path);
        // The lines are compared first because a log that cannot be opened puts its error message
        // there.
        QCOMPARE(recognised.lines, mapping);
        QCOMPARE(recognised.notes, notes);
        QCOMPARE(recognised.signed_percent, signed_percent);
    }

    // Names as the common loggers and tuners write them; an empty parameter where the column must stay unmapped.
    void name_variants_data()
    {
        // The columns are the name as it stands in the header and the parameter it must go to,
        // spelled as in the mapping lines.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parameter");
        // The order of the words does not matter. Long term trims go to BLM and short term ones to
        // INT, with bank 1 as A and bank 2 as B.
        QTest::newRow("Trim Long Term B1 (%)") << QStringLiteral("Trim Long Term B1 (%)") << QStringLiteral("BLM Bank A");
        // A trim that names no bank counts as bank A.
        QTest::newRow("Fuel Trim - Short Term") << QStringLiteral("Fuel Trim - Short Term") << QStringLiteral("INT Bank A");
        QTest::newRow("Long Term Fuel Trim Bank 1 (SAE)") << QStringLiteral("Long Term Fuel Trim Bank 1 (SAE)") << QStringLiteral("BLM Bank A");
        // A percent sign or a dash between the words does not get in the way.
        QTest::newRow("Long term fuel % trim - Bank 2 (%)") << QStringLiteral("Long term fuel % trim - Bank 2 (%)") << QStringLiteral("BLM Bank B");
        QTest::newRow("LONG_TERM_FUEL_TRIM_BANK_2 ()") << QStringLiteral("LONG_TERM_FUEL_TRIM_BANK_2 ()") << QStringLiteral("BLM Bank B");
        QTest::newRow("Fuel Trim Bank 2 Short Term(%)") << QStringLiteral("Fuel Trim Bank 2 Short Term(%)") << QStringLiteral("INT Bank B");
        // The bank may be a bare digit at the end of the abbreviation, or B2 after an underscore
        // as in STFT_B2 below.
        QTest::newRow("LTFT1") << QStringLiteral("LTFT1") << QStringLiteral("BLM Bank A");
        QTest::newRow("LTFT2") << QStringLiteral("LTFT2") << QStringLiteral("BLM Bank B");
        QTest::newRow("STFT_B2") << QStringLiteral("STFT_B2") << QStringLiteral("INT Bank B");
        // The S1 after the bank is tolerated: B1 decides the bank.
        QTest::newRow("STFT B1 S1") << QStringLiteral("STFT B1 S1") << QStringLiteral("INT Bank A");
        QTest::newRow("LTFT B2 S1 (%)") << QStringLiteral("LTFT B2 S1 (%)") << QStringLiteral("BLM Bank B");
        // A source put before the name with a colon, as in ECU: or OBD:, does not hinder the
        // match, with or without a blank after it.
        QTest::newRow("ECU:LTFT Bank A") << QStringLiteral("ECU:LTFT Bank A") << QStringLiteral("BLM Bank A");
        QTest::newRow("STFT Bank B") << QStringLiteral("STFT Bank B") << QStringLiteral("INT Bank B");
        // Words run together are told apart, here with the bank's digit at the end.
        QTest::newRow("LongTermFuelTrimBank1") << QStringLiteral("LongTermFuelTrimBank1") << QStringLiteral("BLM Bank A");
        QTest::newRow("ShortTermFT2") << QStringLiteral("ShortTermFT2") << QStringLiteral("INT Bank B");
        QTest::newRow("BLM_B2") << QStringLiteral("BLM_B2") << QStringLiteral("BLM Bank B");
        // Left stands for bank A and Right for bank B.
        QTest::newRow("Left Long Term Trim") << QStringLiteral("Left Long Term Trim") << QStringLiteral("BLM Bank A");
        QTest::newRow("Right Short Term Trim") << QStringLiteral("Right Short Term Trim") << QStringLiteral("INT Bank B");
        QTest::newRow("EngineSpeed") << QStringLiteral("EngineSpeed") << QStringLiteral("RPM");
        QTest::newRow("ECU:Engine RPM") << QStringLiteral("ECU:Engine RPM") << QStringLiteral("RPM");
        QTest::newRow("AEM Engine Speed") << QStringLiteral("AEM Engine Speed") << QStringLiteral("RPM");
        // Both words may be shortened and still name the engine's speed.
        QTest::newRow("ENG SPD") << QStringLiteral("ENG SPD") << QStringLiteral("RPM");
        QTest::newRow("Engine Speed (rpm)") << QStringLiteral("Engine Speed (rpm)") << QStringLiteral("RPM");
        QTest::newRow("ENGINE_RPM ()") << QStringLiteral("ENGINE_RPM ()") << QStringLiteral("RPM");
        // A unit in square brackets is taken off like one in round brackets.
        QTest::newRow("RPM [1/min]") << QStringLiteral("RPM [1/min]") << QStringLiteral("RPM");
        QTest::newRow("Eng RPM") << QStringLiteral("Eng RPM") << QStringLiteral("RPM");
        QTest::newRow("ManifoldAbsPressure") << QStringLiteral("ManifoldAbsPressure") << QStringLiteral("MAP");
        QTest::newRow("MANP") << QStringLiteral("MANP") << QStringLiteral("MAP");
        QTest::newRow("MAP [kPa]") << QStringLiteral("MAP [kPa]") << QStringLiteral("MAP");
        // The unit is written twice here, and both groups have to go before the words are
        // compared.
        QTest::newRow("Manifold Absolute Pressure (Bar) (Bar)") << QStringLiteral("Manifold Absolute Pressure (Bar) (Bar)") << QStringLiteral("MAP");
        QTest::newRow("Intake Manifold Abs Pressure(psi)") << QStringLiteral("Intake Manifold Abs Pressure(psi)") << QStringLiteral("MAP");
        // Intake manifold pressure is taken as MAP even without the word absolute, and the empty
        // brackets at the end are ignored.
        QTest::newRow("INTAKE_MANIFOLD_PRESSURE ()") << QStringLiteral("INTAKE_MANIFOLD_PRESSURE ()") << QStringLiteral("MAP");
        QTest::newRow("ECU: MAP") << QStringLiteral("ECU: MAP") << QStringLiteral("MAP");
        QTest::newRow("Mass Air Flow (g/s)") << QStringLiteral("Mass Air Flow (g/s)") << QStringLiteral("MAF");
        QTest::newRow("MassAirFlow") << QStringLiteral("MassAirFlow") << QStringLiteral("MAF");
        QTest::newRow("MAF Air Flow Rate(g/s)") << QStringLiteral("MAF Air Flow Rate(g/s)") << QStringLiteral("MAF");
        QTest::newRow("OBD: Mass Airflow") << QStringLiteral("OBD: Mass Airflow") << QStringLiteral("MAF");
        QTest::newRow("coolant_temp") << QStringLiteral("coolant_temp") << QStringLiteral("Coolant Temp");
        // Coolant alone is enough for the temperature, while Coolant Level further down is refused
        // for its second word.
        QTest::newRow("OBD: Coolant") << QStringLiteral("OBD: Coolant") << QStringLiteral("Coolant Temp");
        QTest::newRow("ECT") << QStringLiteral("ECT") << QStringLiteral("Coolant Temp");
        QTest::newRow("CLT") << QStringLiteral("CLT") << QStringLiteral("Coolant Temp");
        QTest::newRow("ECT (°C)") << QStringLiteral("ECT (°C)") << QStringLiteral("Coolant Temp");
        QTest::newRow("EngineCoolantTemperature") << QStringLiteral("EngineCoolantTemperature") << QStringLiteral("Coolant Temp");
        QTest::newRow("COOLANT_TEMPERATURE ()") << QStringLiteral("COOLANT_TEMPERATURE ()") << QStringLiteral("Coolant Temp");
        QTest::newRow("TPS") << QStringLiteral("TPS") << QStringLiteral("TPS%");
        QTest::newRow("TP (%)") << QStringLiteral("TP (%)") << QStringLiteral("TPS%");
        QTest::newRow("ThrottlePosition") << QStringLiteral("ThrottlePosition") << QStringLiteral("TPS%");
        QTest::newRow("Throttle Position (SAE)") << QStringLiteral("Throttle Position (SAE)") << QStringLiteral("TPS%");
        QTest::newRow("KR") << QStringLiteral("KR") << QStringLiteral("Knock Retard");
        QTest::newRow("KnockRetard") << QStringLiteral("KnockRetard") << QStringLiteral("Knock Retard");
        QTest::newRow("Knock Retard (deg)") << QStringLiteral("Knock Retard (deg)") << QStringLiteral("Knock Retard");
        // A count goes to the knock counter and a retard to Knock Retard; the word after Knock
        // decides.
        QTest::newRow("Knock Count") << QStringLiteral("Knock Count") << QStringLiteral("Knock Counter");
        QTest::newRow("KNOCK_COUNTER") << QStringLiteral("KNOCK_COUNTER") << QStringLiteral("Knock Counter");
        QTest::newRow("Closed Loop Status") << QStringLiteral("Closed Loop Status") << QStringLiteral("Closed Loop");
        // The fuel system's status says whether the loop is closed, so it serves as the Closed
        // Loop column.
        QTest::newRow("Fuel System 1 Status") << QStringLiteral("Fuel System 1 Status") << QStringLiteral("Closed Loop");
        // Power enrichment and a wide open throttle share one parameter.
        QTest::newRow("Power Enrichment") << QStringLiteral("Power Enrichment") << QStringLiteral("WOT");
        QTest::newRow("Wide Open Throttle") << QStringLiteral("Wide Open Throttle") << QStringLiteral("WOT");
        QTest::newRow("BLM Cell #") << QStringLiteral("BLM Cell #") << QStringLiteral("BLM Cell");
        QTest::newRow("Fuel Trim Cell") << QStringLiteral("Fuel Trim Cell") << QStringLiteral("BLM Cell");
        QTest::newRow("Timestamp (ms)") << QStringLiteral("Timestamp (ms)") << QStringLiteral("Timestamp");
        // From here the names come close to a parameter but must stay unmapped. A target or
        // desired idle speed is what the computer aims for, not what the engine does, even with
        // RPM in the name and in the unit.
        QTest::newRow("Idle Target RPM(rpm) names nothing") << QStringLiteral("Idle Target RPM(rpm)") << QStringLiteral("");
        QTest::newRow("Desired Idle Speed names nothing") << QStringLiteral("Desired Idle Speed") << QStringLiteral("");
        // Sharing the word speed is not enough: vehicle, transmission and turbo speeds must not
        // become RPM.
        QTest::newRow("Vehicle Speed (SAE) names nothing") << QStringLiteral("Vehicle Speed (SAE)") << QStringLiteral("");
        QTest::newRow("Transmission Input Speed names nothing") << QStringLiteral("Transmission Input Speed") << QStringLiteral("");
        QTest::newRow("Turbo Speed names nothing") << QStringLiteral("Turbo Speed") << QStringLiteral("");
        // These are pressures of something other than the manifold. The fuel rail row even has the
        // word manifold in its brackets, where it must not count towards MAP.
        QTest::newRow("Barometric Pressure (SAE) names nothing") << QStringLiteral("Barometric Pressure (SAE)") << QStringLiteral("");
        QTest::newRow("Fuel Rail Pressure (relative to manifold vacuum)(psi) names nothing") << QStringLiteral("Fuel Rail Pressure (relative to manifold vacuum)(psi)") << QStringLiteral("");
        QTest::newRow("Exhaust Pressure Bank 1(psi) names nothing") << QStringLiteral("Exhaust Pressure Bank 1(psi)") << QStringLiteral("");
        QTest::newRow("Boost Pressure names nothing") << QStringLiteral("Boost Pressure") << QStringLiteral("");
        // A sensor's voltage is its raw signal and not the pressure. The same goes for the knock
        // sensor's voltage below.
        QTest::newRow("MAP Sensor Voltage names nothing") << QStringLiteral("MAP Sensor Voltage") << QStringLiteral("");
        // Intake air, charge air and oil have temperatures too, so the word temperature needs the
        // coolant beside it.
        QTest::newRow("Intake Air Temperature names nothing") << QStringLiteral("Intake Air Temperature") << QStringLiteral("");
        QTest::newRow("Charge air cooler temperature (CACT)(°C) names nothing") << QStringLiteral("Charge air cooler temperature (CACT)(°C)") << QStringLiteral("");
        QTest::newRow("Coolant Level names nothing") << QStringLiteral("Coolant Level") << QStringLiteral("");
        QTest::newRow("Oil Temp names nothing") << QStringLiteral("Oil Temp") << QStringLiteral("");
        // The number belongs to an oxygen sensor and not to a bank, and the name does not say long
        // or short term.
        QTest::newRow("Fuel trim Sensor1(%) names nothing") << QStringLiteral("Fuel trim Sensor1(%)") << QStringLiteral("");
        QTest::newRow("Catalyst Temperature Bank1 Sensor1 names nothing") << QStringLiteral("Catalyst Temperature Bank1 Sensor1") << QStringLiteral("");
        // This column covers both banks at once, so it can stand for neither A nor B.
        QTest::newRow("Left+Right Block Learn Trim names nothing") << QStringLiteral("Left+Right Block Learn Trim") << QStringLiteral("");
        // There are parameters for two banks. A third or fourth bank is left out rather than
        // folded into A or B, where its trims would correct the wrong cylinders.
        QTest::newRow("STFT B3 S1 names nothing") << QStringLiteral("STFT B3 S1") << QStringLiteral("");
        QTest::newRow("LTFT3 names nothing") << QStringLiteral("LTFT3") << QStringLiteral("");
        QTest::newRow("Long Term Fuel Trim Bank 4 names nothing") << QStringLiteral("Long Term Fuel Trim Bank 4") << QStringLiteral("");
        // Without long or short the trim could be BLM or INT, and the next row names both. In
        // either case nothing is chosen.
        QTest::newRow("Fuel Trim Bank 1 names nothing") << QStringLiteral("Fuel Trim Bank 1") << QStringLiteral("");
        QTest::newRow("Long Short Term Fuel Trim names nothing") << QStringLiteral("Long Short Term Fuel Trim") << QStringLiteral("");
        // Relative position, commanded actuator and pedal are near the throttle but read
        // differently from its position, so a filter on TPS% must not get them.
        QTest::newRow("Relative Throttle Position(%) names nothing") << QStringLiteral("Relative Throttle Position(%)") << QStringLiteral("");
        QTest::newRow("Commanded Throttle Actuator (SAE) names nothing") << QStringLiteral("Commanded Throttle Actuator (SAE)") << QStringLiteral("");
        QTest::newRow("Accelerator Pedal Position D names nothing") << QStringLiteral("Accelerator Pedal Position D") << QStringLiteral("");
        QTest::newRow("Knock Sensor Voltage names nothing") << QStringLiteral("Knock Sensor Voltage") << QStringLiteral("");
        // The name alone does not make it a load axis in this small log. In load_axis the same
        // name is taken, beside an RPM column and with readings from 30 to 60.
        QTest::newRow("Engine Load(%) names nothing") << QStringLiteral("Engine Load(%)") << QStringLiteral("");
        QTest::newRow("Timing Advance names nothing") << QStringLiteral("Timing Advance") << QStringLiteral("");
        QTest::newRow("Air Fuel Ratio(Commanded)(:1) names nothing") << QStringLiteral("Air Fuel Ratio(Commanded)(:1)") << QStringLiteral("");
        // A single general word does not say whose speed it is.
        QTest::newRow("Speed names nothing") << QStringLiteral("Speed") << QStringLiteral("");
        // The wideband's mixture and the computer's target; a sensor's voltage, current or heater is neither.
        QTest::newRow("Lambda") << QStringLiteral("Lambda") << QStringLiteral("Measured Mixture");
        QTest::newRow("Wideband O2") << QStringLiteral("Wideband O2") << QStringLiteral("Measured Mixture");
        // AFR and lambda both count as a measured mixture when nothing in the name marks a target.
        QTest::newRow("AFR") << QStringLiteral("AFR") << QStringLiteral("Measured Mixture");
        QTest::newRow("WB EQ Ratio 1 (SAE)") << QStringLiteral("WB EQ Ratio 1 (SAE)") << QStringLiteral("Measured Mixture");
        QTest::newRow("O2 Sensor1 Wide Range Equivalence Ratio(lambda sign)") << QStringLiteral("O2 Sensor1 Wide Range Equivalence Ratio(\u03BB)") << QStringLiteral("Measured Mixture");
        // Target, setpoint, commanded or desired makes it the target mixture, whether the word
        // stands before or after the quantity.
        QTest::newRow("Target Lambda") << QStringLiteral("Target Lambda") << QStringLiteral("Target Mixture");
        QTest::newRow("AFR Target") << QStringLiteral("AFR Target") << QStringLiteral("Target Mixture");
        QTest::newRow("Lambda Setpoint") << QStringLiteral("Lambda Setpoint") << QStringLiteral("Target Mixture");
        QTest::newRow("Commanded Equivalence Ratio(lambda)") << QStringLiteral("Commanded Equivalence Ratio(lambda)") << QStringLiteral("Target Mixture");
        QTest::newRow("FUEL_AIR_COMMANDED_EQUIV_RATIO ()") << QStringLiteral("FUEL_AIR_COMMANDED_EQUIV_RATIO ()") << QStringLiteral("Target Mixture");
        QTest::newRow("Desired AFR") << QStringLiteral("Desired AFR") << QStringLiteral("Target Mixture");
        // The correction has its own parameter and must not be taken for the mixture, though both
        // come from the oxygen sensor.
        QTest::newRow("EGO cor1") << QStringLiteral("EGO cor1") << QStringLiteral("EGO Correction");
        QTest::newRow("Gego") << QStringLiteral("Gego") << QStringLiteral("EGO Correction");
        QTest::newRow("O2 Sensor1 Wide Range Voltage(V)") << QStringLiteral("O2 Sensor1 Wide Range Voltage(V)") << QStringLiteral("");
        QTest::newRow("O2 Sensor1 Wide Range Current(mA)") << QStringLiteral("O2 Sensor1 Wide Range Current(mA)") << QStringLiteral("");
        QTest::newRow("Lambda Heater Duty") << QStringLiteral("Lambda Heater Duty") << QStringLiteral("");
        // The error is the distance between two mixtures, so it is neither the measured one nor
        // the target.
        QTest::newRow("AFR Error") << QStringLiteral("AFR Error") << QStringLiteral("");
    }

    // Each name alone beside columns that name nothing, with readings every parameter accepts.
    void name_variants()
    {
        QFETCH(QString, name);
        QFETCH(QString, parameter);
        // The readings 800, 1500 and 950 change from record to record and fit the plausibility
        // limits. They are not below 50 throughout, which would rule out RPM, nor above 1000
        // throughout, which would rule out MAP in kPa.
        const QString path = dir.write(QStringLiteral("variant.csv"),
                                       (QStringLiteral("Time,Gear,") + name
                                        + QStringLiteral("\nskipped\n0,3,800\n1,3,1500\n2,4,950\n"))
                                           .toUtf8());
        // The bars on both sides make the filter match a complete part of the line, so a longer
        // name that contains this one does not count. The parameter's own name opens the line with
        // no bar before it and cannot match.
        const QStringList mapped = recognise(path).lines.filter(QStringLiteral(" | ") + name + QStringLiteral(" | "));
        // One line and no more: the column must not serve two parameters. An airflow column could
        // also become the load axis, but that takes an RPM column, which this log lacks.
        QCOMPARE(mapped.size(), parameter.isEmpty() ? 0 : 1);
        if (!parameter.isEmpty())
            QVERIFY2(mapped.first().startsWith(parameter + QStringLiteral(" | ")), qPrintable(mapped.first()));
    }

    // Where nothing is taken, the closest column is named with the reason.
    void refused_columns_data()
    {
        // The text is a complete small log. The last column of the table is the name and reason
        // expected from the closest match, empty where none is to be given.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("parameter");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("closest");

        // Neither name is the better one, so RPM stays unmapped rather than being settled by
        // position. The first of the two is reported together with its rival.
        QTest::newRow("two names fit as well")
            << QByteArray("Time,ECU Engine RPM,Eng Spd\nskipped\n0,800,810\n1,900,910\n") << "RPM" << "--NONE--"
            << "ECU Engine RPM: ties with Eng Spd";
        // One word of the name points to the coolant, but flow and valve say it is something else.
        QTest::newRow("a weak match")
            << QByteArray("Time,Coolant Flow Valve,Gear\nskipped\n0,1,2\n1,2,3\n") << "Coolant Temp" << "--NONE--"
            << "Coolant Flow Valve: names Coolant Temp only among other words";
        // Readings of 3 and 4 cannot be a running engine's speed, however well the name fits.
        QTest::newRow("RPM too low")
            << QByteArray("Time,Engine_RPM,Gear\nskipped\n0,3,2\n1,4,3\n") << "RPM" << "--NONE--"
            << "Engine_RPM: reads below 50 throughout, too low for RPM";
        // With no unit the readings are taken as kPa, and 1013 and 1020 are both above 1000.
        QTest::newRow("MAP too high for kPa")
            << QByteArray("Time,Manifold Pressure,Gear\nskipped\n0,1013,2\n1,1020,3\n") << "MAP" << "--NONE--"
            << "Manifold Pressure: reads above 1000 throughout, too high for MAP in kPa";
        // The same readings as in the row before, now with their unit: 1013 mbar is 101.3 kPa, so
        // the limit has to be applied after the conversion.
        QTest::newRow("MAP in mbar is no error")
            << QByteArray("Time,Manifold Pressure (mbar),Gear\nskipped\n0,1013,2\n1,1020,3\n") << "MAP"
            << "Manifold Pressure (mbar)" << "";
        QTest::newRow("no readings")
            << QByteArray("Time,Engine_RPM,Gear\nskipped\n0,-,2\n1,-,3\n") << "RPM" << "--NONE--"
            << "Engine_RPM: holds no readings in this log";
        // Both names fit and the raw column even comes first, so the word Raw must cost it the
        // match.
        QTest::newRow("the scaled reading before the raw count")
            << QByteArray("Time,Engine_RPM Raw,Engine_RPM\nskipped\n0,32,800\n1,36,900\n") << "RPM" << "Engine_RPM"
            << "";
        // Engine_RPM stays at 800 while Eng Spd moves from 810 to 910, so the moving column wins.
        // The next row has no rival, and there the constant column is good enough.
        QTest::newRow("a constant column only where nothing else is left")
            << QByteArray("Time,Engine_RPM,Eng Spd\nskipped\n0,800,810\n1,800,910\n") << "RPM" << "Eng Spd"
            << "";
        QTest::newRow("a constant column alone is taken")
            << QByteArray("Time,Engine_RPM,Gear\nskipped\n0,800,2\n1,800,3\n") << "RPM" << "Engine_RPM" << "";
        // Two columns of one name must not block each other as a tie would. The test compares
        // names, so it does not tell which of the two was taken.
        QTest::newRow("the same name twice is no tie")
            << QByteArray("Time,Engine_RPM,Engine_RPM\nskipped\n0,800,810\n1,900,910\n") << "RPM" << "Engine_RPM"
            << "";
        // The name holds the words of two parameters. No closest column is expected either, so an
        // empty text does not imply that a column was taken.
        QTest::newRow("a knock retard count is neither retard nor counter")
            << QByteArray("Time,Knock Retard Count,Gear\nskipped\n0,1,2\n1,2,3\n") << "Knock Retard"
            << "--NONE--" << "";
    }

    void refused_columns()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, parameter);
        QFETCH(QString, column);
        QFETCH(QString, closest);
        LogFile log(dir.write(QStringLiteral("refused.csv"), text), nullptr);
        QVERIFY(log.is_valid());
        ParameterDictionary dictionary;
        dictionary.set_header(log.header());
        // The recognition is made here and not through recognise, because the closest columns are
        // not among what recognise hands back.
        const ColumnRecognition recognition = ColumnRecognition::of(dictionary, log);
        // Finds the parameter's number by its name. A name that matches none ends as
        // ParameterId::None, so the rows must spell the parameter exactly as parameter_name does.
        const auto id = [&parameter] {
            for (int number = first_detectable_parameter; number <= last_detectable_parameter; ++number) {
                if (ParameterDictionary::parameter_name(static_cast<ParameterId>(number)) == parameter)
                    return static_cast<ParameterId>(number);
            }
            return ParameterId::None;
        }();
        const auto found = recognition.columns.constFind(id);
        // A parameter without a column is written as --NONE--, as in the mapping lines, so one
        // comparison covers both outcomes.
        QCOMPARE(found == recognition.columns.cend() ? QStringLiteral("--NONE--") : log.header().at(found->column),
                 column);
        // Column and reason are joined into one text with a colon, the form the rows use. No entry
        // becomes an empty text.
        const auto near = recognition.closest.constFind(id);
        QCOMPARE(near == recognition.closest.cend()
                     ? QString()
                     : log.header().at(near->column) + QStringLiteral(": ") + near->reason,
                 closest);
    }

    // Without manifold pressure the load axis is the engine load, else the MAF read with RPM; never a column that
    // is no load or air flow.
    void load_axis_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QString>("map_line");

        // The readings shared by most rows, with a line break first to end the header. The third
        // column runs from 30 to 60, the fourth from 5 to 14 and the sixth from 40 to 70. The rows
        // just rename the columns, so a different outcome comes from the names.
        const QByteArray moving = "\n0,800,30,5,2,40\n1,1500,45,9,3,55\n2,2500,60,14,4,70\n";
        // Load and airflow are present and moving too, but a manifold pressure goes before both.
        QTest::newRow("manifold pressure first")
            << QByteArray("Time,Engine RPM,Engine Load(%),MAF (g/s),Gear,MAP (kPa)") + moving
            << "MAP | MAP (kPa) | dictionary | kPa | none";
        // With the last column renamed there is no pressure left, and the load is preferred to the
        // airflow.
        QTest::newRow("the engine load without manifold pressure")
            << QByteArray("Time,Engine RPM,Engine Load(%),MAF (g/s),Gear,Speed") + moving
            << "MAP | Engine Load(%) | engine load | % | none";
        // The absolute load stands further left, so position does not decide between the two
        // loads.
        QTest::newRow("the calculated load before the absolute one")
            << QByteArray("Time,Engine RPM,Absolute Load(%),MAF (g/s),Gear,Calculated Load Value(%)") + moving
            << "MAP | Calculated Load Value(%) | engine load | % | none";
        QTest::newRow("the absolute load where it is the only one")
            << QByteArray("Time,Engine RPM,Absolute Engine Load(%),MAF (g/s),Gear,Speed") + moving
            << "MAP | Absolute Engine Load(%) | engine load | % | none";
        // With neither pressure nor load, the airflow divided by engine speed gives the load. The
        // column shown is the airflow's own.
        QTest::newRow("MAF in g/s without any load")
            << QByteArray("Time,Engine RPM,Gear2,Mass Air Flow (g/s),Gear,Speed") + moving
            << "MAP | Mass Air Flow (g/s) | maf per revolution | g/s | none";
        // A pound per minute is 453.59237 / 60 = 7.559873 g/s.
        QTest::newRow("MAF in lb/min, converted")
            << QByteArray("Time,Engine RPM,Gear2,Mass Airflow (lb/min),Gear,Speed") + moving
            << "MAP | Mass Airflow (lb/min) | maf per revolution | lb/min | x 7.559873";
        // A kilogram per hour is 1000 / 3600 g/s, hence the division by 3.6: a reading of 9
        // becomes 2.5 g/s.
        QTest::newRow("MAF in kg/h, converted")
            << QByteArray("Time,Engine RPM,Gear2,MAF [kg/h],Gear,Speed") + moving
            << "MAP | MAF [kg/h] | maf per revolution | kg/h | / 3.6";
        QTest::newRow("MAF without a unit is read as g/s")
            << QByteArray("Time,Engine RPM,Gear2,MAF,Gear,Speed") + moving
            << "MAP | MAF | maf per revolution |  | none";
        // Cfm is a volume, and its mass depends on the density of the air, so no fixed factor
        // leads to g/s. Such a column can still be the MAF parameter, as in the torque log above,
        // but not the load axis.
        QTest::newRow("a MAF in cfm is no air flow it converts") << QByteArray("Time,Engine RPM,Gear2,Mass Air Flow Rate(cfm),Gear,Speed") + moving
                                                                  << "MAP | --NONE--";
        QTest::newRow("a MAF frequency is the sensor's signal")
            << QByteArray("Time,Engine RPM,Gear2,Maf Frequency,Gear,Speed") + moving << "MAP | --NONE--";
        // This row brings its own readings, since the load has to stay at 50. A table cannot be
        // spread along an axis that does not move.
        QTest::newRow("a constant engine load is no load axis")
            << QByteArray("Time,Engine RPM,Gear2,Engine Load(%),Gear,Speed\n0,800,1,50,2,3\n1,900,1,50,2,3\n")
            << "MAP | --NONE--";
        // Airflow per revolution needs the engine speed. The second column is renamed here, so
        // there is none to divide by.
        QTest::newRow("no MAF without RPM")
            << QByteArray("Time,Gear3,Gear2,MAF (g/s),Gear,Speed") + moving << "MAP | --NONE--";
    }

    void load_axis()
    {
        QFETCH(QByteArray, header);
        QFETCH(QString, map_line);
        const QStringList lines = recognise(dir.write(QStringLiteral("load.csv"), header)).lines;
        // The pattern is tied to the start of the line because MAP also turns up inside column
        // names, and the bar is escaped since it means "or" in a pattern. With no such line
        // value(0) gives an empty text and the comparison fails cleanly.
        QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("^MAP \\|"))).value(0), map_line);
    }

    void close_names_that_must_not_win_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("parameter");
        QTest::addColumn<QString>("column");

        // The start of a header for rows where RPM and MAP do not matter; the row adds the columns
        // in question and the readings.
        const QByteArray rpm_map = "Engine RPM,MAP,";
        // IDLESPD stands first and has RPM as its unit, but a unit does not make a name.
        QTest::newRow("target idle speed is not RPM")
            << QByteArray("IDLESPD(RPM),MAP,LBLM,RPM(RPM)\n1,2,3,800\n5,6,7,900\n") << "RPM" << "RPM(RPM)";
        QTest::newRow("barometer is not MAP")
            << QByteArray("Engine RPM,Barometric Pressure (SAE),Long Term Fuel Trim Bank 1\n1,2,3\n4,5,6\n") << "MAP"
            << "--NONE--";
        QTest::newRow("engine load is not MAP")
            << QByteArray("Engine RPM,Engine Load(%),Long Term Fuel Trim Bank 1\n1,2,3\n4,5,6\n") << "MAP"
            << "--NONE--";
        QTest::newRow("numbered sensor trim is no bank trim")
            << QByteArray(rpm_map + "Fuel trim Sensor1(%)\n1,2,3\n4,5,6\n") << "BLM Bank A" << "--NONE--";
        // The relative throttle comes first in the header and shares two words, yet the plain name
        // must win. In the next row it has no rival and is still refused.
        QTest::newRow("relative throttle loses")
            << QByteArray(rpm_map + "Relative Throttle Position(%),Throttle Position(%)\n1,2,3,4\n5,6,7,8\n")
            << "TPS%" << "Throttle Position(%)";
        QTest::newRow("relative throttle alone is no throttle")
            << QByteArray(rpm_map + "RELATIVE_THROTTLE_POSITION ()\n1,2,3\n4,5,6\n") << "TPS%" << "--NONE--";
        QTest::newRow("knock retard is no counter")
            << QByteArray(rpm_map + "Knock Retard(deg)\n1,2,3\n4,5,6\n") << "Knock Counter" << "--NONE--";
        // The first column fits by name but holds a dash in all three records, so the search moves
        // on. The single dash in the chosen column does no harm.
        QTest::newRow("a column without numbers is passed over")
            << QByteArray("Engine RPM,Intake Manifold Pressure(psi),MAP (kPa)\n1,-,3\n4,-,6\n7,-,-\n") << "MAP"
            << "MAP (kPa)";
        // The number stands in the third record, so a column may be called empty only after the
        // search has gone past its first records.
        QTest::newRow("one number far down is enough")
            << QByteArray("Engine RPM,Intake Manifold Pressure(psi),x\n1,-,3\n4,-,6\n7,12.5,-\n") << "MAP"
            << "Intake Manifold Pressure(psi)";
        // This column holds no number at all, but for a parameter that is a state words such as
        // "CL - Normal" are readings too.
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
        // The parameter is escaped so that its characters are matched as they stand. The start of
        // the line and the bar after the name keep out parameters and columns that merely contain
        // it.
        const QStringList lines = recognised.lines.filter(QRegularExpression(
            QStringLiteral("^") + QRegularExpression::escape(parameter) + QStringLiteral(" \\|")));
        QCOMPARE(lines.size(), 1);
        // Part 1 is the second one, counted from zero. It holds the column, or --NONE-- for a
        // parameter without one.
        QCOMPARE(lines.first().section(QStringLiteral(" | "), 1, 1), column);
    }

    void notes_name_the_empty_column()
    {
        const Recognised recognised = recognise(dir.write(
            QStringLiteral("empty.csv"), "ENGINE_RPM (),Intake Manifold Pressure(psi),Fuel Trim Bank 1 Long Term(%)\n"
                                         "-,-,1\n-,-,2\n"));
        // The notes follow the order of the parameters, RPM before MAP. The trim column has
        // numbers and gets no note, and neither do parameters for which the log has no column at
        // all.
        QCOMPARE(recognised.notes,
                 (QStringList{"RPM: the column ENGINE_RPM () holds no readings in this log.",
                              "MAP: the column Intake Manifold Pressure(psi) holds no readings in this log."}));
    }

    void column_names_data()
    {
        // Words are what names are compared by: lower case, single blanks, brackets gone. The unit
        // keeps the case it was written in, as in kPa.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("unit");
        QTest::newRow("unit group") << "Engine RPM(rpm)" << "engine rpm" << "rpm";
        // SAE names a standard and not a unit, so the unit stays empty.
        QTest::newRow("standard item") << "Engine RPM (SAE)" << "engine rpm" << "";
        QTest::newRow("empty group and underscores") << "LONG_TERM_FUEL_TRIM_BANK_1 ()"
                                                     << "long term fuel trim bank 1" << "";
        QTest::newRow("brackets") << "MAP [kPa]" << "map" << "kPa";
        // The last group is the unit; the qualifier before it is dropped and does not join the
        // words.
        QTest::newRow("qualifier before the unit") << "Throttle Position(Manifold)(%)" << "throttle position" << "%";
        QTest::newRow("unit twice") << "Manifold Absolute Pressure (Bar) (Bar)" << "manifold absolute pressure"
                                    << "Bar";
        QTest::newRow("repeated blanks") << "  Engine   Coolant Temp " << "engine coolant temp" << "";
        // Taking the group off would leave no words, so the name is kept as it stands and yields
        // no unit.
        QTest::newRow("only a group") << "(rpm)" << "(rpm)" << "";
        // A bracket that is not closed opens no group, so the rest stays among the words.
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
