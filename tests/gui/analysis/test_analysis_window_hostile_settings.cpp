/*
 * Runs the analysis window over a log of odd readings, once for each row of stored tuning values,
 * and checks that no text or shape it produces is non-finite. A data row names a setting key and a
 * value. The test writes that value to the settings store, builds the window, runs the analysis,
 * then reads the log, the table and the knock map. The settings must be stored before the window
 * is built and run, and the map is drawn only after the run.
 */
#include "core/tuning/SettingsStore.h"
#include "core/tuning/TuneSettings.h"
#include "support/AnalysisWindowRig.h"
#include "support/FixtureFolder.h"
#include "support/OddReadingsLog.h"
#include "support/SceneItems.h"
#include "support/SettingsSandbox.h"
#include "support/WarningCollector.h"

#include <QComboBox>
#include <QGraphicsView>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <memory>

namespace {

// Matches anywhere in a text and in either case, so an ordinary word such as "information" would
// also fail the check.
const QRegularExpression not_finite_text(QStringLiteral("nan|inf"), QRegularExpression::CaseInsensitiveOption);

} // namespace

// Tuning values no analysis can use, stored by hand, and readings beyond a float's range: every table view, cell
// tooltip and knock circle the window shows holds finite numbers only, and the analysis log names each key it
// had to hold.
class TestAnalysisWindowHostileSettings : public QObject {
    Q_OBJECT

    SettingsSandbox sandbox;
    FixtureFolder dir;
    QString log_path;

    // Steps the real combo boxes through each method and view pair and collects the table's texts
    // after each change. The window is left on the last pair.
    static QStringList shown_texts(const AnalysisWindowRig &rig)
    {
        QStringList texts;
        auto *methods = rig.find<QComboBox>("method_box");
        auto *views = rig.find<QComboBox>("view_box");
        auto *table = rig.find<QTableWidget>("trim_table");
        for (int method = 0; method < methods->count(); ++method) {
            methods->setCurrentIndex(method);
            for (int view = 0; view < views->count(); ++view) {
                views->setCurrentIndex(view);
                for (int row = 0; row < table->rowCount(); ++row) {
                    for (int column = 0; column < table->columnCount(); ++column) {
                        const QTableWidgetItem *item = table->item(row, column);
                        if (item) // "Average of..." shows no cells until a column is chosen
                            texts << item->text() << item->toolTip();
                    }
                }
            }
        }
        return texts;
    }

private slots:
    void initTestCase()
    {
        log_path = dir.write("odd.csv", odd_readings_log());
    }

    // Qt Test calls this before each data row, so values stored for one row can't reach the next.
    void init() { sandbox.clear(); }

    void only_finite_numbers_are_shown_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("named");
        // An empty key means the value goes to all settings. 1e-300 and -1e300 are finite as
        // doubles, but their magnitudes are too small and too large for a float.
        for (const char *text : {"0", "nan", "inf", "1e-300", "-1e300"})
            QTest::newRow(qPrintable(QStringLiteral("every setting ") + text)) << QString() << text << true;
        QTest::newRow("distance of zero") << "TUNE_DISTANCE_RPM" << "0" << true;
        QTest::newRow("slope of zero") << "TUNE_INTERPOLATOR_SLOPE" << "0" << true;
        QTest::newRow("divisor not a number") << "TUNE_KNOCK_COUNT_DIVISOR" << "nan" << true;
        // The control row: a usable value must not be named in the log.
        QTest::newRow("sane distance") << "TUNE_DISTANCE_RPM" << "5000" << false;
    }

    void only_finite_numbers_are_shown()
    {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(bool, named);
        {
            // The store lives only in this block, so it is closed before the window is built.
            const auto store = SettingsStore::open();
            for (const TuneSetting &setting : tune_setting_table()) {
                if (key.isEmpty() || setting.key == key)
                    store->setValue(setting.key, stored);
            }
        }
        QStringList warnings;
        auto rig = build_form<AnalysisWindowRig>(warnings);
        QCOMPARE(warnings, QStringList());
        rig->add_log(log_path);
        rig->run();
        QVERIFY2(rig->log_text().contains(
                     "Skipped 3 trim vectors and knock points with readings beyond any finite number."),
                 qPrintable(rig->log_text()));
        // Rows that spoil all settings check one key as a sample. The space added after it keeps a
        // longer key with the same beginning from matching.
        const QString checked_key = key.isEmpty() ? QStringLiteral("TUNE_DISTANCE_MAP") : key;
        QCOMPARE(rig->log_text().contains(checked_key + QLatin1Char(' ')), named);

        for (const QString &text : shown_texts(*rig))
            QVERIFY2(!text.contains(not_finite_text), qPrintable(text));
        rig->find<QTabWidget>("page_tabs")->setCurrentIndex(2);
        QTest::mouseClick(rig->find<QPushButton>("knock_map_button"), Qt::LeftButton);
        const QStringList circles = circle_tooltips(*rig->find<QGraphicsView>("knock_view")->scene());
        // Without this, an empty map would pass the loop below unchecked.
        QVERIFY(!circles.isEmpty());
        for (const QString &tooltip : circles)
            QVERIFY2(!tooltip.contains(not_finite_text), qPrintable(tooltip));
        // A tooltip can read well while its circle has a broken position or size, so the geometry
        // of grid and circles is checked too.
        for (const QGraphicsItem *item : rig->find<QGraphicsView>("knock_view")->scene()->items()) {
            const QRectF box = item->sceneBoundingRect();
            QVERIFY(std::isfinite(box.x()) && std::isfinite(box.y()) && std::isfinite(box.width())
                    && std::isfinite(box.height()));
        }
    }
};

QTEST_MAIN(TestAnalysisWindowHostileSettings)
#include "test_analysis_window_hostile_settings.moc"
