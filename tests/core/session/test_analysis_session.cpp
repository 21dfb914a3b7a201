#include "core/session/AnalysisSession.h"

#include "core/analysis/reading/AnalysisRun.h"
#include "core/analysis/reading/RunControl.h"
#include "core/tuning/SettingsStore.h"
#include "support/Datalogs.h"
#include "support/FixtureFolder.h"
#include "support/SettingsSandbox.h"

#include <QTest>

Q_DECLARE_METATYPE(ReadingPolicy)
Q_DECLARE_METATYPE(TrimFormat)

namespace {

// Runs the session's analysis on one thread and keeps its results; the analysis log goes to `lines`.
RunOutcome run(AnalysisSession &session, QStringList *lines = nullptr)
{
    RunControl control;
    const RunOutcome outcome = run_analysis(session.run_inputs(1), control, [lines](const QString &line) {
        if (lines)
            lines->append(line);
    });
    session.adopt(outcome);
    return outcome;
}

} // namespace

class TestAnalysisSession : public QObject {
    Q_OBJECT

    SettingsSandbox sandbox;
    FixtureFolder folder;

private slots:
    void init() { sandbox.clear(); }

    // MAP logged in psi reaches the trim vectors in kPa, so they fit the table's kPa axes; filters still
    // compare the values as logged. The classic reading converts nothing.
    void map_is_converted_to_kilopascal_unless_classic_data()
    {
        QTest::addColumn<ReadingPolicy>("reading");
        QTest::addColumn<float>("map");
        QTest::newRow("recognising") << ReadingPolicy() << float(10 * 6.894757);
        QTest::newRow("classic") << ReadingPolicy::classic() << 10.0f;
    }

    void map_is_converted_to_kilopascal_unless_classic()
    {
        QFETCH(ReadingPolicy, reading);
        QFETCH(float, map);
        const QString path = folder.write("psi.csv", "RPM,MAP (psi),LBLM,KNOCK\nskipped\n2000,10,140,0\n2000,10,128,2\n");
        auto store = SettingsStore::open();
        AnalysisSession session(*store, reading);
        QVERIFY(!session.add_log(path));
        session.set_column(ParameterId::Map, 1); // the dictionary alone has no such name
        session.set_filters({{1, FilterOperation::LessThan, 11}}); // in psi, as logged
        session.set_steady_state(false);
        QCOMPARE(run(session).end, RunOutcome::End::Done);
        QCOMPARE(session.results().trim_vectors.size(), 2);
        QCOMPARE(session.results().trim_vectors[0].map, map);
        QCOMPARE(session.results().knock_points.value(0).map, map);
    }

    // Each way loading or removing a log fails is told apart by its kind, with the message the user reads.
    void log_failures_say_their_kind()
    {
        const QString log = folder.write("kinds.csv", "RPM,MAP,LBLM\nskipped\n1000,50,128\n");
        const QString other = folder.write("kinds-other.csv", "RPM,MAP,Other\nskipped\n1000,50,128\n");
        const QString missing = folder.filePath("not-there.csv");
        auto store = SettingsStore::open();
        AnalysisSession session(*store);
        QVERIFY(!session.add_log(log));
        const Outcome twice = session.add_log(log);
        QVERIFY(twice);
        QCOMPARE(twice->kind, Failure::Kind::LogAlreadyLoaded);
        QCOMPARE(twice->message, "The log at " + log + " is already loaded.");
        const Outcome unlike = session.add_log(other);
        QVERIFY(unlike);
        QCOMPARE(unlike->kind, Failure::Kind::LogRefused);
        const Outcome absent = session.add_log(missing);
        QVERIFY(absent);
        QCOMPARE(absent->kind, Failure::Kind::LogRefused);
        QVERIFY(absent->message.startsWith("Error loading file: " + missing));
        const Outcome not_loaded = session.remove_log(missing);
        QVERIFY(not_loaded);
        QCOMPARE(not_loaded->kind, Failure::Kind::LogNotLoaded);
        QCOMPARE(not_loaded->message, "The log at " + missing + " is not loaded.");
        QVERIFY(!session.remove_log(log));
    }

