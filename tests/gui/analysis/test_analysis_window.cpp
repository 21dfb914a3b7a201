/*
 * Drives a whole AnalysisWindow through AnalysisWindowRig and checks its log text, its results and
 * the state of its widgets. A typical test writes a small CSV into the fixture folder, adds it and
 * perhaps some filters, calls run and compares the outcome. Tests about a run in progress hook
 * busy_changed, which lets them act between its start and its end. Default tune settings are
 * stored before each test row, and each test sets up a WarningCollector before the rig, so a
 * warning given while the window is built or used fails the test as well.
 */
#include "gui/analysis/AnalysisWindow.h"

#include "core/analysis/reading/AnalysisLogText.h"
#include "core/filtering/AutomaticFilters.h"
#include "gui/filtering/FilterRow.h"
#include "core/mapping/LogFile.h"
#include "core/mapping/ParameterDictionary.h"
#include "gui/mapping/MappingRow.h"
#include "support/AnalysisWindowRig.h"
#include "support/Datalogs.h"
#include "support/FixtureFolder.h"
#include "support/SettingsSandbox.h"
#include "support/WarningCollector.h"
#include "support/StoreDefaultTuneSettings.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGraphicsView>
#include "core/analysis/reading/RunControl.h"

#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// The analysis log with every millisecond figure replaced, so two runs can be compared.
QString without_milliseconds(QString text)
{
    // QString::replace edits in place, so the text is taken by value and the caller keeps its own
    // unchanged.
    return text.replace(QRegularExpression("in \\d+ msec\\."), "in N msec.");
}

// The options report of a successful run.
QStringList option_lines(bool blm, bool integrator, bool dual_bank, bool knock)
{
    return {analysis_log::separator_line(),
            analysis_log::option_line("BLM Analysis", blm),
            analysis_log::option_line("INT Analysis", integrator),
            analysis_log::option_line("Dual Bank Mode", dual_bank),
            analysis_log::option_line("Knock Analysis", knock),
            analysis_log::option_line("MAF Mode", false)};
}

} // namespace

class TestAnalysisWindow : public QObject {
    Q_OBJECT

    SettingsSandbox sandbox;
    FixtureFolder dir;

    // A header line, a line that is never a record, then the records.
    QString write_log(const QString &name, const QString &header, const QStringList &records)
    {
        // With no records the file ends in an empty line after the skipped one. That is enough for
        // run_stops_on_missing_mapping, where only the header matters.
        return dir.write(name, (header + "\nskipped\n" + records.join('\n') + "\n").toUtf8());
    }

private slots:
    void init()
    {
        // The expected figures of the runs rest on these settings, so they are stored again before
        // each test row.
        store_default_tune_settings();
    }

