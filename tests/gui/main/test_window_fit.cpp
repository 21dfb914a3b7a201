/*
 * Drives a real MainWindow through its buttons. One case loads a log with long column names and
 * measures the mapping fields; the other moves and resizes two windows, closes them and compares
 * their places on reopening. The log comes through a replaced file chooser, set once for the whole
 * run. Each case gets a new settings sandbox, and cleanup() fails a case whose windows raised
 * warnings while being built.
 */
#include "gui/main/MainWindow.h"

#include "gui/analysis/AnalysisWindow.h"
#include "gui/main/LogFileDialog.h"
#include "support/FixtureFolder.h"
#include "support/SettingsSandbox.h"
#include "support/WarningCollector.h"
#include "support/WidgetLookup.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

const QString long_rpm = QStringLiteral("Engine Speed (High Res)(rpm)");
const QString long_map = QStringLiteral("Manifold Absolute Pressure(kpa)");

} // namespace

// The main window shows what it holds whole, and both windows open where the user left them.
class TestWindowFit : public QObject {
    Q_OBJECT

    std::unique_ptr<SettingsSandbox> sandbox;
    FixtureFolder dir;
    QString long_names_log;
    QStringList build_warnings;

    // Waits for exposure because the cases read widths and geometry straight away. It stops with
    // qFatal, as QVERIFY returns without a value and cannot be used in a function that returns
    // one.
    std::unique_ptr<MainWindow> open_main_window()
    {
        auto window = build_form<MainWindow>(build_warnings);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qFatal("the main window did not show");
        return window;
    }

    // Finds the row by its label text. A layout item that is no widget, such as a spacer, gives a
    // null widget and is passed over; a missing row ends the run, so callers need no null check.
    static QLineEdit *mapping_field(const MainWindow &window, const QString &parameter)
    {
        auto *container = find_widget<QVBoxLayout>(&window, "mapping_rows");
        for (int index = 0; index < container->count(); ++index) {
            QWidget *row = container->itemAt(index)->widget();
            if (row && row->findChild<QLabel *>("parameter_label")->text() == parameter)
                return row->findChild<QLineEdit *>("column_field");
        }
        qFatal("no mapping row");
    }

    static bool shows_whole(const QLineEdit &field)
    {
        return field.fontMetrics().horizontalAdvance(field.text()) < field.contentsRect().width();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        long_names_log = dir.write("long.csv", (QStringLiteral("Time,") + long_rpm + QLatin1Char(',') + long_map
                                                + QStringLiteral(",Left BLM\n0,800,40,128\n"))
                                                   .toUtf8());
        LogFileDialog::chooser = [this](const LogFileRequest &) { return QStringList{long_names_log}; };
    }

    void init()
    {
        sandbox = std::make_unique<SettingsSandbox>();
        build_warnings.clear();
    }

    void cleanup()
    {
        QCOMPARE(build_warnings, QStringList());
        sandbox.reset();
    }

    void long_column_names_show_whole_with_their_tooltip()
    {
        auto window = open_main_window();
        QTest::mouseClick(find_widget<QPushButton>(window.get(), "add_log_button"), Qt::LeftButton);
        for (const auto &[parameter, name] : {std::pair{"RPM", long_rpm}, std::pair{"MAP", long_map}}) {
            QLineEdit *field = mapping_field(*window, QLatin1String(parameter));
            QCOMPARE(field->text(), name);
            QCOMPARE(field->toolTip(), name);
            QVERIFY2(shows_whole(*field), qPrintable(name));
        }

        // Narrowed, the field keeps the whole name for the tooltip; widened again, it shows it whole.
        QLineEdit *map_field = mapping_field(*window, QStringLiteral("MAP"));
        const int opened_width = window->width();
        // At the smallest width the layout asks for, the name must no longer fit. The short wait
        // lets the resize reach the child widgets before they are measured.
        window->resize(window->minimumSizeHint().width(), window->height());
        QTest::qWait(10);
        QVERIFY(!shows_whole(*map_field));
        QCOMPARE(map_field->text(), long_map);
        QCOMPARE(map_field->toolTip(), long_map);
        window->resize(opened_width, window->height());
        QTest::qWait(10);
        QVERIFY(shows_whole(*map_field));

        // An unmapped parameter has no name to show.
        QCOMPARE(mapping_field(*window, QStringLiteral("MAF"))->toolTip(), QString());
    }

    void windows_open_where_they_were_left()
    {
        QRect main_place;
        QRect analysis_place;
        {
            auto window = open_main_window();
            // Moves the window by 30 and 20 and makes it 100 wider (130 - 30) and 70 higher (90 -
            // 20). The place is read back rather than computed, in case the window settles on
            // another size.
            window->setGeometry(window->geometry().adjusted(30, 20, 130, 90));
            main_place = window->geometry();
            QTest::mouseClick(find_widget<QPushButton>(window.get(), "process_logs_button"), Qt::LeftButton);
            auto *analysis = top_level_window<AnalysisWindow>();
            // Shifts by 10 and 40, and shrinks by 60 in width and 100 in height.
            analysis->setGeometry(analysis->geometry().adjusted(10, 40, -50, -60));
            analysis_place = analysis->geometry();
            analysis->close();
            window->close();
        }
        // The first window was destroyed at the end of the block, so this one has to get its place
        // from what outlived it.
        auto window = open_main_window();
        QCOMPARE(window->geometry(), main_place);
        QTest::mouseClick(find_widget<QPushButton>(window.get(), "process_logs_button"), Qt::LeftButton);
        QCOMPARE(top_level_window<AnalysisWindow>()->geometry(), analysis_place);
    }
};

QTEST_MAIN(TestWindowFit)
#include "test_window_fit.moc"
