#include "gui/main/MainWindow.h"

#include "core/session/AnalysisSession.h"
#include "gui/analysis/AnalysisWindow.h"
#include "gui/main/LogFileDialog.h"
#include "gui/mapping/MappingRow.h"
#include "support/CliRunner.h"
#include "support/Datalogs.h"
#include "support/FixtureFolder.h"
#include "support/ModalAnswerer.h"
#include "support/SettingsSandbox.h"
#include "support/WarningCollector.h"
#include "support/WidgetLookup.h"

#include <QCheckBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// One "--columns" line of korvane-cli: the column, its unit, how it was found and the closest column refused.
struct ListedColumn {
    QString column;
    QString unit;
    QString found;
    QString closest;
};

QHash<QString, ListedColumn> listed_columns(const QString &listing)
{
    QHash<QString, ListedColumn> columns;
    const QStringList lines = listing.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines.mid(1)) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() == 5)
            columns.insert(fields[0], {fields[1], fields[2], fields[3], fields[4]});
    }
    return columns;
}

// What the first line of a mapping row's tooltip says for each way korvane-cli reports a column was found.
QString how_found(const QString &found)
{
    if (found == QStringLiteral("dictionary"))
        return QStringLiteral("Found by its dictionary name");
    if (found == QStringLiteral("close name"))
        return QStringLiteral("Found by a close name");
    if (found == QStringLiteral("remembered"))
        return QStringLiteral("Remembered from a log with the same header");
    if (found == QStringLiteral("engine load"))
        return QStringLiteral("The engine load (percent), the table's load axis: the log holds no manifold pressure, "
                              "or the load axis was chosen so");
    return QStringLiteral("(korvane-cli said: ") + found + QLatin1Char(')');
}

const QByteArray chosen_header = "Time,RPM,RPM2,MAP,BLM,KNOCK\n";
const QByteArray chosen_records = "0.0,900,950,30,128,1\n0.5,1900,1950,70,130,2\n";

} // namespace

// The main window over the logs of the common loggers, as a tuner meets it: which columns it finds, what its
// rows and notes tell, hand choices kept across restarts, and the steady-state check box.
class TestRealLogsWindow : public QObject {
    Q_OBJECT

    SettingsSandbox sandbox;
    FixtureFolder dir;
    // The window and korvane-cli read the same settings store.
    const CliRunner cli{QStringLiteral(KORVANE_CLI_PATH), sandbox.folder()};
    std::unique_ptr<MainWindow> window;
    QStringList build_warnings;
    QStringList next_choice;

    template <typename T>
    T *find(const char *name) const
    {
        return find_widget<T>(window.get(), name);
    }

