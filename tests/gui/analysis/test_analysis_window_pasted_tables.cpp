#include "gui/analysis/AnalysisWindow.h"

#include "core/tuning/SettingsStore.h"
#include "gui/tuning/AdvancedSettingsWindow.h"
#include "gui/widgets/SaveFileDialog.h"
#include "support/AnalysisWindowRig.h"
#include "support/TwoCellRun.h"
#include "support/FixtureFolder.h"
#include "support/ModalAnswerer.h"
#include "support/SettingsSandbox.h"
#include "support/StoreDefaultTuneSettings.h"
#include "support/WarningCollector.h"

#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <memory>

// Tables pasted as editors and spreadsheets copy them, the layouts made of their axes, the Change view
// following the change limit, and files saved as the type chosen in the dialog.
class TestAnalysisWindowPastedTables : public QObject {
    Q_OBJECT

    std::unique_ptr<SettingsSandbox> sandbox;
    FixtureFolder dir;
    QStringList build_warnings;

    // Six records are too few for confidence: the rewrite is told to change low-confidence cells too.
    std::unique_ptr<AnalysisWindowRig> run_two_cells()
    {
        auto rig = ::run_two_cells(dir, build_warnings);
        QTest::mouseClick(rig->find<QCheckBox>("change_low_confidence_box"), Qt::LeftButton);
        return rig;
    }

    static QStringList header_labels(const QTableWidget &table, Qt::Orientation orientation)
    {
        QStringList labels;
        const int count = orientation == Qt::Horizontal ? table.columnCount() : table.rowCount();
        for (int i = 0; i < count; ++i) {
            const QTableWidgetItem *item =
                orientation == Qt::Horizontal ? table.horizontalHeaderItem(i) : table.verticalHeaderItem(i);
            labels.append(item ? item->text() : QString());
        }
        return labels;
    }

    // Presses "Modify Clipboard Data" over `pasted` and answers the message box.
    static QString modify(const AnalysisWindowRig &rig, const QString &pasted, QMessageBox::StandardButton answer,
                          QString *message)
    {
        QGuiApplication::clipboard()->setText(pasted);
        ModalAnswerer answerer;
        answerer.answer_message_box(answer);
        QTest::mouseClick(rig.find<QPushButton>("modify_clipboard_button"), Qt::LeftButton);
        if (answerer.answered() != 1)
            return QStringLiteral("no message box");
        *message = answerer.message_text();
        return QGuiApplication::clipboard()->text();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
    }

    void init()
    {
        sandbox = std::make_unique<SettingsSandbox>();
        store_default_tune_settings();
        build_warnings.clear();
    }

    void cleanup()
    {
        QCOMPARE(build_warnings, QStringList());
        sandbox.reset();
    }