    // A column chosen by hand comes back for the next log with the same header, in a new session; going back
    // to the detected column forgets it. Logs of another header and classic sessions know nothing of it.
    void hand_choices_are_remembered_by_header()
    {
        const QString first = folder.write("a.csv", "RPM,MAP,LBLM,Other BLM\nskipped\n1000,50,128,130\n");
        const QString same = folder.write("b.csv", "RPM,MAP,LBLM,Other BLM\nskipped\n1000,50,128,130\n");
        const QString other = folder.write("c.csv", "RPM,MAP,LBLM,Second BLM\nskipped\n1000,50,128,130\n");
        auto store = SettingsStore::open();
        {
            AnalysisSession session(*store);
            session.add_log(first);
            QCOMPARE(session.columns().blm_bank_a, 2);
            session.choose_column(ParameterId::BlmBankA, 3);
            QCOMPARE(session.column_details(ParameterId::BlmBankA).source, ColumnSource::ChosenByHand);
        }
        {
            AnalysisSession session(*store);
            session.add_log(same);
            QCOMPARE(session.columns().blm_bank_a, 3);
            QCOMPARE(session.column_details(ParameterId::BlmBankA).source, ColumnSource::Remembered);
            QVERIFY(session.column_details(ParameterId::BlmBankA).description().startsWith("Remembered"));
        }
        for (const ReadingPolicy reading : {ReadingPolicy::classic(), ReadingPolicy()}) {
            AnalysisSession session(*store, reading);
            session.add_log(reading.remembers_choices() ? other : same);
            QCOMPARE(session.columns().blm_bank_a, 2);
        }
        {
            AnalysisSession session(*store);
            session.add_log(same);
            session.reset_column(ParameterId::BlmBankA);
            QCOMPARE(session.columns().blm_bank_a, 2);
        }
        AnalysisSession session(*store);
        session.add_log(same);
        QCOMPARE(session.columns().blm_bank_a, 2);
    }

    // Unmapping a parameter by hand is a choice like any other: it replaces an earlier hand choice for the
    // header, and the magnifier forgets it.
    void a_hand_choice_of_no_column_is_remembered()
    {
        const QString path = folder.write("none.csv", "RPM,MAP,LBLM,RPM2\nskipped\n1000,50,128,1000\n");
        auto store = SettingsStore::open();
        {
            AnalysisSession session(*store);
            session.add_log(path);
            session.choose_column(ParameterId::Rpm, 3);
            session.choose_column(ParameterId::Rpm, -1);
        }
        {
            AnalysisSession session(*store);
            session.add_log(path);
            QCOMPARE(session.columns().rpm, -1);
            QCOMPARE(session.column_details(ParameterId::Rpm).source, ColumnSource::Remembered);
            session.reset_column(ParameterId::Rpm);
        }
        AnalysisSession session(*store);
        session.add_log(path);
        QCOMPARE(session.columns().rpm, 0);
    }

    // The trims' values tell their format as a log is added. A format chosen against them is kept, and the run
    // says so in its first line and once more from every trim it read; a classic run does neither.
    void trims_that_do_not_fit_the_format_are_reported()
    {
        const QString path = folder.write("signed.csv", "RPM,MAP,LBLM\nskipped\n1000,50,-2.5\n1000,50,3.0\n");
        for (const ReadingPolicy reading : {ReadingPolicy(), ReadingPolicy::classic()}) {
            const bool recognising = reading.reads_trim_format();
            auto store = SettingsStore::open();
            AnalysisSession session(*store, reading);
            session.add_log(path);
            QCOMPARE(session.trim_format(), recognising ? TrimFormat::SignedPercent : TrimFormat::Raw);
            QStringList lines;
            run(session, &lines);
            QVERIFY(lines.filter("does not fit").isEmpty());

            session.set_trim_format(recognising ? TrimFormat::Raw : TrimFormat::SignedPercent);
            lines.clear();
            run(session, &lines);
            QCOMPARE(lines.filter("does not fit").size(), recognising ? 2 : 0);
            if (recognising) {
                QCOMPARE(lines.first(), QStringLiteral("The trim format \"0-255\" does not fit the log's trims, which "
                                                       "sit around 0.3 as \"Percent +/-\" trims do."));
            }
        }
    }