    // A fresh window, as after starting the program again.
    void open_window()
    {
        window.reset();
        window = build_form<MainWindow>(build_warnings);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    void add_through_dialog(const QString &path)
    {
        next_choice = QStringList{path};
        QTest::mouseClick(find<QPushButton>("add_log_button"), Qt::LeftButton);
    }

    void remove_through_list(const QString &path)
    {
        auto *list = find<QListWidget>("log_list");
        list->clearSelection();
        const auto items = list->findItems(path, Qt::MatchExactly);
        QCOMPARE(items.size(), 1);
        items.first()->setSelected(true);
        QTest::mouseClick(find<QPushButton>("remove_log_button"), Qt::LeftButton);
    }

    QList<QWidget *> mapping_row_widgets() const
    {
        auto *container = find<QVBoxLayout>("mapping_rows");
        QList<QWidget *> rows;
        for (int index = 0; index < container->count(); ++index) {
            if (QWidget *row = container->itemAt(index)->widget())
                rows.append(row);
        }
        return rows;
    }

    QWidget *mapping_row(const QString &parameter) const
    {
        for (QWidget *row : mapping_row_widgets()) {
            if (row->findChild<QLabel *>("parameter_label")->text() == parameter)
                return row;
        }
        qFatal("no mapping row for %s", qPrintable(parameter));
    }

    QString shown_column(const QString &parameter) const
    {
        return mapping_row(parameter)->findChild<QLineEdit *>("column_field")->text();
    }

    QString tooltip_line(const QString &parameter, int line) const
    {
        return mapping_row(parameter)->toolTip().split(QLatin1Char('\n')).value(line);
    }

    // Picks a column in the chooser the row's cog opens, as the user does.
    void choose_column_by_hand(const QString &parameter, const QString &column)
    {
        ModalAnswerer answerer;
        answerer.answer_next([column](QWidget *dialog) {
            const auto items = dialog->findChild<QListWidget *>("column_list")->findItems(column, Qt::MatchExactly);
            if (items.size() != 1) {
                dialog->close();
                return;
            }
            items.first()->setSelected(true);
            QTest::mouseClick(dialog->findChild<QPushButton *>("select_button"), Qt::LeftButton);
        });
        QTest::mouseClick(mapping_row(parameter)->findChild<QToolButton *>("choose_column_button"), Qt::LeftButton);
        QCOMPARE(answerer.answered(), 1);
    }

    static AnalysisWindow *analysis_window() { return top_level_window<AnalysisWindow>(); }

    // Presses "Process Logs and Open Analyzer" and waits for the run's end.
    bool process_logs() const
    {
        QSignalSpy finished(analysis_window(), &AnalysisWindow::run_finished);
        QTest::mouseClick(find<QPushButton>("process_logs_button"), Qt::LeftButton);
        return finished.wait(60000);
    }

    // Clicks a check box on its box: the widget spans the whole filter area, its middle may be empty.
    static void click_box(QCheckBox *check)
    {
        QStyleOptionButton option;
        option.initFrom(check);
        const QRect box = check->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, check);
        QTest::mouseClick(check, Qt::LeftButton, Qt::NoModifier, box.center());
    }

    static QString analysis_log()
    {
        return find_widget<QPlainTextEdit>(analysis_window(), "analysis_log")->toPlainText();
    }

