#include "gui/main/MainWindow.h"

#include "core/session/AnalysisSession.h"
#include "gui/analysis/AnalysisWindow.h"
#include "gui/main/LogFileDialog.h"
#include "support/CliRunner.h"
#include "support/EncodedText.h"
#include "support/FixtureFolder.h"
#include "support/ModalAnswerer.h"
#include "support/SettingsSandbox.h"
#include "support/WarningCollector.h"
#include "support/WidgetLookup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <sys/stat.h>

#include <memory>

namespace {

const QByteArray header = "Time,Engine Speed,MAP,Left BLM,Right BLM,Left INT,Right INT,Knock,Coolant Temp,TPS%,"
                          "Closed Loop,PE\r\n";

// Enough records on a few points of speed and load that the default table has cells with numbers. MAP climbs
// and falls by 10 kPa at a time, so no record is a transient to the steady-state rule, which reads the time.
QByteArray records()
{
    QByteArray text;
    for (int i = 0; i < 400; ++i) {
        const int load_step = i / 6 % 8;
        const QList<int> cells{i, 800 + 200 * (i % 6), 30 + 10 * (load_step < 5 ? load_step : 8 - load_step), 118 + i % 21, 140 - i % 17, 128, 128,
                               i / 9, 85, 5, 1, 0};
        QByteArrayList fields;
        for (const int cell : cells)
            fields.append(QByteArray::number(cell));
        text += fields.join(',') + "\r\n";
    }
    return text;
}

QByteArray utf16(const char *encoding, const QByteArray &utf8)
{
    return encoded_text(encoding, QChar(QChar::ByteOrderMark) + QString::fromUtf8(utf8));
}

} // namespace

// Logs that are not what a logging tool writes, through korvane-cli and through the main window: each ends in a
// clear message or in the numbers the CSV rules give, and never disturbs the logs and results already there.
class TestHostileLogs : public QObject {
    Q_OBJECT

    SettingsSandbox sandbox;
    FixtureFolder dir;
    const CliRunner cli{QStringLiteral(KORVANE_CLI_PATH), sandbox.folder()};
    QString good, fifo, folder, long_header, long_record, utf16le, utf16be, junk, nul_bytes;
    std::unique_ptr<MainWindow> window;
    QStringList build_warnings;
    QStringList next_choice;

    static AnalysisWindow *analysis_window() { return top_level_window<AnalysisWindow>(); }

    // Chooses the files in the log dialog and answers every error box; returns the texts the boxes showed.
    QStringList add_through_dialog(const QStringList &paths, int error_boxes)
    {
        QStringList shown;
        ModalAnswerer answerer;
        for (int box = 0; box < error_boxes; ++box) {
            answerer.answer_next([&shown](QWidget *dialog) {
                auto *message = qobject_cast<QMessageBox *>(dialog);
                if (!message) {
                    dialog->close();
                    return;
                }
                shown.append(message->windowTitle() + QStringLiteral(": ") + message->text());
                message->button(QMessageBox::Ok)->click();
            }, 60000);
        }
        next_choice = paths;
        QTest::mouseClick(find_widget<QPushButton>(window.get(), "add_log_button"), Qt::LeftButton);
        return shown;
    }

    void remove_all_logs()
    {
        find_widget<QListWidget>(window.get(), "log_list")->selectAll();
        QTest::mouseClick(find_widget<QPushButton>(window.get(), "remove_log_button"), Qt::LeftButton);
    }

    QStringList listed_logs() const
    {
        auto *list = find_widget<QListWidget>(window.get(), "log_list");
        QStringList paths;
        for (int row = 0; row < list->count(); ++row)
            paths.append(list->item(row)->text());
        return paths;
    }

    // Presses "Process Logs and Open Analyzer"; false when the run does not end.
    bool run_analysis() const
    {
        QSignalSpy finished(analysis_window(), &AnalysisWindow::run_finished);
        QTest::mouseClick(find_widget<QPushButton>(window.get(), "process_logs_button"), Qt::LeftButton);
        return finished.wait(60000);
    }

    const RunResults &results() const { return window->analysis_session().results(); }

