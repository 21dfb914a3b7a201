/*
 * Drives the analysis window the way a user does, by choosing views, pressing buttons and
 * answering dialogs, and compares the table, clipboard and saved files with exact expected text.
 * Each test builds its own window over the same small run, a table of two rows and two columns,
 * after init() has made a new settings sandbox and stored the defaults. File choices come from a
 * replaceable chooser function rather than a real dialog, so chosen_path must be set before a save
 * button is clicked. Warnings gathered while windows are built are held until cleanup(), which
 * fails the test if there are some.
 */
#include "gui/analysis/AnalysisWindow.h"

#include "core/tuning/SettingsStore.h"
#include "gui/widgets/SaveFileDialog.h"
#include "support/AnalysisWindowRig.h"
#include "support/TwoCellRun.h"
#include "support/FixtureFolder.h"
#include "support/ModalAnswerer.h"
#include "support/SettingsSandbox.h"
#include "support/StoreDefaultTuneSettings.h"
#include "support/WarningCollector.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QInputDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <memory>

// The table page's views of the cells, and the table taken away by clipboard and file.
class TestAnalysisWindowViews : public QObject {
    Q_OBJECT

    std::unique_ptr<SettingsSandbox> sandbox;
    // One folder serves the whole suite, so a file written by one test is still there for the
    // next; the tests therefore use different file names.
    FixtureFolder dir;
    QStringList build_warnings;
    // The chooser's answer to a table save. An empty path stands for a cancelled dialog. init()
    // does not reset it, so a test that saves a table sets it first.
    QString chosen_path;
    int save_requests = 0;

    // The leading :: is required: inside the class this member hides the free function of the same
    // name.
    std::unique_ptr<AnalysisWindowRig> run_two_cells() { return ::run_two_cells(dir, build_warnings); }

    // The name must match an entry's text: findText gives -1 for an unknown one, and
    // setCurrentIndex(-1) then leaves the box with no view chosen.
    static void choose_view(const AnalysisWindowRig &rig, const QString &name)
    {
        auto *views = rig.find<QComboBox>("view_box");
        views->setCurrentIndex(views->findText(name));
    }

private slots:
    void initTestCase()
    {
        // A failure in initTestCase makes Qt Test skip the tests, so none runs without a folder to
        // write in.
        QVERIFY(dir.isValid());
        SaveFileDialog::chooser = [this](const SaveFileRequest &request) {
            // Counted before the request is checked, so refused and cancelled requests count too.
            ++save_requests;
            // A request with the wrong caption or filter is answered like a cancel, so the test
            // expecting a file then fails.
            if (request.caption != QStringLiteral("Save Table") || request.filter != QStringLiteral("CSV File (*.csv)"))
                return QString();
            return chosen_path;
        };
    }

    void init()
    {
        // The sandbox has to exist before the defaults are stored, and both come before the test
        // body, which may put its own values over them.
        sandbox = std::make_unique<SettingsSandbox>();
        store_default_tune_settings();
        build_warnings.clear();
        save_requests = 0;
    }

    void cleanup()
    {
        // The list was emptied in init(), so a warning here belongs to the test that has just run.
        QCOMPARE(build_warnings, QStringList());
        sandbox.reset();
    }

    void views_show_trims_records_and_changes()
    {
        auto rig = run_two_cells();
        auto *views = rig->find<QComboBox>("view_box");
        QCOMPARE(views->currentText(), QStringLiteral("Trim"));
        QCOMPARE(views->count(), 6);
        // Cells are listed row by row: 1000/50, 1000/100, 2000/50, 2000/100. Only the first has a
        // trim to show.
        QCOMPARE(rig->table_cells(), (QStringList{"109.4", "---", "---", "---"}));

        choose_view(*rig, "Records");
        // The last cell holds one record and yet had no trim above: having a record is not enough
        // to get one.
        QCOMPARE(rig->table_cells(), (QStringList{"6", "0", "0", "1"}));
        choose_view(*rig, "Change");
        // The change is the trim's distance from 100: 109.375 - 100 = 9.375, shown as +9.4.
        QCOMPARE(rig->table_cells(), (QStringList{"+9.4", "---", "---", "---"}));

        choose_view(*rig, "Confidence");
        // The last cell shows dashes here although its tooltip below says Low, because it has no
        // trim to be confident about.
        QCOMPARE(rig->table_cells(), (QStringList{"Low", "---", "---", "---"}));

        // Whatever the view, a cell's tooltip gives all its readings.
        auto *table = rig->find<QTableWidget>("trim_table");
        for (const char *view : {"Trim", "Records", "Change", "Confidence"}) {
            choose_view(*rig, view);
            QCOMPARE(table->item(0, 0)->toolTip(),
                     QStringLiteral("Trim: 109.4\nRecords: 6\nSpread: 0.0\nConfidence: Low\nChange: +9.4%"));
            QCOMPARE(table->item(1, 1)->toolTip(),
                     QStringLiteral("Trim: ---\nRecords: 1\nSpread: ---\nConfidence: Low\nChange: none"));
        }

        // Geometric sums weights; the view stays as chosen when the method changes.
        choose_view(*rig, "Records");
        // Under the method chosen at first this cell read 6, a plain count; a sum of weights has a
        // decimal point.
        rig->find<QComboBox>("method_box")->setCurrentIndex(0);
        QVERIFY(rig->table_cells().first().contains(QLatin1Char('.')));
    }