    const AnalysisSession &session() const { return window->analysis_session(); }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        LogFileDialog::chooser = [this](const LogFileRequest &) { return next_choice; };
    }

    void init()
    {
        sandbox.clear();
        build_warnings.clear();
        open_window();
    }

    void cleanup()
    {
        window.reset();
        QCOMPARE(build_warnings, QStringList());
    }

    // Every mapping row shows the column korvane-cli lists for its parameter, and its tooltip tells how that
    // column was found and its unit as the listing does.
    void window_maps_the_columns_the_cli_lists_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("aldl-io") << "aldl-io_lt1_two-bank_blm-int_knock.csv";
        QTest::newRow("obd1-gm") << "obd1-gm_two-bank_blm-int_knockcounts_onoff-flags.csv";
        QTest::newRow("hptuners") << "hptuners_gm_two-bank_ltft-stft-percent_title-block.csv";
        QTest::newRow("carobd") << "carobd_toyota-etios_obd2_ltft-stft-percent_drive2.csv";
        QTest::newRow("torque") << "torque-pro_obd2_ltft-stft-percent_missing-dashes.csv";
    }

    void window_maps_the_columns_the_cli_lists()
    {
        QFETCH(QString, file);
        const QString path = Datalogs::path(file.toUtf8().constData());
        if (path.isEmpty())
            QSKIP("shared datalogs not present");
        add_through_dialog(path);
        QCOMPARE(find<QListWidget>("log_list")->count(), 1);

        const CliRunner::Result listing = cli.run({"--columns", path});
        QCOMPARE(listing.status, 0);
        const QHash<QString, ListedColumn> listed = listed_columns(listing.out);
        QCOMPARE(listed.size(), 18);

        const QList<QWidget *> rows = mapping_row_widgets();
        QCOMPARE(rows.size(), 12);
        for (QWidget *row : rows) {
            const QString parameter = row->findChild<QLabel *>("parameter_label")->text();
            QVERIFY2(listed.contains(parameter), qPrintable(parameter));
            const ListedColumn cli_column = listed.value(parameter);
            const QString shown = row->findChild<QLineEdit *>("column_field")->text();
            const QStringList tooltip = row->toolTip().split(QLatin1Char('\n'));
            if (cli_column.column == QStringLiteral("--NONE--")) {
                QCOMPARE(shown, QStringLiteral("UNKNOWN"));
                const int reason = int(cli_column.closest.lastIndexOf(QStringLiteral(": ")));
                QCOMPARE(row->toolTip(), cli_column.closest == QStringLiteral("-")
                                             ? QString()
                                             : QStringLiteral("Closest column: ") + cli_column.closest.left(reason)
                                                 + QStringLiteral(", not taken: it ")
                                                 + cli_column.closest.mid(reason + 2));
                continue;
            }
            QCOMPARE(shown, cli_column.column);
            QCOMPARE(tooltip.size(), 3);
            QCOMPARE(tooltip[0], how_found(cli_column.found));
            QCOMPARE(tooltip[1], QStringLiteral("Unit: ")
                         + (cli_column.unit == QStringLiteral("-") ? QStringLiteral("not given") : cli_column.unit));
            QVERIFY2(tooltip[2].startsWith(QStringLiteral("Conversion: ")), qPrintable(tooltip[2]));
        }
    }

    // The tooltip tells the conversion the analysis applies: psi and lb/min become kPa and g/s, a column
    // already in kPa stays as it is.
    void tooltips_tell_the_conversion_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("parameter");
        QTest::addColumn<QString>("conversion");
        QTest::newRow("psi MAP") << "hptuners_gm_two-bank_ltft-stft-percent_title-block.csv"
                                 << "MAP" << "Conversion: x 6.8947";
        QTest::newRow("lb/min MAF") << "hptuners_gm_two-bank_ltft-stft-percent_title-block.csv"
                                    << "MAF" << "Conversion: x 7.5598";
        QTest::newRow("kPa MAP") << "aldl-io_lt1_two-bank_blm-int_knock.csv" << "MAP" << "Conversion: none";
        QTest::newRow("g/s MAF") << "aldl-io_lt1_two-bank_blm-int_knock.csv" << "MAF" << "Conversion: none";
    }

    void tooltips_tell_the_conversion()
    {
        QFETCH(QString, file);
        QFETCH(QString, parameter);
        QFETCH(QString, conversion);
        const QString path = Datalogs::path(file.toUtf8().constData());
        if (path.isEmpty())
            QSKIP("shared datalogs not present");
        add_through_dialog(path);
        const QString shown = tooltip_line(parameter, 2);
        QVERIFY2(shown.startsWith(conversion), qPrintable(shown));
    }

    // A column chosen by hand is kept in the settings store for logs with the same header: a new window
    // (a restart) and korvane-cli both apply it, a log with another header does not get it, and the
    // magnifier forgets it for good.
    void hand_choice_survives_a_restart()
    {
        const QString first_log = dir.write(QStringLiteral("first.csv"), chosen_header + chosen_records);
        const QString second_log = dir.write(QStringLiteral("second.csv"), chosen_header + chosen_records);
        const QString other_header = dir.write(QStringLiteral("other.csv"), "RPM2,RPM,MAP,BLM\n950,900,30,128\n");

        add_through_dialog(first_log);
        QCOMPARE(shown_column("RPM"), QStringLiteral("RPM"));
        QCOMPARE(tooltip_line("RPM", 0), QStringLiteral("Found by its dictionary name"));
        choose_column_by_hand("RPM", QStringLiteral("RPM2"));
        QCOMPARE(shown_column("RPM"), QStringLiteral("RPM2"));
        QCOMPARE(tooltip_line("RPM", 0), QStringLiteral("Chosen by hand"));
        QCOMPARE(session().columns().column(ParameterId::Rpm), 2);

        open_window();
        QCOMPARE(shown_column("RPM"), QStringLiteral("UNKNOWN"));
        QCOMPARE(cli.run({"--columns", second_log}).out.split(QLatin1Char('\n')).filter(QRegularExpression("^RPM\t")),
                 QStringList{"RPM\tRPM2\t-\tremembered\t-"});

        // Another header keeps its own detected column.
        add_through_dialog(other_header);
        QCOMPARE(shown_column("RPM"), QStringLiteral("RPM"));
        QCOMPARE(tooltip_line("RPM", 0), QStringLiteral("Found by its dictionary name"));
        remove_through_list(other_header);
        QCOMPARE(shown_column("RPM"), QStringLiteral("UNKNOWN"));

        add_through_dialog(second_log);
        QCOMPARE(shown_column("RPM"), QStringLiteral("RPM2"));
        QCOMPARE(tooltip_line("RPM", 0), QStringLiteral("Remembered from a log with the same header"));
        QCOMPARE(session().columns().column(ParameterId::Rpm), 2);
        // The other rows were not chosen and say so.
        QCOMPARE(tooltip_line("MAP", 0), QStringLiteral("Found by its dictionary name"));

        QTest::mouseClick(mapping_row("RPM")->findChild<QToolButton *>("detect_column_button"), Qt::LeftButton);
        QCOMPARE(shown_column("RPM"), QStringLiteral("RPM"));
        QCOMPARE(tooltip_line("RPM", 0), QStringLiteral("Found by its dictionary name"));
        QCOMPARE(session().columns().column(ParameterId::Rpm), 1);

        open_window();
        add_through_dialog(second_log);
        QCOMPARE(shown_column("RPM"), QStringLiteral("RPM"));
        QCOMPARE(tooltip_line("RPM", 0), QStringLiteral("Found by its dictionary name"));
        QCOMPARE(cli.run({"--columns", first_log}).out.split(QLatin1Char('\n')).filter(QRegularExpression("^RPM\t")),
                 QStringList{"RPM\tRPM\t-\tdictionary\t-"});
    }

    // Trims named as OBD-II fuel trims are signed percent: the format switches to "Percent +/-" and a note
    // beside the radios says why; a log of raw block learn values leaves "0-255" and no note.
    void obd2_trims_set_signed_percent_data()
    {
        QTest::addColumn<QByteArray>("log");
        QTest::addColumn<QString>("checked_radio");
        QTest::addColumn<bool>("note");
        QTest::newRow("OBD-II trims")
            << QByteArray("Engine RPM,Intake Manifold Absolute Pressure,Long Term Fuel Trim Bank 1,"
                          "Short Term Fuel Trim Bank 1\n"
                          "800,40,2.5,-1.5\n900,42,2.5,0.8\n1000,44,3.1,-0.4\n1100,46,3.1,1.6\n")
            << "signed_percent_trims_radio" << true;
        QTest::newRow("raw block learn")
            << QByteArray("RPM,MAP,Left BLM,Left INT\n800,40,130,126\n900,42,131,128\n1000,44,129,127\n")
            << "raw_trims_radio" << false;
    }

    void obd2_trims_set_signed_percent()
    {
        QFETCH(QByteArray, log);
        QFETCH(QString, checked_radio);
        QFETCH(bool, note);
        auto *label = find<QLabel>("trim_format_note");
        QVERIFY(find<QRadioButton>("raw_trims_radio")->isChecked());
        QVERIFY(!label->isVisible());

        const QString path = dir.write(QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(".csv"), log);
        add_through_dialog(path);
        QVERIFY(find<QRadioButton>(checked_radio.toLatin1().constData())->isChecked());
        QCOMPARE(label->isVisible(), note);
        QCOMPARE(session().trim_format(), note ? TrimFormat::SignedPercent : TrimFormat::Raw);
        if (note) {
            QVERIFY(!label->text().isEmpty());
            QVERIFY(label->toolTip().contains(QStringLiteral("Percent +/-")));
        }

        // The run reads the trims in the format shown and finds that they fit it.
        QVERIFY(process_logs());
        QVERIFY(session().results().records_accepted > 0);
        QVERIFY2(!analysis_log().contains(QStringLiteral("does not fit")), qPrintable(analysis_log()));

        remove_through_list(path);
        QVERIFY(!label->isVisible());
    }

    // The check box can only matter where the log has a throttle or MAP column for the rule to judge by.
    void steady_state_check_follows_the_log_data()
    {
        QTest::addColumn<QByteArray>("log");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("throttle and MAP") << QByteArray("RPM,MAP,BLM,TPS%\n900,30,128,10\n") << true;
        QTest::newRow("MAP alone") << QByteArray("RPM,MAP,BLM\n900,30,128\n") << true;
        QTest::newRow("throttle alone") << QByteArray("RPM,BLM,TPS%\n900,128,10\n") << true;
        QTest::newRow("neither") << QByteArray("RPM,BLM,KNOCK\n900,128,1\n") << false;
    }

    void steady_state_check_follows_the_log()
    {
        QFETCH(QByteArray, log);
        QFETCH(bool, enabled);
        auto *check = find<QCheckBox>("steady_state_check");
        QVERIFY(!check->isEnabled());
        QVERIFY(check->isChecked());
        const QString path = dir.write(QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(".csv"), log);
        add_through_dialog(path);
        QCOMPARE(check->isEnabled(), enabled);
        QVERIFY(check->isChecked());
        remove_through_list(path);
        QVERIFY(!check->isEnabled());
    }

    // A throttle that leaps once, in a log sampled ten times a second: with the box checked the records of the
    // leap's hold-off are left out and the analysis log counts them; cleared, every record the filters pass
    // is kept. A throttle that never moves loses nothing either way.
    void steady_state_check_keeps_or_drops_transients_data()
    {
        QTest::addColumn<bool>("leap");
        QTest::newRow("planted transient") << true;
        QTest::newRow("steady throttle") << false;
    }

    void steady_state_check_keeps_or_drops_transients()
    {
        QFETCH(bool, leap);
        // The classic header rule takes the line under the header for a units line: it stays empty.
        QByteArray log = "Time,RPM,MAP,BLM,TPS%\n\n";
        for (int record = 0; record < 60; ++record) {
            const int throttle = leap && record >= 30 ? 40 : 15;
            log += QByteArray::number(record / 10.0, 'f', 1) + ",1500,50,130," + QByteArray::number(throttle) + '\n';
        }
        const QString path = dir.write(QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(".csv"), log);
        add_through_dialog(path);
        auto *check = find<QCheckBox>("steady_state_check");
        QVERIFY(check->isEnabled());
        QVERIFY(check->isChecked());

        QVERIFY(process_logs());
        const RunResults steady = session().results();
        const QString steady_log = analysis_log();

        QVERIFY(check->isEnabled());
        click_box(check);
        QVERIFY(!check->isChecked());
        QVERIFY(process_logs());
        const RunResults all = session().results();
        const QString all_log = analysis_log();

        QCOMPARE(all.records_unsteady, quint64(0));
        QCOMPARE(all.records_accepted + all.records_rejected, quint64(60));
        QCOMPARE(steady.records_accepted + steady.records_rejected, quint64(60));
        QCOMPARE(all.records_accepted, steady.records_accepted + steady.records_unsteady);
        QVERIFY(!all_log.contains(QStringLiteral("Steady state")));
        QVERIFY(all_log.contains(QStringLiteral("Rejected ") + QString::number(all.records_rejected)
                                 + QStringLiteral(" records due to filtering.")));
        if (leap) {
            // The window of half a second and the hold-off of one: about fifteen records after the leap.
            QVERIFY2(steady.records_unsteady >= 5 && steady.records_unsteady <= 17,
                     qPrintable(QString::number(steady.records_unsteady)));
            QVERIFY(all.records_accepted > steady.records_accepted);
            QVERIFY(all.trim_vectors.size() > steady.trim_vectors.size());
            QVERIFY2(steady_log.contains(QStringLiteral("Rejected ") + QString::number(steady.records_rejected)
                                         + QStringLiteral(" records due to filtering.\n  Steady state: ")
                                         + QString::number(steady.records_unsteady) + QStringLiteral(" rejected")),
                     qPrintable(steady_log));
            QVERIFY(steady_log != all_log);
        } else {
            QCOMPARE(steady.records_unsteady, quint64(0));
            QCOMPARE(steady.records_accepted, all.records_accepted);
        }

        // Checked again, the rule is back.
        click_box(check);
        QVERIFY(check->isChecked());
        QVERIFY(process_logs());
        QCOMPARE(session().results().records_accepted, steady.records_accepted);
        QCOMPARE(session().results().records_unsteady, steady.records_unsteady);
    }
};

QTEST_MAIN(TestRealLogsWindow)
#include "test_real_logs_window.moc"
