/*
 * Runs the same sample logs through the real window and through korvane-cli and compares their
 * output as text. One analysis is run in the window by simulated clicks in initTestCase, and every
 * later test reads its results, while korvane-cli is started afresh for each comparison. Both
 * sides are reduced to a TableTexts, one from the table widget and one from tab-separated output,
 * so labels and cells compare as plain strings. Knock points are instead compared as numbers,
 * straight from the session's results. Both programs share one sandboxed settings folder and one
 * list of logs.
 */
#include "gui/main/MainWindow.h"

#include "core/analysis/knock/KnockRule.h"
#include "core/session/AnalysisSession.h"
#include "gui/analysis/AnalysisWindow.h"
#include "gui/main/LogFileDialog.h"
#include "support/CliRunner.h"
#include "support/SettingsSandbox.h"
#include "support/WarningCollector.h"
#include "support/WidgetLookup.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <memory>

namespace {

// A trim table as text: what the window shows and what korvane-cli prints must be the same strings.
struct TableTexts {
    QStringList column_labels;
    QStringList row_labels;
    QVector<QStringList> cells; // one list per row
};

// Every column and row must have a header item, since its text is read without a null check; only
// the cells may lack one.
TableTexts window_table(const QTableWidget &table)
{
    TableTexts texts;
    for (int column = 0; column < table.columnCount(); ++column)
        texts.column_labels.append(table.horizontalHeaderItem(column)->text());
    for (int row = 0; row < table.rowCount(); ++row) {
        texts.row_labels.append(table.verticalHeaderItem(row)->text());
        QStringList cells;
        for (int column = 0; column < table.columnCount(); ++column) {
            const QTableWidgetItem *item = table.item(row, column);
            // A cell without an item gets a text of its own, so it shows up as a mismatch instead
            // of a null dereference.
            cells.append(item ? item->text() : QStringLiteral("(no item)"));
        }
        texts.cells.append(cells);
    }
    return texts;
}

// korvane-cli's table: a line of column labels after a tab, then per row its label and its cells.
TableTexts printed_table(const QString &output)
{
    TableTexts texts;
    // Splitting yields at least one element even for empty output, so last() below is valid.
    // "\t400\t800\n20\t1.5\t---\n" gives columns 400 and 800, and one row labelled 20 with cells
    // 1.5 and ---.
    QStringList lines = output.split(QLatin1Char('\n'));
    if (lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty())
        return texts;
    // mid(1) drops the empty field before the leading tab, the corner above the row labels.
    texts.column_labels = lines.takeFirst().split(QLatin1Char('\t')).mid(1);
    for (const QString &line : lines) {
        QStringList fields = line.split(QLatin1Char('\t'));
        texts.row_labels.append(fields.takeFirst());
        texts.cells.append(fields);
    }
    return texts;
}

} // namespace

// The same logs and settings analysed in the window and by korvane-cli give the same table, cell for cell.
class TestWindowCliAgreement : public QObject {
    Q_OBJECT

    SettingsSandbox sandbox;
    // The settings the window writes into the sandbox are the ones the program reads.
    const CliRunner runner{QStringLiteral(KORVANE_CLI_PATH), sandbox.folder()};
    std::unique_ptr<MainWindow> window;
    // Sorted by name in initTestCase, then handed to both the window and korvane-cli, so both read
    // the same logs in the same order.
    QStringList logs;

    static AnalysisWindow *analysis_window() { return top_level_window<AnalysisWindow>(); }

    // Returns standard output. Any text on stderr counts as failure even with status 0, and qFatal
    // ends the whole test program, because QVERIFY's bare return does not fit a function that
    // returns a string.
    QString cli(const QStringList &options)
    {
        const CliRunner::Result result = runner.run(QStringList{"--quiet", "--trim-format", "signed"} + options + logs);
        if (result.status != 0 || !result.err.isEmpty())
            qFatal("korvane-cli failed: %s", qPrintable(result.err));
        return result.out;
    }

    // Picks an entry of a combo box by its text, as the user does.
    static void choose(QComboBox *box, const QString &text)
    {
        const int index = box->findText(text, Qt::MatchExactly);
        QVERIFY2(index >= 0, qPrintable(text));
        box->setCurrentIndex(index);
        QCOMPARE(box->currentText(), text);
    }

private slots:
    void initTestCase()
    {
        const QDir examples(QStringLiteral(KORVANE_EXAMPLES_DIR));
        for (const QString &name : examples.entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name))
            logs.append(examples.filePath(name));
        QVERIFY2(logs.size() >= 2, "the sample logs are missing");
        // Must be in place before the add button is clicked: it answers with the sample logs where
        // a user would pick files.
        LogFileDialog::chooser = [this](const LogFileRequest &) { return logs; };