    // "Average of..." asks which column to average, runs again to read it, and shows its average on the same
    // cells; Copy takes the average as shown.
    void average_of_a_chosen_column()
    {
        auto rig = run_two_cells();
        auto *views = rig->find<QComboBox>("view_box");
        QCOMPARE(views->itemText(views->count() - 1), QStringLiteral("Average of..."));
        ModalAnswerer answerer;
        QStringList offered;
        // Armed before the key press because the dialog opens and is answered inside it:
        // answered() is already 1 when keyClick returns.
        answerer.answer_next([&offered](QWidget *dialog) {
            auto *input = qobject_cast<QInputDialog *>(dialog);
            // Another kind of dialog is closed rather than left waiting for input; offered then
            // stays empty and its comparison below fails.
            if (!input) {
                dialog->close();
                return;
            }
            offered = input->comboBoxItems();
            input->setTextValue(QStringLiteral("MAP"));
            input->accept();
        });
        views->setFocus();
        // End moves to the last entry as a user would, which emits activated as well as
        // currentIndexChanged; the setCurrentIndex in choose_view emits only the latter.
        QTest::keyClick(views, Qt::Key_End);
        QCOMPARE(answerer.answered(), 1);
        QCOMPARE(offered, (QStringList{"RPM", "MAP", "BLM", "KNOCK"}));
        QCOMPARE(views->currentText(), QStringLiteral("Average of..."));
        const auto *table = rig->find<QTableWidget>("trim_table");
        // The item is tested for null first, since the table may have no items while the run is
        // under way. QTRY_VERIFY keeps the event loop turning until the average appears.
        QTRY_VERIFY(table->item(0, 0) && table->item(0, 0)->text() == QStringLiteral("30.00")); // after the run
        QCOMPARE(rig->table_cells(), (QStringList{"30.00", "---", "---", "---"}));
        QCOMPARE(table->item(0, 0)->toolTip(),
                 QStringLiteral("Average: 30.00\nRecords: 6"));
        QTest::mouseClick(rig->find<QPushButton>("copy_table_button"), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("\t50\t100\n1000\t30.00\t---\n2000\t---\t---\n"));

        // Back to the trims.
        choose_view(*rig, "Trim");
        QCOMPARE(rig->table_cells(), (QStringList{"109.4", "---", "---", "---"}));
    }

    // A big run's table is computed on another thread: meanwhile the new layout shows its axes with empty
    // cells and the window goes on answering; then the same table as computed at once appears.
    void big_tables_are_computed_in_the_background()
    {
        auto rig = run_two_cells();
        const QStringList at_once = rig->table_cells();
        // The threshold is static, shared by every window in the process, so its value is kept
        // here and put back after the table arrives.
        const int kept = AnalysisWindow::background_table_vectors;
        // At 0 even this small run counts as big, so no large fixture is needed.
        AnalysisWindow::background_table_vectors = 0;
        rig->find<QComboBox>("method_box")->setCurrentIndex(0);
        QVERIFY(rig->window.table_pending());
        QCOMPARE(rig->find<QTableWidget>("trim_table")->item(0, 0), nullptr);
        // A change while one is computed: only the last one's table is shown.
        rig->find<QComboBox>("method_box")->setCurrentIndex(1);
        // Views change while the table is still pending. The last choice is Trim with method 1,
        // the state in which at_once was read, so the two lists can be compared.
        choose_view(*rig, "Records");
        choose_view(*rig, "Trim");
        QTRY_VERIFY(!rig->window.table_pending());
        AnalysisWindow::background_table_vectors = kept;
        QCOMPARE(rig->table_cells(), at_once);
    }

