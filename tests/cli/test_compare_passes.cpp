/*
 * Drives the main window and the command-line program over the same logs and checks their texts
 * against each other. Dialog choosers are replaced by lambdas that hand back the member variables,
 * so a test sets a path first and then clicks the button that asks for it. The test slots share
 * one window and run in declaration order: the first saves a result and leaves a comparison on
 * screen, the second needs that comparison, and the third needs the saved file.
 */
#include "gui/main/MainWindow.h"

#include "core/session/AnalysisSession.h"
#include "gui/analysis/AnalysisWindow.h"
#include "gui/main/LogFileDialog.h"
#include "gui/widgets/OpenFileDialog.h"
#include "gui/widgets/SaveFileDialog.h"
#include "support/CliRunner.h"
#include "support/FixtureFolder.h"
#include "support/ModalAnswerer.h"
#include "support/SettingsSandbox.h"
#include "support/WarningCollector.h"
#include "support/WidgetLookup.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <memory>

// The tuner's loop on the sample logs: a first pass (drive1) saved as a result, a second pass (drive2 and
// drive3) compared with it, in the window and by korvane-cli, which must agree cell for cell.
class TestComparePasses : public QObject {
    Q_OBJECT

    SettingsSandbox sandbox;
    // Members are initialized in declaration order, so sandbox has to stand above this line for
    // its folder to be usable here.
    const CliRunner runner{QStringLiteral(KORVANE_CLI_PATH), sandbox.folder()};
    FixtureFolder dir;
    std::unique_ptr<MainWindow> window;
    QStringList first_pass;
    QStringList second_pass;
    QStringList chosen_logs;
    QString save_path;
    QString open_path;

    // Looked up anew on each call, so no test keeps a pointer to the window.
    static AnalysisWindow *analysis_window() { return top_level_window<AnalysisWindow>(); }

    CliRunner::Result cli(const QStringList &options, const QStringList &logs) const
    {
        // The signed format matches the radio button that process() clicks; with different formats
        // the cell texts could not be compared as strings.
        return runner.run(QStringList{"--quiet", "--trim-format", "signed"} + options + logs);
    }

    // Loads the logs in place of those loaded and runs them, as the user does.
    void process(const QStringList &logs)
    {
        auto *list = find_widget<QListWidget>(window.get(), "log_list");
        // Removing every listed log first makes the later count check hold: the list then contains
        // the new logs alone.
        list->selectAll();
        QTest::mouseClick(find_widget<QPushButton>(window.get(), "remove_log_button"), Qt::LeftButton);
        // Must be set before the click, because the chooser reads it while the click is being
        // handled.
        chosen_logs = logs;
        QTest::mouseClick(find_widget<QPushButton>(window.get(), "add_log_button"), Qt::LeftButton);
        QCOMPARE(list->count(), logs.size());
        QTest::mouseClick(find_widget<QRadioButton>(window.get(), "signed_percent_trims_radio"), Qt::LeftButton);
        // The spy exists before the click so that a signal sent while the click is still being
        // handled is counted too.
        QSignalSpy finished(analysis_window(), &AnalysisWindow::run_finished);
        QTest::mouseClick(find_widget<QPushButton>(window.get(), "process_logs_button"), Qt::LeftButton);
        QVERIFY(finished.wait(60000));
    }