    // Every cell of the trim table as shown, row by row.
    static QStringList table_texts()
    {
        auto *table = find_widget<QTableWidget>(analysis_window(), "trim_table");
        QStringList texts;
        for (int row = 0; row < table->rowCount(); ++row) {
            for (int column = 0; column < table->columnCount(); ++column) {
                const QTableWidgetItem *cell = table->item(row, column);
                texts.append(cell ? cell->text() : QString());
            }
        }
        return texts;
    }

    static QString analysis_log()
    {
        return find_widget<QPlainTextEdit>(analysis_window(), "analysis_log")->toPlainText();
    }

    static bool has_numbers(const QStringList &cells)
    {
        for (const QString &cell : cells) {
            if (cell != QLatin1String("---") && !cell.isEmpty())
                return true;
        }
        return false;
    }

    // The table a run over the good log alone shows; false when the run does not end.
    bool good_table(QStringList &table)
    {
        add_through_dialog({good}, 0);
        const bool ended = run_analysis();
        table = table_texts();
        remove_all_logs();
        return ended;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        good = dir.write("good.csv", header + records());
        fifo = dir.filePath("fifo.csv");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        folder = dir.filePath("folder.csv");
        QVERIFY(QDir().mkpath(folder));
        long_header = dir.write("long_header.csv", QByteArray(3 << 20, 'H'));
        utf16le = dir.write("utf16le.csv", utf16("UTF-16LE", header + records()));
        utf16be = dir.write("utf16be.csv", utf16("UTF-16BE", header + records()));
        QRandomGenerator random(77);
        QByteArray bytes(1 << 20, Qt::Uninitialized);
        random.fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
        junk = dir.write("junk.csv", bytes);
        // A NUL byte in front of every time cell, a column the analysis does not read.
        QByteArray with_nuls = header;
        for (const QByteArray &line : records().split('\n')) {
            if (!line.isEmpty())
                with_nuls += '\0' + line + '\n';
        }
        nul_bytes = dir.write("nul_bytes.csv", with_nuls);

        // The good log with a 100 MB line among its records, written in pieces.
        long_record = dir.filePath("long_record.csv");
        QFile file(long_record);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray all = records();
        const int middle = all.indexOf("\r\n", all.size() / 2) + 2;
        file.write(header + all.left(middle));
        const QByteArray block(1 << 20, '9');
        for (int mebibyte = 0; mebibyte < 100; ++mebibyte)
            QCOMPARE(file.write(block), qint64(block.size()));
        file.write("\r\n" + all.mid(middle));
        file.close();

        LogFileDialog::chooser = [this](const LogFileRequest &) { return next_choice; };
    }

    void init()
    {
        build_warnings.clear();
        window = build_form<MainWindow>(build_warnings);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    void cleanup()
    {
        window.reset();
        QCOMPARE(build_warnings, QStringList());
    }

    void cli_refuses_hostile_logs_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        QTest::newRow("FIFO") << fifo << "Not a regular file";
        QTest::newRow("device") << "/dev/zero" << "Not a regular file";
        QTest::newRow("folder") << folder << "file to open is a directory";
        QTest::newRow("no line end in 3 MB") << long_header << "Line 1 is longer than 1048576 characters";
    }

    // Every failing log is named with its reason, and no analysis runs on the others.
    void cli_refuses_hostile_logs()
    {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        const CliRunner::Result result = cli.run({good, path});
        QCOMPARE(result.status, 2);
        QVERIFY(result.out.isEmpty());
        QCOMPARE(result.err, "Error loading file: " + path + " " + reason + "\n");
    }