    // The format is told afresh for every log that becomes the reference: removing a signed-percent log and
    // adding a 0-255 one must not leave "Percent +/-" in place.
    void trim_format_is_told_afresh_when_the_logs_change()
    {
        const QString signed_log = folder.write("signed_trims.csv", "RPM,MAP,LBLM\nskipped\n1000,50,-2.5\n1000,50,3.0\n");
        const QString raw_log = folder.write("raw_trims.csv", "RPM,MAP,LBLM\nskipped\n1000,50,131\n1000,50,126\n");
        const QString multiplier_log = folder.write("multiplier_trims.csv",
                                                    "RPM,MAP,LBLM\nskipped\n1000,50,1.04\n1000,50,0.97\n");
        auto store = SettingsStore::open();
        AnalysisSession session(*store);
        session.add_log(signed_log);
        QCOMPARE(session.trim_format(), TrimFormat::SignedPercent);
        QVERIFY(session.trim_format_reason().contains(QStringLiteral("Percent +/-")));
        session.remove_log(signed_log);
        session.add_log(raw_log);
        QCOMPARE(session.trim_format(), TrimFormat::Raw);
        QVERIFY(session.trim_format_reason().isEmpty());
        session.remove_log(raw_log);
        session.add_log(multiplier_log);
        QCOMPARE(session.trim_format(), TrimFormat::Multiplier);
        QStringList lines;
        run(session, &lines);
        QVERIFY(!session.results().trim_vectors.isEmpty());
        for (const TrimVector &vector : session.results().trim_vectors)
            QVERIFY2(qAbs(vector.trim - 104) < 1e-3f || qAbs(vector.trim - 97) < 1e-3f, qPrintable(QString::number(vector.trim)));
    }

    // A MAP column that holds no number is not taken; the run says why before its error lines.
    void an_empty_map_column_is_named_before_the_error()
    {
        const QString path = folder.write(
            "dashes.csv", "Engine RPM(rpm),Intake Manifold Pressure(psi),Fuel Trim Bank 1 Long Term(%)\n"
                          "1000,-,2.0\n1100,-,2.5\n1200,-,1.0\n");
        auto store = SettingsStore::open();
        AnalysisSession session(*store);
        session.add_log(path);
        QCOMPARE(session.columns().map, -1);
        QStringList lines;
        QCOMPARE(run(session, &lines).end, RunOutcome::End::CouldNotRun);
        QCOMPARE(lines.value(0),
                 QStringLiteral("MAP: the column Intake Manifold Pressure(psi) holds no readings in this log."));
        QCOMPARE(lines.value(1),
                 QStringLiteral("ERROR: The analyzer requires RPM and MAP to be defined to work properly."));
    }

    // A log written with decimal commas loses the records around a throttle transient just as the same log
    // written with decimal points does.
    void steady_state_reads_decimal_commas()
    {
        QString points = QStringLiteral("Timestamp,RPM,MAP,TPS,LBLM\n");
        for (int i = 0; i < 40; ++i)
            points += QStringLiteral("%1.%2,2000,50.5,%3.5,128\n").arg(i / 10).arg(i % 10).arg(i < 20 ? 10 : 40);
        QString commas = points;
        commas.replace(QLatin1Char(','), QLatin1Char(';')).replace(QLatin1Char('.'), QLatin1Char(','));
        QVector<quint64> unsteady;
        for (const QString &text : {points, commas}) {
            const QString path = folder.write(unsteady.isEmpty() ? "points.csv" : "commas.csv", text.toUtf8());
            auto store = SettingsStore::open();
            AnalysisSession session(*store);
            QVERIFY(!session.add_log(path));
            session.set_filters({});
            QVERIFY(session.steady_state());
            QCOMPARE(run(session).end, RunOutcome::End::Done);
            unsteady.append(session.results().records_unsteady);
        }
        QVERIFY(unsteady[0] > 0);
        QCOMPARE(unsteady[1], unsteady[0]);
    }

    // Inputs are copied when a run starts: what changes afterwards does not reach the run.
    void run_inputs_are_a_copy()
    {
        const QString path = folder.write("copy.csv", "RPM,MAP,LBLM\nskipped\n1000,50,140\n");
        auto store = SettingsStore::open();
        AnalysisSession session(*store);
        session.add_log(path);
        const RunInputs inputs = session.run_inputs(2);
        session.remove_log(path);
        session.set_column(ParameterId::Map, -1);
        session.set_filters({{2, FilterOperation::LessThan, 0}});
        RunControl control;
        const RunOutcome outcome = run_analysis(inputs, control, [](const QString &) {});
        QCOMPARE(outcome.end, RunOutcome::End::Done);
        QCOMPARE(outcome.results.trim_vectors.size(), 1);
    }