    // A paste with axes is corrected on its own breakpoints, whichever layout is selected, and answered in its
    // own form: title line, RPM across, decimal comma and CR LF stay; only the cells change.
    void paste_with_axes_is_corrected_on_its_breakpoints_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("answer");
        QTest::newRow("RPM across, decimal comma, title line, CR LF")
            << "[Table3D]\r\n\t1000\t2000\t3000\r\n50\t50,0\t50,0\t50,0\r\n100\t50,0\t50,0\t50,0\r\n"
            << "[Table3D]\r\n\t1000\t2000\t3000\r\n50\t54,7\t50,0\t50,0\r\n100\t50,0\t50,0\t50,0\r\n";
        QTest::newRow("RPM down, semicolons, bar")
            << "rpm;0.5;1.0\n1000;40;40\n2000;40;40\n" << "rpm;0.5;1.0\n1000;44;40\n2000;40;40\n";
    }

    void paste_with_axes_is_corrected_on_its_breakpoints()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, answer);
        auto rig = run_two_cells();
        auto *layouts = rig->find<QComboBox>("table_layout_box");
        layouts->setCurrentIndex(layouts->count() - 1); // a built-in layout of another shape
        QString message;
        QCOMPARE(modify(*rig, pasted, QMessageBox::Ok, &message), answer);
        QVERIFY2(message.startsWith(QStringLiteral("The table in the clipboard has been modified.")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("Corrected on the pasted breakpoints")), qPrintable(message));
    }

    // Pasted axes that are the shown layout's own take the trims the user typed over the table, whichever way
    // round the paste has them.
    void paste_on_the_shown_axes_takes_the_typed_trims()
    {
        auto rig = run_two_cells();
        rig->find<QTableWidget>("trim_table")->item(1, 0)->setText("90.0"); // 2000 RPM, 50 kPa
        QString message;
        QCOMPARE(modify(*rig, "\t1000\t2000\n50\t50.0\t50.0\n100\t50.0\t50.0\n", QMessageBox::Ok, &message),
                 QStringLiteral("\t1000\t2000\n50\t54.7\t45.0\n100\t50.0\t50.0\n"));
    }

    // What cannot be understood is left as it was, and the message says what was expected.
    void paste_that_cannot_be_understood_is_left_untouched()
    {
        auto rig = run_two_cells();
        const QString pasted = QStringLiteral("\t50\t100\n1000\t50\t50\n2000\t50\n");
        QSignalSpy changes(QGuiApplication::clipboard(), &QClipboard::dataChanged);
        QString message;
        QCOMPARE(modify(*rig, pasted, QMessageBox::Abort, &message), pasted);
        QCOMPARE(message, QStringLiteral("Row 3 of the pasted table has 2 fields; expected a breakpoint and 2 cells, "
                                         "one for each breakpoint of the first row.\nNo modifications were made."));
        QCOMPARE(changes.size(), 1); // the test's own paste
    }

    // "Use as layout" makes a user layout of the pasted axes, shown as pasted, and selects it; pasted axes
    // beyond the size limit make none.
    void use_as_layout_makes_a_layout_of_the_pasted_axes()
    {
        auto rig = run_two_cells();
        auto *layouts = rig->find<QComboBox>("table_layout_box");
        const int before = layouts->count();
        QGuiApplication::clipboard()->setText("[Table3D]\n\t800\t1600\t3200\n0.3\t1\t1\t1\n1\t1\t1\t1\n");
        QTest::mouseClick(rig->find<QPushButton>("use_as_layout_button"), Qt::LeftButton);
        QCOMPARE(layouts->count(), before + 1);
        QCOMPARE(layouts->currentText(), QStringLiteral("Pasted 3 x 2"));
        auto *table = rig->find<QTableWidget>("trim_table");
        QCOMPARE(header_labels(*table, Qt::Horizontal), (QStringList{"800", "1600", "3200"}));
        QCOMPARE(header_labels(*table, Qt::Vertical), (QStringList{"30", "100"}));
        QVERIFY(rig->find<QPushButton>("edit_layout_button")->isEnabled());
        // Kept in the store like any user layout, under a name of its own the second time.
        QTest::mouseClick(rig->find<QPushButton>("use_as_layout_button"), Qt::LeftButton);
        QCOMPARE(layouts->currentText(), QStringLiteral("Pasted 3 x 2 (2)"));
        QCOMPARE(SettingsStore::open()->value("N_USER_PRESETS").toInt(), 3);

        QString huge = QStringLiteral("[Table3D]\n");
        for (int load = 0; load <= 300; ++load)
            huge += QLatin1Char('\t') + QString::number(load);
        huge += QStringLiteral("\n1000") + QStringLiteral("\t50").repeated(301) + QLatin1Char('\n');
        QGuiApplication::clipboard()->setText(huge);
        ModalAnswerer answerer;
        answerer.answer_message_box(QMessageBox::Abort);
        QTest::mouseClick(rig->find<QPushButton>("use_as_layout_button"), Qt::LeftButton);
        QCOMPARE(answerer.answered(), 1);
        QCOMPARE(answerer.message_text(),
                 QStringLiteral("The pasted table has 1 RPM and 301 load breakpoints; a table layout holds at most "
                                "300 per axis.\nNo layout was made."));
        QCOMPARE(layouts->count(), before + 2);
    }

    // A new change limit typed in Advanced Settings shows in the Change view at once, and Modify Clipboard
    // Data does what the view shows.
    void change_view_follows_the_change_limit_at_once()
    {
        auto rig = run_two_cells();
        auto *views = rig->find<QComboBox>("view_box");
        views->setCurrentIndex(views->findText("Change"));
        QCOMPARE(rig->table_cells(), (QStringList{"+9.4", "---", "---", "---"}));

        auto settings = build_form<AdvancedSettingsWindow>(build_warnings, rig->session.settings_store());
        QDoubleSpinBox *limit = nullptr;
        for (QLabel *key : settings->findChildren<QLabel *>("key_label")) {
            if (key->text() == QStringLiteral("TUNE_MAX_CHANGE_PERCENT"))
                limit = key->parentWidget()->findChild<QDoubleSpinBox *>("value_box");
        }
        QVERIFY(limit);
        limit->selectAll();
        QTest::keyClicks(limit, "5");
        QTRY_COMPARE(rig->table_cells(), (QStringList{"+5.0", "---", "---", "---"}));
        QCOMPARE(views->currentText(), QStringLiteral("Change"));

        QString message;
        QCOMPARE(modify(*rig, "50.0\t60\n70\t80", QMessageBox::Ok, &message), QStringLiteral("52.5\t60\n70\t80"));
        QVERIFY2(message.contains(QStringLiteral("The change limit of +/- 5% held 1 cell.\n")), qPrintable(message));
    }

    // The file type chosen in the dialog decides, and a name typed without an extension gets its suffix.
    void saved_files_take_the_type_chosen_in_the_dialog_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QByteArray>("starts");
        QTest::newRow("SVG image") << "save_image_button" << "SVG Image (*.svg)" << "map" << "map.svg"
                                   << QByteArray("<?xml");
        QTest::newRow("PNG image") << "save_image_button" << "PNG Image (*.png)" << "picture" << "picture.png"
                                   << QByteArray("\x89PNG");
        QTest::newRow("SVG chosen, PNG named") << "save_image_button" << "SVG Image (*.svg)" << "named.png"
                                               << "named.png" << QByteArray("\x89PNG");
        QTest::newRow("table") << "save_table_button" << "CSV File (*.csv)" << "table" << "table.csv"
                               << QByteArray(",50,100\n");
    }

    void saved_files_take_the_type_chosen_in_the_dialog()
    {
        QFETCH(QString, button);
        QFETCH(QString, type);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QFETCH(QByteArray, starts);
        auto rig = run_two_cells();
        if (button == QStringLiteral("save_image_button"))
            rig->find<QTabWidget>("page_tabs")->setCurrentIndex(2);
        const QString typed_path = dir.filePath(typed);
        QVector<SaveFileRequest> requests;
        // The user types the name and picks the file type in the dialog.
        SaveFileDialog::chooser = [&](const SaveFileRequest &request) {
            requests.append(request);
            return SaveFileChoice(typed_path, type);
        };
        QTest::mouseClick(rig->find<QPushButton>(qPrintable(button)), Qt::LeftButton);
        QCOMPARE(requests.size(), 1);
        QVERIFY(requests.first().filter.contains(type));
        QFile file(dir.filePath(written));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(written));
        QVERIFY(file.readAll().startsWith(starts));
        if (written != typed)
            QVERIFY(!QFile::exists(typed_path));
    }
};

QTEST_MAIN(TestAnalysisWindowPastedTables)
#include "test_analysis_window_pasted_tables.moc"