    void cli_reads_odd_logs_as_their_text_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("malformed");
        QTest::newRow("UTF-16 LE") << utf16le << "";
        QTest::newRow("UTF-16 BE") << utf16be << "";
        QTest::newRow("NUL bytes") << nul_bytes << "";
        QTest::newRow("100 MB record line") << long_record << "Rejected 1 malformed lines.\n";
    }

    void cli_reads_odd_logs_as_their_text()
    {
        QFETCH(QString, path);
        QFETCH(QString, malformed);
        const CliRunner::Result expected = cli.run({"--cells", good});
        QCOMPARE(expected.status, 0);
        const CliRunner::Result result = cli.run({"--cells", path});
        QCOMPARE(result.status, 0);
        QCOMPARE(result.out, expected.out);
        QCOMPARE(result.err.contains(malformed), true);
        QCOMPARE(result.err.contains("malformed"), !malformed.isEmpty());
    }

    // Random bytes make a header of junk fields: nothing maps, and the run says so.
    void cli_junk_log_cannot_run()
    {
        const CliRunner::Result result = cli.run({junk});
        QCOMPARE(result.status, 1);
        QVERIFY(result.out.isEmpty());
        QVERIFY(result.err.startsWith("ERROR: The analyzer requires RPM and MAP to be defined to work properly.\n"));
    }

    void window_failures_leave_logs_and_results_intact()
    {
        add_through_dialog({good}, 0);
        QVERIFY(run_analysis());
        const QStringList table = table_texts();
        QVERIFY(has_numbers(table));
        const QVector<TrimVector> vectors = results().trim_vectors;

        const QStringList shown = add_through_dialog({fifo, folder, long_header, junk, utf16le}, 4);
        const QString error = QStringLiteral("Cannot add the log: ");
        QCOMPARE(shown, (QStringList{error + "Error loading file: " + fifo + " Not a regular file",
                                     error + "Error loading file: " + folder + " file to open is a directory",
                                     error + "Error loading file: " + long_header
                                         + " Line 1 is longer than 1048576 characters",
                                     error + "Log file header doesn't match existing log files"}));
        // The UTF-16 copy has the same header and is loaded beside the first.
        QCOMPARE(listed_logs(), (QStringList{good, utf16le}));
        QCOMPARE(window->analysis_session().log_paths(), (QStringList{good, utf16le}));
        QCOMPARE(table_texts(), table);
        QCOMPARE(results().trim_vectors.size(), vectors.size());
        QVERIFY(window->centralWidget()->isEnabled());
        QCOMPARE(QApplication::overrideCursor(), nullptr);

        // Both copies hold the same records, so the run finds each vector twice.
        QVERIFY(run_analysis());
        QCOMPARE(results().trim_vectors.size(), 2 * vectors.size());
        QCOMPARE(analysis_log().count(QStringLiteral("Parsing file ")), 2);
    }

    void window_reads_odd_logs_as_their_text_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("malformed");
        QTest::newRow("UTF-16 LE") << utf16le << false;
        QTest::newRow("UTF-16 BE") << utf16be << false;
        QTest::newRow("NUL bytes") << nul_bytes << false;
        QTest::newRow("100 MB record line") << long_record << true;
    }

    void window_reads_odd_logs_as_their_text()
    {
        QFETCH(QString, path);
        QFETCH(bool, malformed);
        QStringList expected;
        QVERIFY(good_table(expected));
        QVERIFY(listed_logs().isEmpty());
        QCOMPARE(add_through_dialog({path}, 0), QStringList());
        QVERIFY(run_analysis());
        QCOMPARE(table_texts(), expected);
        QCOMPARE(analysis_log().contains(QStringLiteral("Rejected 1 malformed lines.")), malformed);
    }

    void a_log_that_changes_after_loading_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("deleted") << "delete";
        QTest::newRow("emptied") << "empty";
        QTest::newRow("replaced by a FIFO") << "fifo";
    }

    // The path is never opened again: a log deleted or swapped for a FIFO is still read through its open handle.
    // One emptied in place is read as it is now, as nothing, and the run ends with no vectors.
    void a_log_that_changes_after_loading()
    {
        QFETCH(QString, change);
        const QString path = dir.write("changing.csv", header + records());
        add_through_dialog({path}, 0);
        QVERIFY(run_analysis());
        const QStringList table = table_texts();
        QVERIFY(has_numbers(table));

        QFile file(path);
        if (change == "delete") {
            QVERIFY(file.remove());
        } else if (change == "empty") {
            QVERIFY(file.resize(0));
        } else {
            QVERIFY(QFile::rename(path, path + ".old"));
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        }
        QVERIFY(run_analysis());
        if (change != "empty") {
            QCOMPARE(table_texts(), table);
        } else {
            QVERIFY(results().trim_vectors.isEmpty());
            QVERIFY(!has_numbers(table_texts()));
            QVERIFY(analysis_log().contains(QStringLiteral("Created 0 trim vectors.")));
        }
        QCOMPARE(listed_logs(), QStringList{path});
        remove_all_logs();
        QVERIFY(QFile::remove(path) || change == "delete");
        QFile::remove(path + ".old");
    }
};

QTEST_MAIN(TestHostileLogs)
#include "test_hostile_logs.moc"