    void form_has_every_widget()
    {
        WarningCollector warnings;
        AnalysisWindowRig rig;
        AnalysisWindow &window = rig.window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Analysis"));
        QVERIFY(!window.isModal());

        // Other tests use bare page numbers, 0 for the log, 1 for the table and 2 for the knock
        // view, so moving a tab breaks them along with this one.
        auto *tabs = rig.find<QTabWidget>("page_tabs");
        QCOMPARE(tabs->count(), 3);
        QCOMPARE(tabs->widget(0), rig.find<QWidget>("log_page"));
        QCOMPARE(tabs->widget(1), rig.find<QWidget>("table_page"));
        QCOMPARE(tabs->widget(2), rig.find<QWidget>("knock_page"));
        QCOMPARE(tabs->tabText(0), QStringLiteral("Analysis Log"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("Table Analysis"));
        QCOMPARE(tabs->tabText(2), QStringLiteral("Visual Analysis"));
        QCOMPARE(tabs->currentIndex(), 0);

        auto *log = rig.find<QPlainTextEdit>("analysis_log");
        QVERIFY(log->isReadOnly());
        QCOMPARE(log->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(log->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);

        auto *table = rig.find<QTableWidget>("trim_table");
        QVERIFY(!table->horizontalHeader()->stretchLastSection());
        QVERIFY(!table->verticalHeader()->stretchLastSection());
        QVERIFY(!table->wordWrap());
        QCOMPARE(table->selectionMode(), QAbstractItemView::NoSelection);

        // The page order goes with analysis_type(): VE is 0 and comes first, MAF is 1 and comes
        // second.
        auto *stacker = rig.find<QStackedWidget>("table_options_stack");
        QCOMPARE(stacker->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(stacker->sizePolicy().verticalPolicy(), QSizePolicy::Maximum);
        QCOMPARE(stacker->count(), 2);
        QCOMPARE(stacker->currentWidget(), rig.find<QWidget>("ve_options_page"));
        QCOMPARE(stacker->widget(1), rig.find<QWidget>("maf_options_page"));

        const auto label = [&](const char *name) { return rig.find<QLabel>(name); };
        QCOMPARE(label("table_layout_label")->text(), QStringLiteral("Table Layout"));
        // Masking with the two wanted flags keeps any other alignment bit from failing the
        // comparison.
        QCOMPARE(label("table_layout_label")->alignment() & (Qt::AlignRight | Qt::AlignVCenter),
                 Qt::AlignRight | Qt::AlignVCenter);
        QCOMPARE(label("method_label")->text(), QStringLiteral("Analysis Method"));
        QCOMPARE(label("method_label")->alignment() & (Qt::AlignRight | Qt::AlignVCenter),
                 Qt::AlignRight | Qt::AlignVCenter);
        QCOMPARE(label("analysis_type_label")->text(), QStringLiteral("Analysis Type:"));
        rig.find<QComboBox>("table_layout_box");
        rig.find<QComboBox>("method_box");

        const auto button = [&](const char *name) { return rig.find<QPushButton>(name); };
        QCOMPARE(button("edit_layout_button")->text(), QStringLiteral("Edit..."));
        QCOMPARE(button("delete_layout_button")->text(), QStringLiteral("Delete"));
        QCOMPARE(button("new_layout_button")->text(), QStringLiteral("New..."));
        QCOMPARE(button("modify_clipboard_button")->text(), QStringLiteral("Modify Clipboard Data"));
        QCOMPARE(button("modify_clipboard_button")->toolTip(),
                 QStringLiteral("<html><head/><body><p>When tabular data (from a table in Excel or TunerPRO, for "
                                "example) is copied to the clipboard, this function applies the changes to it.</p>"
                                "<p><br/>The layout of the data must exactly match the sizes of the chart "
                                "configure, or the clipboard data will be untouched and an error will occur.</p>"
                                "</body></html>"));
        QCOMPARE(button("knock_map_button")->text(), QStringLiteral("Knock Count Map"));
        QCOMPARE(button("knock_map_button")->toolTip(),
                 QStringLiteral("<html><head/><body><p>This maps all of the knock points in an explody map.</p>"
                                "</body></html>"));

        auto *ve = rig.find<QRadioButton>("ve_analysis_radio");
        auto *maf = rig.find<QRadioButton>("maf_analysis_radio");
        QCOMPARE(ve->text(), QStringLiteral("VE"));
        QCOMPARE(maf->text(), QStringLiteral("MAF"));
        QVERIFY(ve->isChecked());
        // The MAF choice cannot be clicked, but code can still select it, as
        // analysis_type_switches_the_configuration_page does.
        QVERIFY(!maf->isEnabled());
        auto *group = rig.find<QButtonGroup>("analysis_types");
        QCOMPARE(group->buttons(), (QList<QAbstractButton *>{ve, maf}));
        QCOMPARE(window.analysis_type(), 0);

        auto *scope = rig.find<QGraphicsView>("knock_view");
        QCOMPARE(scope->frameShape(), QFrame::Box);
        QCOMPARE(scope->frameShadow(), QFrame::Plain);
        QCOMPARE(scope->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(scope->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(scope->renderHints(), QPainter::RenderHints(QPainter::TextAntialiasing));
        QCOMPARE(scope->backgroundBrush().style(), Qt::NoBrush);

        QCOMPARE(warnings.messages(), QStringList());
    }

    void analysis_type_switches_the_configuration_page()
    {
        WarningCollector warnings;
        AnalysisWindowRig rig;
        auto *stacker = rig.find<QStackedWidget>("table_options_stack");
        // setChecked works on a disabled button too, so the test reaches the MAF page although a
        // user cannot click this radio.
        rig.find<QRadioButton>("maf_analysis_radio")->setChecked(true);
        QCOMPARE(stacker->currentWidget(), rig.find<QWidget>("maf_options_page"));
        QCOMPARE(rig.window.analysis_type(), 1);
        rig.find<QRadioButton>("ve_analysis_radio")->setChecked(true);
        QCOMPARE(stacker->currentWidget(), rig.find<QWidget>("ve_options_page"));
        QCOMPARE(warnings.messages(), QStringList());
    }

    void run_reports_options_and_totals_data()
    {
        QTest::addColumn<QString>("header");
        QTest::addColumn<QStringList>("records");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("table_page_enabled");
        QTest::addColumn<int>("trim_vectors");
        QTest::addColumn<int>("knock_points");
        // The counter goes from 0 to 4 between the two records, which makes one knock point and
        // not four. Without a BLM column there are no trim vectors, and the table page stays
        // disabled.
        QTest::newRow("knock only") << "RPM,MAP,KNOCK,Coolant Temp" << QStringList{"1000,50,0,90", "1000,50,4,90"}
                                    << option_lines(false, false, false, true) << false << 0 << 1;
        // Two BLM columns switch on dual bank mode, and the integrator analysis then needs both
        // sides: LINT without RINT leaves it off. In the next row, with a single bank, LINT alone
        // is enough.
        QTest::newRow("two banks, one integrator") << "RPM,MAP,LBLM,RBLM,LINT" << QStringList{"1000,50,128,128,128"}
                                                   << option_lines(true, false, true, false) << true << 1 << 0;
        QTest::newRow("one bank with integrator") << "RPM,MAP,LBLM,LINT" << QStringList{"1000,50,128,128"}
                                                  << option_lines(true, true, false, false) << true << 1 << 0;
    }

    void run_reports_options_and_totals()
    {
        QFETCH(QString, header);
        QFETCH(QStringList, records);
        QFETCH(QStringList, options);
        QFETCH(bool, table_page_enabled);
        QFETCH(int, trim_vectors);
        QFETCH(int, knock_points);
        WarningCollector warnings;
        AnalysisWindowRig rig;
        const QString path = write_log("options.csv", header, records);
        rig.add_log(path);
        rig.run();

        const QStringList expected = options
            + QStringList{analysis_log::separator_line(), "Parsing file " + path + "...",
                          "Completed processing log in N msec.", analysis_log::separator_line(),
                          "Rejected 0 records due to filtering.",
                          "Created " + QString::number(trim_vectors) + " trim vectors.",
                          "Created " + QString::number(knock_points) + " knock points.",
                          analysis_log::separator_line(), "Data is ready for processing."};
        // The whole log is compared, so an added, missing or moved line fails. The time taken
        // differs from run to run and has to be masked first.
        QCOMPARE(without_milliseconds(rig.log_text()).split('\n'), expected);
        QVERIFY(rig.find<QTabWidget>("page_tabs")->isEnabled());
        QCOMPARE(rig.find<QWidget>("table_page")->isEnabled(), table_page_enabled);
        QCOMPARE(rig.results().trim_vectors.size(), trim_vectors);
        QCOMPARE(rig.results().knock_points.size(), knock_points);
        // No filter is set and every record is well formed, so all of them must be accepted.
        QCOMPARE(rig.results().records_accepted, quint64(records.size()));
        QCOMPARE(warnings.messages(), QStringList());
    }

    void run_stops_on_missing_mapping_data()
    {
        QTest::addColumn<QString>("header");
        QTest::addColumn<QStringList>("lines");
        const QString rpm_map = "ERROR: The analyzer requires RPM and MAP to be defined to work properly.";
        const QString none = "ERROR: No analyzers could be enabled.";
        const QString failure = "ERROR: Major parameter mapping is missing, cannot analyze!";
        const QString separator = analysis_log::separator_line();
        // The two checks are independent, and each adds its own line. With no log both fail. With
        // only MAP missing, LBLM still enables an analyzer, so the second line stays away. With
        // RPM and MAP present, LINT alone enables nothing, so only the second line comes.
        QTest::newRow("no log loaded") << QString() << QStringList{rpm_map, none, separator, failure};
        QTest::newRow("MAP missing") << "RPM,LBLM,X" << QStringList{rpm_map, separator, failure};
        QTest::newRow("neither BLM nor knock") << "RPM,MAP,LINT" << QStringList{none, separator, failure};
    }

    void run_stops_on_missing_mapping()
    {
        QFETCH(QString, header);
        QFETCH(QStringList, lines);
        WarningCollector warnings;
        AnalysisWindowRig rig;
        if (!header.isEmpty())
            rig.add_log(write_log("unmapped.csv", header, {}));
        rig.run();
        // Comparing the full text also shows that a stopped run writes neither the options report
        // nor a "Parsing file" line.
        QCOMPARE(rig.log_text().split('\n'), lines);
        QVERIFY(!rig.find<QTabWidget>("page_tabs")->isEnabled());
        QCOMPARE(warnings.messages(), QStringList());
    }

    // Three runs on one window: a good one, one with RPM unmapped, and one with the mapping
    // restored. The middle one must change the page and the log but none of the results.
    void failed_run_keeps_previous_results_and_a_later_run_recovers()
    {
        WarningCollector warnings;
        AnalysisWindowRig rig;
        rig.add_log(write_log("keep.csv", "RPM,MAP,LBLM,KNOCK", {"1000,50,140,0", "1200,60,128,3"}));
        rig.run();
        QCOMPARE(rig.results().trim_vectors.size(), 2);
        QCOMPARE(rig.results().knock_points.size(), 1);
        auto *tabs = rig.find<QTabWidget>("page_tabs");
        // Leaving the log page first is what makes the failed run's return to page 0 visible.
        tabs->setCurrentIndex(2);

        // A column of -1 set by hand leaves RPM unmapped although the header names it;
        // reset_column below drops that choice, and the header's column counts again.
        rig.session.set_column(ParameterId::Rpm, -1);
        rig.run();
        QVERIFY(rig.log_text().endsWith("ERROR: Major parameter mapping is missing, cannot analyze!"));
        QCOMPARE(tabs->currentIndex(), 0);
        QVERIFY(!tabs->isEnabled());
        QCOMPARE(rig.results().trim_vectors.size(), 2);
        // The first record's LBLM of 140 is taken relative to 128: 140 / 128 * 100 = 109.375.
        // Finding it here shows that the vectors are still those of the first run.
        QCOMPARE(rig.results().trim_vectors[0].trim, 109.375f);
        QCOMPARE(rig.results().knock_points.size(), 1);
        QCOMPARE(rig.results().records_accepted, quint64(2));

        rig.session.reset_column(ParameterId::Rpm);
        rig.run();
        QVERIFY(tabs->isEnabled());
        // A run that succeeds brings the table page to the front.
        QCOMPARE(tabs->currentIndex(), 1);
        QCOMPARE(rig.results().records_accepted, quint64(2));
        QCOMPARE(warnings.messages(), QStringList());
    }

    // Runs twice on the same rig, so anything the first run left behind in the session or the
    // window, such as a counter not set back to zero, would change the second log.
    void two_runs_give_the_same_log()
    {
        WarningCollector warnings;
        const QString header = "RPM,MAP,LBLM,RBLM,LINT,RINT,KNOCK,Coolant Temp";
        AnalysisWindowRig rig;
        // The record at 40 degrees fails the filter below, and the last line has nine fields for
        // eight columns, so it counts as malformed and not as filtered. The two records at 90 and
        // the one in second.csv remain, which makes three trim vectors.
        rig.add_log(write_log("first.csv", header, {"800,30,130,126,128,128,0,40", "2000,60,140,120,130,126,2,90",
                                                    "2100,62,135,125,131,127,5,90", "1,2,3,4,5,6,7,8,9"}));
        rig.add_log(write_log("second.csv", header, {"3000,80,128,128,100,160,0,95"}));
        // Columns count from 0, so 7 is Coolant Temp. A filter states what to keep: here, records
        // of 60 and above.
        rig.add_filter(7, FilterOperation::GreaterOrEqual, 60);
        rig.run();
        const QString first = rig.log_text();
        rig.run();
        QCOMPARE(without_milliseconds(rig.log_text()), without_milliseconds(first));
        QVERIFY(first.contains("Rejected 1 malformed lines."));
        QVERIFY(first.contains("Rejected 1 records due to filtering."));
        QCOMPARE(rig.results().trim_vectors.size(), 3);
        QCOMPARE(warnings.messages(), QStringList());
    }

    // Each filter that rejected records, in evaluation order, with the records it was the first to reject.
    void log_lists_what_each_filter_rejected()
    {
        WarningCollector warnings;
        AnalysisWindowRig rig;
        // Traced through the filters below: the fourth record falls to RPM, the second and third
        // to Coolant Temp, the fifth to CL. The third would fail CL as well but is counted once,
        // under the earlier filter. The first and last are kept, so 1 + 2 + 1 gives the total of
        // 4.
        rig.add_log(write_log("filters.csv", "RPM,MAP,LBLM,Coolant Temp,CL",
                              {"1000,50,128,90,1", "1000,50,128,20,1", "1000,50,128,20,0", "9000,50,128,90,0",
                               "1000,50,128,90,0", "1000,50,128,90,1"}));
        rig.add_filter(0, FilterOperation::LessThan, 6500);
        rig.add_filter(1, FilterOperation::LessThan, 90); // rejects nothing: no line
        rig.add_filter(3, FilterOperation::GreaterOrEqual, 60);
        rig.add_filter(4, FilterOperation::IsTrue, 0);
        rig.run();
        const QStringList lines = rig.log_text().split('\n');
        const int total = lines.indexOf("Rejected 4 records due to filtering.");
        // indexOf returns -1 for a missing line, which would make the lines taken below start at
        // the top of the log.
        QVERIFY(total > 0);
        // Ending the comparison with the "Created" line proves that nothing else stands between,
        // so the MAP filter really has no line of its own.
        QCOMPARE(lines.mid(total + 1, 4),
                 (QStringList { "  RPM < 6500.00: 1 rejected", "  Coolant Temp >= 60.00: 2 rejected",
                                "  CL TRUE: 1 rejected", "Created 2 trim vectors." }));
        QCOMPARE(warnings.messages(), QStringList());

        // The classic log, as korvane-cli --classic prints it, has the total alone.
        RunInputs inputs = rig.session.run_inputs(1);
        inputs.reading = ReadingPolicy::classic();
        RunControl control;
        QStringList classic;
        // Calls the analysis directly, without the window, and collects its lines through the
        // callback. The inputs come from the same session, so the same four records are rejected
        // and only the reading policy differs.
        run_analysis(inputs, control, [&classic](const QString &line) { classic.append(line); });
        const int classic_total = classic.indexOf("Rejected 4 records due to filtering.");
        QVERIFY(classic_total > 0);
        QCOMPARE(classic.at(classic_total + 1), QStringLiteral("Created 2 trim vectors."));
    }

    void run_reads_trim_format_filters_and_hand_mapping()
    {
        WarningCollector warnings;
        const QString header = "RPM,MAP,LBLM,Coolant Temp";
        AnalysisWindowRig rig;
        rig.add_log(write_log("format.csv", header, {"1000,50,95,90", "1000,50,105,20"}));
        rig.add_filter(3, FilterOperation::GreaterOrEqual, 60);
        // With this format the LBLM figure already is the percentage: 95 stays 95, where the
        // reading relative to 128 would give about 74.2. The second record, at 20 degrees, falls
        // to the filter.
        rig.session.set_trim_format(TrimFormat::FullPercent);
        rig.run();
        QCOMPARE(rig.results().trim_vectors.size(), 1);
        QCOMPARE(rig.results().trim_vectors[0].trim, 95.0f);
        QCOMPARE(rig.results().records_rejected, quint64(1));
        QCOMPARE(warnings.messages(), QStringList());
    }

    // While a run reads the logs, what starts other work is off, the progress and Cancel show, and a second run
    // is not started; afterwards every control is as it was.
    void a_run_in_progress_holds_off_other_work()
    {
        WarningCollector warnings;
        AnalysisWindowRig rig;
        rig.add_log(write_log("busy.csv", "RPM,MAP,LBLM", {"1000,50,140"}));
        // One control is off beforehand, so a window that simply enabled everything after the run
        // would be caught.
        rig.find<QPushButton>("delete_layout_button")->setEnabled(false); // as for a built-in layout
        const QList<QWidget *> starters{rig.find<QComboBox>("table_layout_box"), rig.find<QComboBox>("method_box"),
                                        rig.find<QPushButton>("edit_layout_button"),
                                        rig.find<QPushButton>("delete_layout_button"),
                                        rig.find<QPushButton>("new_layout_button"),
                                        rig.find<QPushButton>("modify_clipboard_button"),
                                        rig.find<QPushButton>("knock_map_button")};
        // The states are noted before the run, because each control must come back to its own
        // state and not to a common one.
        QList<bool> enabled_before;
        for (QWidget *starter : starters)
            enabled_before.append(starter->isEnabled());
        // isVisibleTo tells whether the row would show if the window did, so the test need not put
        // the window on screen.
        QVERIFY(!rig.find<QWidget>("run_progress_row")->isVisibleTo(&rig.window));

        QSignalSpy busy(&rig.window, &AnalysisWindow::busy_changed);
        // Set inside the handler and checked after the run; without it the test could pass
        // although none of the checks in the handler had been reached.
        bool checked = false;
        // The start signal arrives while rig.run() below has not yet returned, so this is where
        // the window can be looked at in the middle of a run. The signal for the end is passed
        // over.
        connect(&rig.window, &AnalysisWindow::busy_changed, this, [&](bool running) {
            if (!running)
                return;
            checked = true;
            QVERIFY(rig.window.is_running());
            for (QWidget *starter : starters)
                QVERIFY2(!starter->isEnabled(), qPrintable(starter->objectName()));
            QVERIFY(rig.find<QWidget>("run_progress_row")->isVisibleTo(&rig.window));
            QCOMPARE(rig.find<QPushButton>("cancel_run_button")->text(), QStringLiteral("Cancel"));
            // Had this call started a second run, the log would hold a second "Parsing file" line
            // or the spy more than two signals; both are counted below.
            rig.window.run(); // ignored while one goes
        });
        rig.run();

        QVERIFY(checked);
        QVERIFY(!rig.window.is_running());
        for (int i = 0; i < starters.size(); ++i)
            QCOMPARE(starters[i]->isEnabled(), enabled_before[i]);
        QVERIFY(!rig.find<QWidget>("run_progress_row")->isVisibleTo(&rig.window));
        // Exactly one start and one end, in that order.
        QCOMPARE(busy.size(), 2);
        QCOMPARE(busy[0].at(0).toBool(), true);
        QCOMPARE(busy[1].at(0).toBool(), false);
        QCOMPARE(rig.log_text().count("Parsing file"), 1);
        QCOMPARE(warnings.messages(), QStringList());
    }

    // A run reads a copy of its inputs: logs removed, filters added and columns changed once it started do not
    // reach it.
    void input_during_a_run_cannot_reach_it()
    {
        WarningCollector warnings;
        const QString header = "RPM,MAP,LBLM,KNOCK";
        AnalysisWindowRig rig;
        const QString a = write_log("a.csv", header, {"1000,50,140,0"});
        // Together with the single record of a.csv this makes three trim vectors, and the counter
        // going from 0 to 9 makes the one knock point expected below.
        const QString b = write_log("b.csv", header, {"1000,50,96,0", "1000,50,96,9"});
        rig.add_log(a);
        rig.add_log(b);
        // Each change made here would spoil the run if it got through: without a.csv only two
        // vectors could come, a filter keeping LBLM below 0 would reject every record, and without
        // MAP the run could not start.
        connect(&rig.window, &AnalysisWindow::busy_changed, this, [&](bool running) {
            if (!running)
                return;
            rig.remove_log(a);
            rig.add_filter(2, FilterOperation::LessThan, 0);
            rig.session.set_column(ParameterId::Map, -1);
        });
        rig.run();

        const QStringList lines = rig.log_text().split('\n');
        QVERIFY(lines.contains(analysis_log::parsing_line(a)));
        QVERIFY(lines.contains(analysis_log::parsing_line(b)));
        QCOMPARE(rig.results().trim_vectors.size(), 3);
        QCOMPARE(rig.results().trim_vectors[0].map, 50.0f);
        QCOMPARE(rig.results().knock_points.size(), 1);
        QCOMPARE(lines.last(), QStringLiteral("Data is ready for processing."));
        QCOMPARE(warnings.messages(), QStringList());
    }

    // Cancel stops the run with "Run cancelled.": the results, the table and the page of the run before stay.
    void a_cancelled_run_leaves_the_last_results()
    {
        WarningCollector warnings;
        const QString header = "RPM,MAP,LBLM,KNOCK";
        AnalysisWindowRig rig;
        rig.add_log(write_log("first.csv", header, {"1000,50,140,0", "1200,60,128,3"}));
        rig.run();
        // The text of one table cell stands for the table, which must not be filled again by the
        // cancelled run.
        const QString cell_before = rig.find<QTableWidget>("trim_table")->item(0, 0)->text();
        QCOMPARE(rig.results().trim_vectors.size(), 2);

        // The long log gives the run plenty left to read when Cancel is clicked. Its knock counter
        // rises with every record, so results that included it could not be mistaken for the 2
        // vectors and 1 knock point of the first run.
        QStringList big;
        for (int i = 0; i < 20000; ++i)
            big.append("1500,70,120," + QString::number(i));
        rig.add_log(write_log("second.csv", header, big));
        // Connected only after the first run, which has to finish to leave results worth keeping.
        connect(&rig.window, &AnalysisWindow::busy_changed, this, [&](bool running) {
            if (running)
                rig.find<QPushButton>("cancel_run_button")->click();
        });
        rig.run();

        QVERIFY(rig.log_text().endsWith("Run cancelled."));
        QVERIFY(!rig.log_text().contains("Data is ready for processing."));
        QCOMPARE(rig.results().trim_vectors.size(), 2);
        QCOMPARE(rig.results().knock_points.size(), 1);
        // A cancelled run ends with the log page in front, whereas a finished one shows the table
        // page, index 1.
        QCOMPARE(rig.find<QTabWidget>("page_tabs")->currentIndex(), 0);
        QCOMPARE(rig.find<QTableWidget>("trim_table")->item(0, 0)->text(), cell_before);
        QCOMPARE(warnings.messages(), QStringList());
    }

    // Closing the window during a run cancels it: nobody is left to see its results.
    void closing_the_window_cancels_the_run()
    {
        WarningCollector warnings;
        AnalysisWindowRig rig;
        QStringList big;
        for (int i = 0; i < 20000; ++i)
            big.append("1500,70,120," + QString::number(i));
        rig.add_log(write_log("big.csv", "RPM,MAP,LBLM,KNOCK", big));
        QSignalSpy busy(&rig.window, &AnalysisWindow::busy_changed);
        // close() is called from inside the start signal. The window object belongs to the rig and
        // outlives the closing, so its log and results can still be read below.
        connect(&rig.window, &AnalysisWindow::busy_changed, this, [&](bool running) {
            if (running)
                rig.window.close();
        });
        rig.run();

        QVERIFY(rig.log_text().endsWith("Run cancelled."));
        // No run came before this one, so a cancelled run that had stored part of its results
        // would show here.
        QCOMPARE(rig.results().trim_vectors.size(), 0);
        // The end is announced even when closing the window caused it, so whoever waits for
        // busy_changed(false) is not left hanging.
        QCOMPARE(busy.size(), 2);
        QCOMPARE(busy.last().first().toBool(), false);
        QCOMPARE(warnings.messages(), QStringList());
    }

    void real_datalog_run()
    {
        const QString path = Datalogs::path("obd1-gm_two-bank_blm-int_knockcounts_onoff-flags.csv");
        // The shared datalogs are not on every machine; without them the test is reported as
        // skipped, not failed.
        if (path.isEmpty())
            QSKIP("shared datalogs not present");
        WarningCollector warnings;
        AnalysisWindowRig rig;
        rig.add_log(path);
        // Uses the filters the session proposes for this log, so the test covers automatic
        // filtering together with the run.
        rig.session.set_filters(rig.session.automatic_filters());
        rig.run();

        const QStringList lines = rig.log_text().split('\n');
        QCOMPARE(lines.mid(0, 6), option_lines(true, true, true, true));
        QCOMPARE(lines.at(7), "Parsing file " + path + "...");
        const quint64 accepted = rig.results().records_accepted;
        // Each record must be either accepted or rejected: the two counts have to add up to 9758,
        // so none is dropped silently or counted twice.
        QCOMPARE(accepted + rig.results().records_rejected, quint64(9759 - 1));
        // Both counts must be above zero, since filters that passed or rejected everything would
        // still give the right sum.
        QVERIFY(accepted > 0 && rig.results().records_rejected > 0);
        // With BLM analysis on, every accepted record yields exactly one trim vector, in dual bank
        // mode too.
        QCOMPARE(quint64(rig.results().trim_vectors.size()), accepted);
        QVERIFY(!rig.results().knock_points.isEmpty());
        QVERIFY(lines.contains("Created " + QString::number(accepted) + " trim vectors."));
        // The counts say nothing about the values, so each vector is checked by itself; a trim
        // that is NaN or infinite would otherwise go unnoticed.
        for (const TrimVector &vector : rig.results().trim_vectors)
            QVERIFY(vector.rpm > 500 && vector.rpm < 6500 && std::isfinite(vector.trim));
        QCOMPARE(warnings.messages(), QStringList());
    }
};

// Widgets need a QApplication, which this main creates, unlike the guiless one.
QTEST_MAIN(TestAnalysisWindow)
#include "test_analysis_window.moc"