        {
            // The inner scope limits the collector to construction, so warnings from showing the
            // window or from the run are not judged here.
            WarningCollector warnings;
            window = std::make_unique<MainWindow>();
            QCOMPARE(warnings.messages(), QStringList());
        }
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QTest::mouseClick(find_widget<QPushButton>(window.get(), "add_log_button"), Qt::LeftButton);
        QCOMPARE(find_widget<QListWidget>(window.get(), "log_list")->count(), logs.size());
        // Matches the "--trim-format signed" that cli() passes; it is set before the run starts.
        QTest::mouseClick(find_widget<QRadioButton>(window.get(), "signed_percent_trims_radio"), Qt::LeftButton);
        // The spy is attached before the click so that the end of the run cannot be missed; wait()
        // then keeps the event loop going for up to 60 seconds.
        QSignalSpy finished(analysis_window(), &AnalysisWindow::run_finished);
        QTest::mouseClick(find_widget<QPushButton>(window.get(), "process_logs_button"), Qt::LeftButton);
        QVERIFY(finished.wait(60000));
        QVERIFY(!window->analysis_session().results().trim_vectors.isEmpty());
    }

    // Destroys the window while the application object and the settings sandbox still exist.
    void cleanupTestCase() { window.reset(); }

    void same_cell_texts_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("method");     // as the window lists it
        QTest::addColumn<QString>("cli_method"); // as korvane-cli takes it
        const QString generic = QStringLiteral("$Generic : Default");
        QTest::newRow("geometric") << generic << "Geometric" << "geometric";
        QTest::newRow("strict") << generic << "Strict Cell" << "strict";
        QTest::newRow("loose") << generic << "Loose Cell" << "loose";
        // Rows and columns swap places in a flipped layout.
        QTest::newRow("flipped, strict") << "$61 : Main VE Table" << "Strict Cell" << "strict";
    }

    // Each data row picks both layout and method again, as the window keeps its choices between
    // rows. The table is read straight after, with no event loop in between, so it has to be
    // refilled within the selection change itself.
    void same_cell_texts()
    {
        QFETCH(QString, layout);
        QFETCH(QString, method);
        QFETCH(QString, cli_method);
        AnalysisWindow *analysis = analysis_window();
        choose(find_widget<QComboBox>(analysis, "table_layout_box"), layout);
        choose(find_widget<QComboBox>(analysis, "method_box"), method);
        const TableTexts shown = window_table(*find_widget<QTableWidget>(analysis, "trim_table"));
        const TableTexts printed = printed_table(cli({"--layout", layout, "--method", cli_method}));

        QCOMPARE(printed.column_labels, shown.column_labels);
        QCOMPARE(printed.row_labels, shown.row_labels);
        // The row count here and the cell count in each row are compared first, as a failed
        // QCOMPARE leaves the test before an index can run out of range.
        QCOMPARE(printed.cells.size(), shown.cells.size());
        int values = 0;
        for (int row = 0; row < shown.cells.size(); ++row) {
            QCOMPARE(printed.cells[row].size(), shown.cells[row].size());
            for (int column = 0; column < shown.cells[row].size(); ++column) {
                const QString where = QStringLiteral("row %1, column %2").arg(row).arg(column);
                QVERIFY2(printed.cells[row][column] == shown.cells[row][column],
                         qPrintable(where + ": korvane-cli " + printed.cells[row][column] + ", window "
                                    + shown.cells[row][column]));
                // Counts cells showing something other than "---", so two tables that agree only
                // because both are blank do not pass.
                if (shown.cells[row][column] != QLatin1String("---"))
                    ++values;
            }
        }
        QVERIFY2(values >= 10, "the sample logs should fill a good part of the table");
    }

    // The knock map draws what the window's run found; korvane-cli prints its own, each number exactly.
    void same_knock_points()
    {
        // Relies on the run made in initTestCase; the reference stays valid because nothing in
        // this test starts another.
        const QVector<KnockPoint> &found = window->analysis_session().results().knock_points;
        QVERIFY(!found.isEmpty());
        QStringList lines = cli({"--knock"}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.takeFirst(), QStringLiteral("rpm\tmap\tcount\trule"));
        QCOMPARE(lines.size(), found.size());
        // Points are paired by position, so both programs must also list them in the same order.
        for (int i = 0; i < found.size(); ++i) {
            const QStringList fields = lines[i].split(QLatin1Char('\t'));
            QCOMPARE(fields.size(), 4);
            QCOMPARE(fields[3], knock_rule_name(found[i].source));
            // Nine significant digits give every float back exactly.
            QVERIFY2(fields[0].toFloat() == found[i].rpm && fields[1].toFloat() == found[i].map
                         && fields[2].toInt() == found[i].count,
                     qPrintable(QStringLiteral("knock point %1: korvane-cli ").arg(i) + lines[i]));
        }
    }
};

// Widgets need a QApplication, which the guiless variant of this macro does not create.
QTEST_MAIN(TestWindowCliAgreement)
#include "test_window_cli_agreement.moc"
