/*
 * Tests one MappingRow against a live AnalysisSession: what it shows with and without a log, how
 * its two buttons change the mapping, and how it follows changes made to the session behind its
 * back. init() loads a log with a duplicated column into a new session, and make_row() builds the
 * row on that session. The column chooser is modal, so its answer is queued before the click that
 * opens it. Column numbers count from 0, and -1 means unmapped.
 */
#include "gui/mapping/MappingRow.h"

#include "core/mapping/ParameterDictionary.h"
#include "core/session/AnalysisSession.h"
#include "core/tuning/SettingsStore.h"
#include "support/FixtureFolder.h"
#include "support/ModalAnswerer.h"
#include "support/SettingsSandbox.h"
#include "support/WarningCollector.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// Header of a log with a duplicated column name; RPM is detected through its first alias "Engine Speed".
const QStringList header{"Time", "RPM", "Engine Speed", "Left BLM", "MAP", "Engine Speed"};

// Filled in while the dialog is up, so the caller's object must live until the chooser has been
// answered.
struct ChooserSeen {
    QString caption;
    QWidget *parent = nullptr;
};

// Picks the given entry of the column chooser and presses SELECT; a null name presses Cancel.
void answer_chooser(ModalAnswerer &answerer, const QString &name, ChooserSeen *seen = nullptr)
{
    // Must be queued before the click that opens the chooser, because that click does not return
    // until the modal dialog is closed. The name is captured by value, but seen as a plain
    // pointer.
    answerer.answer_next([name, seen](QWidget *dialog) {
        if (seen) {
            seen->caption = dialog->findChild<QLabel *>("purpose_label")->text();
            seen->parent = dialog->parentWidget();
        }
        if (name.isNull()) {
            QTest::mouseClick(dialog->findChild<QPushButton *>("cancel_button"), Qt::LeftButton);
            return;
        }
        // The last of several equal entries is selected. For the duplicated Engine Speed the
        // expected column is still 2, so the name decides and not the entry picked. Without a
        // match, SELECT is pressed with nothing selected.
        const auto found = dialog->findChild<QListWidget *>("column_list")->findItems(name, Qt::MatchExactly);
        if (!found.isEmpty())
            found.last()->setSelected(true);
        QTest::mouseClick(dialog->findChild<QPushButton *>("select_button"), Qt::LeftButton);
    });
}

} // namespace

class TestMappingRow : public QObject {
    Q_OBJECT

    SettingsSandbox sandbox;
    FixtureFolder dir;
    QString log_path;
    // Declared before the session, which is built from it, so that it is destroyed after it.
    std::unique_ptr<QSettings> store;
    std::unique_ptr<AnalysisSession> session;
    QStringList build_warnings;

    // The row works on the current session, so it must not be used once that session is replaced
    // or reset. The cases hold it in a local variable, which ends before cleanup() runs.
    std::unique_ptr<MappingRow> make_row(ParameterId id)
    {
        auto row = build_form<MappingRow>(build_warnings, id, *session);
        row->show();
        return row;
    }