    // Builds one tab-joined line per row, led by the row label, in the form the CLI prints: label
    // 40 with cells 1 and 2 gives "40", "1", "2" separated by tabs. Column labels are left out, so
    // a caller drops them from the CLI output. Every cell must have an item, since its text is
    // read without a null check.
    QStringList shown_cells() const
    {
        const auto *table = find_widget<QTableWidget>(analysis_window(), "trim_table");
        QStringList lines;
        for (int row = 0; row < table->rowCount(); ++row) {
            QStringList fields{table->verticalHeaderItem(row)->text()};
            for (int column = 0; column < table->columnCount(); ++column)
                fields.append(table->item(row, column)->text());
            lines.append(fields.join(QLatin1Char('\t')));
        }
        return lines;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        const QDir examples(QStringLiteral(KORVANE_EXAMPLES_DIR));
        first_pass = QStringList{examples.filePath("drive1.csv")};
        second_pass = QStringList{examples.filePath("drive2.csv"), examples.filePath("drive3.csv")};
        LogFileDialog::chooser = [this](const LogFileRequest &) { return chosen_logs; };
        // The lambda captures this and reads save_path when called, so later changes to it take
        // effect. A request with any other caption gets an empty path.
        SaveFileDialog::chooser = [this](const SaveFileRequest &request) {
            return request.caption == QStringLiteral("Save Result") ? save_path : QString();
        };
        OpenFileDialog::chooser = [this](const OpenFileRequest &request) {
            return request.caption == QStringLiteral("Compare With") ? open_path : QString();
        };
        // Collects warnings while the window is being built; a single message makes the comparison
        // with the empty list fail.
        WarningCollector warnings;
        window = std::make_unique<MainWindow>();
        QCOMPARE(warnings.messages(), QStringList());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    // Destroys the window while the strings the choosers read still exist; as members declared
    // after it, they would otherwise be destroyed first.
    void cleanupTestCase() { window.reset(); }

    void window_and_cli_compare_two_passes_alike()
    {
        process(first_pass);
        save_path = dir.filePath("pass1.json");
        QTest::mouseClick(find_widget<QPushButton>(analysis_window(), "save_result_button"), Qt::LeftButton);
        QFile saved(save_path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QJsonObject result = QJsonDocument::fromJson(saved.readAll()).object();
        QCOMPARE(result.value("source").toString(), QStringLiteral("Fuel trims"));
        QCOMPARE(result.value("logs").toVariant().toStringList(), QStringList{"drive1.csv"});
        QCOMPARE(result.value("settings").toObject().value("layout").toString(), QStringLiteral("$Generic : Default"));

        // The CLI saves the same result from the same pass, byte for byte.
        const QString cli_saved = dir.filePath("pass1-cli.json");
        QCOMPARE(cli({"--save-result", cli_saved}, first_pass).status, 0);
        QFile cli_file(cli_saved);
        QVERIFY(cli_file.open(QIODevice::ReadOnly));
        // The earlier readAll() left the position at the end of the file, so without this seek the
        // second read would return nothing.
        saved.seek(0);
        QCOMPARE(cli_file.readAll(), saved.readAll());

        process(second_pass);
        // The window and the CLI both compare with the file the window saved.
        open_path = save_path;
        QTest::mouseClick(find_widget<QPushButton>(analysis_window(), "compare_button"), Qt::LeftButton);
        QCOMPARE(find_widget<QComboBox>(analysis_window(), "view_box")->currentText(), QStringLiteral("Progress"));
        const QString summary = find_widget<QLabel>(analysis_window(), "progress_summary_label")->text();
        QVERIFY2(summary.startsWith("Progress: ") && summary.contains(" cells compared; within +-2 %: "),
                 qPrintable(summary));

        const CliRunner::Result compared =
            cli({"--compare", save_path}, second_pass);
        QCOMPARE(compared.status, 0);
        // The output is column labels, table rows, then the summary. Five lines would leave three
        // rows once takeLast() and removeFirst() have run.
        QStringList lines = compared.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(QStringLiteral("Progress: ") + lines.takeLast(), summary);
        lines.removeFirst(); // the column labels
        QCOMPARE(shown_cells(), lines);
        QVERIFY(compared.out.contains(QString::fromUtf8(" \u2192 ")));
    }

    // A file that is no result leaves the comparison shown as it was and says why.
    void an_unreadable_result_loses_nothing()
    {
        const QString summary = find_widget<QLabel>(analysis_window(), "progress_summary_label")->text();
        const QStringList cells = shown_cells();
        // Only open_path changes; save_path keeps naming the good result for the next test.
        open_path = dir.write("table.json", "not a result");
        ModalAnswerer answerer;
        // Arranged before the click, because a modal box holds up the click until something
        // answers it.
        answerer.answer_message_box(QMessageBox::Ok);
        QTest::mouseClick(find_widget<QPushButton>(analysis_window(), "compare_button"), Qt::LeftButton);
        QCOMPARE(answerer.answered(), 1);
        QCOMPARE(answerer.message_text(), "Cannot compare with " + open_path
                                              + ": it is not a result saved by \"Save Result...\" (not JSON). "
                                                "Nothing was compared.");
        QCOMPARE(find_widget<QLabel>(analysis_window(), "progress_summary_label")->text(), summary);
        QCOMPARE(shown_cells(), cells);

        const CliRunner::Result refused = cli({"--compare", open_path}, second_pass);
        QCOMPARE(refused.status, 1);
        QVERIFY(refused.out.isEmpty());
        QCOMPARE(refused.err, answerer.message_text() + "\n");
    }

    // Another layout is compared where its breakpoints match, and says how many cells it could compare.
    void another_layout_is_compared_where_breakpoints_match()
    {
        const CliRunner::Result compared =
            cli({"--layout", "$0D : Main VE Table", "--compare", save_path},
                second_pass);
        QCOMPARE(compared.status, 0);
        const QString summary = compared.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).last();
        QVERIFY2(summary.contains(" cells compared; "), qPrintable(summary));
        // Rules out a comparison that matched no cells. A count such as "10 of" passes, since only
        // the start of the text is tested.
        QVERIFY2(!summary.startsWith("0 of"), qPrintable(summary));

        QCOMPARE(cli({"--save-result", save_path, "--knock"}, second_pass).status, 2);
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included below it.
QTEST_MAIN(TestComparePasses)
#include "test_compare_passes.moc"