    // A run whose knock points nobody will see reads the same trims and makes no knock points.
    void run_without_knock_points_keeps_the_trims()
    {
        const QString path = folder.write("knock.csv", "RPM,MAP,LBLM,KNOCK\nskipped\n1000,50,140,0\n"
                                                       "2000,60,120,3\n3000,70,128,5\n");
        auto store = SettingsStore::open();
        AnalysisSession session(*store);
        session.add_log(path);
        session.set_filters({});
        RunInputs inputs = session.run_inputs(1);
        RunControl control;
        const RunOutcome with_knock = run_analysis(inputs, control, [](const QString &) {});
        inputs.knock_points_wanted = false;
        const RunOutcome without_knock = run_analysis(inputs, control, [](const QString &) {});
        QCOMPARE(with_knock.end, RunOutcome::End::Done);
        QCOMPARE(without_knock.end, RunOutcome::End::Done);
        QCOMPARE(with_knock.results.knock_points.size(), 2);
        QVERIFY(without_knock.results.knock_points.isEmpty());
        const QVector<TrimVector> &kept = without_knock.results.trim_vectors;
        QCOMPARE(kept.size(), with_knock.results.trim_vectors.size());
        for (int i = 0; i < kept.size(); ++i) {
            const TrimVector &v = with_knock.results.trim_vectors[i];
            QCOMPARE(kept[i].rpm, v.rpm);
            QCOMPARE(kept[i].map, v.map);
            QCOMPARE(kept[i].trim, v.trim);
        }
        QCOMPARE(without_knock.results.records_accepted, with_knock.results.records_accepted);
    }

    // Any column is averaged on the trim table's grid, over the records the trims rest on, read in the same run:
    // a record the filters reject or whose cell holds no number adds nothing. A run asked for no average keeps
    // no readings.
    void a_column_is_averaged_on_the_trim_grid()
    {
        const QString path = folder.write("iat.csv", "RPM,MAP,LBLM,IAT\nskipped\n900,30,128,20\n900,30,128,30\n"
                                                     "900,30,128,\n900,30,128,90\n1900,70,128,40\n");
        auto store = SettingsStore::open();
        AnalysisSession session(*store);
        session.add_log(path);
        session.set_filters({{3, FilterOperation::LessThan, 80}}); // drops the 90
        session.set_steady_state(false);
        session.override_tune_value(QStringLiteral("TUNE_MINIMUM_RECORDS"), 1);
        QCOMPARE(run(session).end, RunOutcome::End::Done);
        QVERIFY(session.results().averaged_readings.isEmpty());
        QVERIFY(!session.average_table(TableLayout{}, TrimMethod::StrictCell));

        session.set_averaged_column(3);
        QCOMPARE(run(session).end, RunOutcome::End::Done);
        QCOMPARE(session.results().averaged_readings.size(), session.results().trim_vectors.size());
        TableLayout layout;
        layout.rpm_axis = {1000, 2000};
        layout.map_axis = {50, 100};
        const std::optional<TrimTableResult> average = session.average_table(layout, TrimMethod::StrictCell);
        QVERIFY(average);
        QCOMPARE(table_text(average->view, TableView::Trim, QLatin1Char(',')),
                 QStringLiteral(",50,100\n1000,25.00,---\n2000,---,40.00\n"));
        QVERIFY(!average->view.at(0, 0).colour);
    }

    // The real logs from the loggers the dictionary does not know analyse as they come.
    void real_logs_analyse_without_hand_work_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<TrimFormat>("format");
        QTest::newRow("aldl-io") << "aldl-io_lt1_two-bank_blm-int_knock.csv" << TrimFormat::Raw;
        QTest::newRow("hp tuners") << "hptuners_gm_two-bank_ltft-stft-percent_title-block.csv"
                                   << TrimFormat::SignedPercent;
        QTest::newRow("carobd") << "carobd_toyota-etios_obd2_ltft-stft-percent_drive2.csv"
                                << TrimFormat::SignedPercent;
    }

    void real_logs_analyse_without_hand_work()
    {
        QFETCH(QString, file);
        QFETCH(TrimFormat, format);
        const QString path = Datalogs::path(file.toUtf8().constData());
        if (path.isEmpty())
            QSKIP("shared datalogs not present");
        auto store = SettingsStore::open();
        AnalysisSession session(*store);
        QVERIFY(!session.add_log(path));
        QCOMPARE(session.trim_format(), format);
        QStringList lines;
        QCOMPARE(run(session, &lines).end, RunOutcome::End::Done);
        QVERIFY(!session.results().trim_vectors.isEmpty());
        QVERIFY(lines.filter("does not fit").isEmpty());
        for (const TrimVector &vector : session.results().trim_vectors) {
            QVERIFY(vector.map > 5 && vector.map < 120); // kPa
            QVERIFY(vector.trim > 50 && vector.trim < 175); // long-term and short-term trims together
        }
    }
};

QTEST_GUILESS_MAIN(TestAnalysisSession)
#include "test_analysis_session.moc"