    static QLineEdit *map_field(MappingRow &row) { return row.findChild<QLineEdit *>("column_field"); }
    static QToolButton *button(MappingRow &row, const char *name) { return row.findChild<QToolButton *>(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        const QByteArray records = "0,1,800,128,40,800\r\n1,1,900,130,42,900\r\n";
        log_path = dir.write("duplicate_column.csv", header.join(QLatin1Char(',')).toUtf8() + "\r\n" + records);
        store = SettingsStore::open();
    }

    // Every case starts from a session whose reference log has the header above.
    void init()
    {
        session = std::make_unique<AnalysisSession>(*store);
        // A result that tests false means the log was added. The header check then guards the
        // column numbers the cases rely on.
        QVERIFY(!session->add_log(log_path));
        QCOMPARE(session->dictionary().header(), header);
        build_warnings.clear();
    }

    void cleanup()
    {
        // Comes before the comparison because a failing QCOMPARE returns from the function at
        // once.
        session.reset();
        QCOMPARE(build_warnings, QStringList());
    }

    void form()
    {
        auto row = make_row(ParameterId::BlmBankA);
        QCOMPARE(row->objectName(), QStringLiteral("mapping_row"));
        QCOMPARE(row->findChild<QLabel *>("parameter_label")->text(), QStringLiteral("BLM Bank A"));
        QCOMPARE(row->findChild<QLabel *>("equals_label")->text(), QStringLiteral("="));
        QVERIFY(map_field(*row)->isReadOnly());
        QCOMPARE(button(*row, "choose_column_button")->toolTip(),
                 QStringLiteral("<html><head/><body><p>Alter the current field mapping.</p></body></html>"));
        QCOMPARE(button(*row, "detect_column_button")->toolTip(),
                 QStringLiteral("<html><head/><body><p>Perform auto-detection routine again</p></body></html>"));
        QVERIFY(!button(*row, "choose_column_button")->icon().pixmap(16).isNull());
        QVERIFY(!button(*row, "detect_column_button")->icon().pixmap(16).isNull());
    }

    void no_log_shows_unknown()
    {
        QVERIFY(!session->remove_log(log_path));
        auto row = make_row(ParameterId::Rpm);
        // The second pass repeats the checks after a press of the detect button, which stays
        // enabled but must find nothing without a log.
        for (int press = 0; press < 2; ++press) {
            QCOMPARE(row->column(), -1);
            QCOMPARE(map_field(*row)->text(), QStringLiteral("UNKNOWN"));
            QVERIFY(!map_field(*row)->isEnabled());
            QVERIFY(!button(*row, "choose_column_button")->isEnabled());
            QVERIFY(button(*row, "detect_column_button")->isEnabled());
            QTest::mouseClick(button(*row, "detect_column_button"), Qt::LeftButton);
        }
    }

    void detected_and_undetected_columns()
    {
        auto rpm = make_row(ParameterId::Rpm);
        QCOMPARE(rpm->column(), 2);
        QCOMPARE(map_field(*rpm)->text(), QStringLiteral("Engine Speed"));
        QVERIFY(map_field(*rpm)->isEnabled());
        QVERIFY(button(*rpm, "choose_column_button")->isEnabled());

        auto maf = make_row(ParameterId::Maf);
        QCOMPARE(maf->column(), -1);
        QCOMPARE(map_field(*maf)->text(), QStringLiteral("UNKNOWN"));
        QVERIFY(!map_field(*maf)->isEnabled());
        // With a log loaded but no matching column, the user can still choose one by hand; without
        // a log this button is disabled.
        QVERIFY(button(*maf, "choose_column_button")->isEnabled());
    }

    void choosing_by_hand_data()
    {
        QTest::addColumn<QString>("chosen"); // a null text cancels the chooser
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("shown");
        QTest::newRow("another column") << "MAP" << 4 << "MAP";
        QTest::newRow("duplicate name maps the leftmost") << "Engine Speed" << 2 << "Engine Speed";
        QTest::newRow("--NONE-- unmaps") << "--NONE--" << -1 << "UNKNOWN";
        // An empty text is not null, so this case goes on to press SELECT, unlike the cancel case
        // below.
        QTest::newRow("nothing selected unmaps") << "" << -1 << "UNKNOWN";
        QTest::newRow("cancel keeps the column") << QString() << 2 << "Engine Speed";
    }

    void choosing_by_hand()
    {
        QFETCH(QString, chosen);
        QFETCH(int, column);
        QFETCH(QString, shown);
        // The row starts on the detected column 2, which is what the cancel case must keep.
        auto row = make_row(ParameterId::Rpm);
        ModalAnswerer answerer;
        ChooserSeen seen;
        answer_chooser(answerer, chosen, &seen);
        QTest::mouseClick(button(*row, "choose_column_button"), Qt::LeftButton);
        QCOMPARE(answerer.answered(), 1);
        QCOMPARE(seen.caption, QStringLiteral("Select parameter matching RPM"));
        QCOMPARE(seen.parent, row.get());
        QCOMPARE(row->column(), column);
        // The choice is the session's, which the analysis reads.
        QCOMPARE(session->columns().column(ParameterId::Rpm), column);
        QCOMPARE(map_field(*row)->text(), shown);
        QCOMPARE(map_field(*row)->isEnabled(), column >= 0);
        // The detection is left as it was, and the auto button returns to it.
        QCOMPARE(session->dictionary().detect_parameter(ParameterId::Rpm), 2);
        QTest::mouseClick(button(*row, "detect_column_button"), Qt::LeftButton);
        QCOMPARE(row->column(), 2);
        QCOMPARE(session->columns().column(ParameterId::Rpm), 2);
        QCOMPARE(map_field(*row)->text(), QStringLiteral("Engine Speed"));
    }

    // An unmapped row says which column came closest and why it was not taken.
    void unmapped_row_names_the_closest_column()
    {
        const QString tie = dir.write("tie.csv", "Time,ECU Engine RPM,Eng Spd,MAP\nskipped\n0,800,810,40\n1,900,910,42\n");
        // Replaces the session from init() so that the tie log is the only one loaded. This has to
        // happen before the row is made, or the row would be left with the destroyed session.
        session = std::make_unique<AnalysisSession>(*store);
        QVERIFY(!session->add_log(tie));
        auto row = make_row(ParameterId::Rpm);
        QCOMPARE(map_field(*row)->text(), QStringLiteral("UNKNOWN"));
        // The two tied columns are named from left to right: ECU Engine RPM is column 1 and Eng
        // Spd column 2.
        QCOMPARE(row->toolTip(), QStringLiteral("Closest column: ECU Engine RPM, not taken: it ties with Eng Spd"));
    }

    void reload_follows_a_new_header()
    {
        auto row = make_row(ParameterId::Map);
        QCOMPARE(row->column(), 4);
        QVERIFY(!session->remove_log(log_path));
        // The row was built while the log was loaded, so it has to give up column 4 here.
        row->reload_column();
        QCOMPARE(row->column(), -1);
        QCOMPARE(map_field(*row)->text(), QStringLiteral("UNKNOWN"));
        QVERIFY(!button(*row, "choose_column_button")->isEnabled());
    }

    // The main window asks the row to show the session's column after the session changed it.
    void shown_column_follows_the_session()
    {
        auto row = make_row(ParameterId::Map);
        QVERIFY(!session->remove_log(log_path));
        // One row lives through both changes: removing the log must disable choosing, and adding
        // it back must bring column 4 again without a new row.
        row->show_column();
        QCOMPARE(map_field(*row)->text(), QStringLiteral("UNKNOWN"));
        QVERIFY(!button(*row, "choose_column_button")->isEnabled());
        QVERIFY(!session->add_log(log_path));
        row->show_column();
        QCOMPARE(row->column(), 4);
        QCOMPARE(map_field(*row)->text(), QStringLiteral("MAP"));
        QVERIFY(button(*row, "choose_column_button")->isEnabled());
    }
};

QTEST_MAIN(TestMappingRow)
#include "test_mapping_row.moc"