    // A change limit set in the settings holds the Change view and the rewrite alike, and both say so.
    void change_limit_holds_the_view_and_the_rewrite()
    {
        // Both settings are stored before the window is built. The next init() stores the defaults
        // again, so they do not reach other tests.
        SettingsStore::open()->setValue("TUNE_MAX_CHANGE_PERCENT", 5);
        // With the default threshold the cell would be of low confidence and the rewrite would
        // skip it, so the limit would have nothing to hold.
        SettingsStore::open()->setValue("TUNE_CONFIDENCE_RECORDS", 1); // six records of one trim: High
        auto rig = run_two_cells();
        choose_view(*rig, "Change");
        // The run asks for +9.375 percent and the limit of 5 cuts it to +5.0. The tooltip still
        // gives the trim itself as 109.4.
        QCOMPARE(rig->table_cells(), (QStringList{"+5.0", "---", "---", "---"}));
        auto *table = rig->find<QTableWidget>("trim_table");
        QCOMPARE(table->item(0, 0)->toolTip(), QStringLiteral("Trim: 109.4\nRecords: 6\nSpread: 0.0\nConfidence: "
                                                              "High\nChange: +5.0% (held by the change limit)"));
        // The colour is copied out before the view changes, and the item is fetched again
        // afterwards, so no item pointer is kept across the refill.
        const QColor held = table->item(0, 0)->background().color();
        choose_view(*rig, "Trim");
        QVERIFY(table->item(0, 0)->background().color() != held);

        // The paste holds cells only, without axes, in the table's own two by two shape. Its first
        // number has one decimal, and so has the answer: 50.0 * 1.05 = 52.5.
        QGuiApplication::clipboard()->setText("50.0\t60\n70\t80");
        ModalAnswerer answerer;
        answerer.answer_message_box(QMessageBox::Ok);
        QTest::mouseClick(rig->find<QPushButton>("modify_clipboard_button"), Qt::LeftButton);
        QCOMPARE(answerer.answered(), 1);
        QCOMPARE(answerer.message_text(),
                 QStringLiteral("The table in the clipboard has been modified.  Go to your tuning software and paste "
                                "the changes.\nThe change limit of +/- 5% held 1 cell.\n1 cell changed, 0 left "
                                "unchanged for low confidence."));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("52.5\t60\n70\t80"));
    }

    // Six records are too few for confidence by default: the trim is shown hatched and faded, and the rewrite
    // leaves its cell alone unless told to change low-confidence cells too.
    void low_confidence_cells_are_hatched_and_left_by_the_rewrite()
    {
        auto rig = run_two_cells();
        auto *table = rig->find<QTableWidget>("trim_table");
        // The hatch marks a trim of low confidence. The Records view has no brush on the same
        // cell, because a count is shown as it is.
        QCOMPARE(table->item(0, 0)->background().style(), Qt::BDiagPattern);
        choose_view(*rig, "Records");
        QCOMPARE(table->item(0, 0)->background().style(), Qt::NoBrush);
        choose_view(*rig, "Confidence");
        QTest::mouseClick(rig->find<QPushButton>("copy_table_button"), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("\t50\t100\n1000\tLow\t---\n2000\t---\t---\n"));

        auto *change_low = rig->find<QCheckBox>("change_low_confidence_box");
        QCOMPARE(change_low->text(), QStringLiteral("Change low-confidence cells too"));
        QVERIFY(!change_low->isChecked());
        const QString success = QStringLiteral(
            "The table in the clipboard has been modified.  Go to your tuning software and paste the changes.");
        ModalAnswerer answerer;
        answerer.answer_message_box(QMessageBox::Ok);
        QGuiApplication::clipboard()->setText("50\t60\n70\t80");
        QTest::mouseClick(rig->find<QPushButton>("modify_clipboard_button"), Qt::LeftButton);
        // The cell with one record is not counted as left alone: it has no trim, so there was no
        // change to hold back.
        QCOMPARE(answerer.message_text(), success + "\n0 cells changed, 1 left unchanged for low confidence.");
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("50\t60\n70\t80"));

        QTest::mouseClick(change_low, Qt::LeftButton);
        QVERIFY(change_low->isChecked());
        answerer.answer_message_box(QMessageBox::Ok);
        // The same paste is put back so both rewrites start alike. The default limit does not hold
        // this change: 50 * 1.09375 = 54.6875, which comes back as 55.
        QGuiApplication::clipboard()->setText("50\t60\n70\t80");
        QTest::mouseClick(rig->find<QPushButton>("modify_clipboard_button"), Qt::LeftButton);
        // The count runs on over both message boxes, one for each rewrite.
        QCOMPARE(answerer.answered(), 2);
        QCOMPARE(answerer.message_text(), success + "\n1 cell changed, 0 left unchanged for low confidence.");
        // Answered in the paste's own form: whole numbers stay whole.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("55\t60\n70\t80"));
    }

    void copy_table_puts_the_shown_view_with_its_axes_on_the_clipboard()
    {
        auto rig = run_two_cells();
        // A known text is placed first, so the comparison cannot pass on something left by an
        // earlier test.
        QGuiApplication::clipboard()->setText("before");
        QTest::mouseClick(rig->find<QPushButton>("copy_table_button"), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("\t50\t100\n1000\t109.4\t---\n2000\t---\t---\n"));
        choose_view(*rig, "Records");
        QTest::mouseClick(rig->find<QPushButton>("copy_table_button"), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("\t50\t100\n1000\t6\t0\n2000\t0\t1\n"));
    }

    void save_table_writes_the_shown_view_as_csv()
    {
        auto rig = run_two_cells();
        chosen_path = dir.filePath("table.csv");
        QTest::mouseClick(rig->find<QPushButton>("save_table_button"), Qt::LeftButton);
        QCOMPARE(save_requests, 1);
        QFile saved(chosen_path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), QByteArray(",50,100\n1000,109.4,---\n2000,---,---\n"));
        // The same QFile is opened again below, and open() fails on a file that is already open.
        saved.close();

        choose_view(*rig, "Records");
        QTest::mouseClick(rig->find<QPushButton>("save_table_button"), Qt::LeftButton);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // An exact match shows that the second save replaced the first file's content and did not
        // add to it.
        QCOMPARE(saved.readAll(), QByteArray(",50,100\n1000,6,0\n2000,0,1\n"));

        // Cancelling the dialog writes nothing.
        chosen_path.clear();
        QTest::mouseClick(rig->find<QPushButton>("save_table_button"), Qt::LeftButton);
        // Three clicks gave three requests: the cancelled one also reached the chooser.
        QCOMPARE(save_requests, 3);
    }

    // Save Result... writes the run's result where the user chose; a folder that does not exist is named in a
    // message and nothing is written.
    void save_result_writes_the_run_or_says_why()
    {
        auto rig = run_two_cells();
        QString result_path = dir.filePath("pass.json");
        // The chooser is shared by all the tests and installed only once, so the table version is
        // kept and put back at the end. The replacement refers to this function's locals and must
        // not outlive them.
        const SaveFileDialog::Chooser table_chooser = SaveFileDialog::chooser;
        SaveFileDialog::chooser = [&](const SaveFileRequest &request) {
            return request.caption == QStringLiteral("Save Result") && request.filter == "Korvane Result (*.json)"
                ? result_path
                : QString();
        };
        QTest::mouseClick(rig->find<QPushButton>("save_result_button"), Qt::LeftButton);
        QFile saved(result_path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray json = saved.readAll();
        QVERIFY(json.contains("\"korvane_result\": 1"));
        // The file keeps the full value, 109.375, which the table rounds to 109.4.
        QVERIFY(json.contains("\"correction\": 109.375"));
        QVERIFY(json.contains("\"method\": \"Strict Cell\""));

        // The chooser holds result_path by reference, so this assignment alone changes its next
        // answer.
        result_path = dir.filePath("no such folder/pass.json");
        ModalAnswerer answerer;
        answerer.answer_message_box(QMessageBox::Ok);
        QTest::mouseClick(rig->find<QPushButton>("save_result_button"), Qt::LeftButton);
        QCOMPARE(answerer.answered(), 1);
        QCOMPARE(answerer.message_title(), QStringLiteral("Cannot save the result"));
        QVERIFY(!QFile::exists(result_path));
        SaveFileDialog::chooser = table_chooser;
    }

    void a_table_that_cannot_be_written_says_why()
    {
        auto rig = run_two_cells();
        chosen_path = dir.filePath("no such folder/table.csv");
        ModalAnswerer answerer;
        answerer.answer_message_box(QMessageBox::Ok);
        QTest::mouseClick(rig->find<QPushButton>("save_table_button"), Qt::LeftButton);
        QCOMPARE(answerer.answered(), 1);
        QCOMPARE(answerer.message_title(), QStringLiteral("Cannot save the table"));
        // Only the start of the message is compared, up to the path and colon; the reason that
        // follows is left open.
        QVERIFY2(answerer.message_text().startsWith(QStringLiteral("Cannot write ") + chosen_path + ": "),
                 qPrintable(answerer.message_text()));
        QVERIFY(!QFile::exists(chosen_path));
    }
};

// The moc include below is needed because a class with Q_OBJECT is defined in this .cpp and not in
// a header.
QTEST_MAIN(TestAnalysisWindowViews)
#include "test_analysis_window_views.moc"
