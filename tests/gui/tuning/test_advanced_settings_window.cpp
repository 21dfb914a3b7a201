/*
 * Checks that the settings window, the stored keys and the values the analysis reads agree with
 * one another. A test builds the window on a store handle, acts on its rows, then reads the
 * outcome through a second handle and in several cases through an AnalysisSession. Values are held
 * to four decimals and to a range before they are shown or written. A stored value under test must
 * be in place before the window is built, because construction reads the store and writes back to
 * it. The sandbox is emptied before the handle is opened, and the handle is dropped after the
 * test's window is gone.
 */
#include "core/mapping/ReadNumber.h"
#include "support/SettingsSandbox.h"
#include "support/WarningCollector.h"
#include "core/tuning/SettingsStore.h"
#include "core/session/AnalysisSession.h"
#include "core/tuning/TuneSettings.h"
#include "gui/tuning/AdvancedSettingsWindow.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// Seventeen significant digits tell any two different finite doubles apart, so comparing these
// texts is an exact check. QCOMPARE on the doubles themselves would allow a small relative
// difference.
QString exact(double value)
{
    return QString::number(value, 'g', 17);
}

// Finds a row by the text of its key label, since all rows share one object name. Returns null
// when no row shows the key.
QWidget *row(QWidget &window, const QString &key)
{
    for (QWidget *candidate : window.findChildren<QWidget *>(QStringLiteral("setting_row"))) {
        if (candidate->findChild<QLabel *>(QStringLiteral("key_label"))->text() == key)
            return candidate;
    }
    return nullptr;
}

// Passes a missing row on as null. Callers use the result unchecked, so they must name a key that
// the window lists.
QDoubleSpinBox *value_box(QWidget &window, const QString &key)
{
    QWidget *found = row(window, key);
    return found ? found->findChild<QDoubleSpinBox *>(QStringLiteral("value_box")) : nullptr;
}

// Builds the window as the program does at start-up, collecting what Qt warned meanwhile.
std::unique_ptr<AdvancedSettingsWindow> start_window(QSettings &store, QStringList &warnings)
{
    // The collector lives only for this call, so the list covers what is reported during
    // construction. Messages from later edits or clicks are not in it.
    WarningCollector collector;
    auto window = std::make_unique<AdvancedSettingsWindow>(store);
    warnings = collector.messages();
    return window;
}

// Gives the TuneValues field that belongs to a key, for use with the .* operator, so a data row
// can name its setting by text alone. An unknown key ends the program through qFatal, which is why
// no return follows.
double TuneValues::*setting_member(const QString &key)
{
    for (const TuneSetting &setting : tune_setting_table()) {
        if (setting.key == key)
            return setting.member;
    }
    qFatal("no setting %s", qPrintable(key));
}

} // namespace

class TestAdvancedSettingsWindow : public QObject {
    Q_OBJECT

    SettingsSandbox sandbox;
    std::unique_ptr<QSettings> program_store; // the program's one handle, which the window is given

private slots:
    void init()
    {
        // Empty first, then open, so the handle given to the window starts on a store without
        // keys.
        sandbox.clear();
        program_store = SettingsStore::open();
    }
    void cleanup() { program_store.reset(); }

    void start_up_writes_every_default_before_the_window_is_shown()
    {
        QStringList warnings;
        const auto window = start_window(*program_store, warnings);
        QCOMPARE(warnings, QStringList());
        QVERIFY(!window->isVisible());
        auto store = SettingsStore::open();
        store->sync();
        // A default of 0 is the box's first value, so it is not written; a missing key reads as 0 anyway.
        for (const TuneSetting &s : tune_setting_table()) {
            if (s.default_value == 0)
                continue;
            QVERIFY2(store->contains(s.key), qPrintable(s.key));
            QCOMPARE(exact(read_number(store->value(s.key).toString())), exact(s.default_value));
        }
        // Reads the same defaults along the path the analysis takes, this time for the zero
        // defaults too, whose keys may be missing.
        const TuneValues read = AnalysisSession(*store).tune_values();
        for (const TuneSetting &s : tune_setting_table())
            QCOMPARE(exact(read.*s.member), exact(s.default_value));
    }

    // A stored value is shown as the box holds it; it is written back only when that differs from the box's
    // initial 0, so a stored zero or a text that is not a number stays as it was.
    void start_up_shows_and_writes_back_held_values_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<double>("shown");
        QTest::addColumn<bool>("rewritten");
        // The expected values follow from four decimals and the limits of plus and minus 10000:
        // 0.123456 becomes 0.1235, 0.00001 becomes 0 and 12345 becomes 10000. A row is marked as
        // rewritten exactly when the shown value is not 0.
        QTest::newRow("above range") << "12345" << 10000.0 << true;
        QTest::newRow("below range") << "-12345" << -10000.0 << true;
        QTest::newRow("five decimals") << "0.123456" << 0.1235 << true;
        QTest::newRow("zero") << "0.000" << 0.0 << false;
        QTest::newRow("rounds to zero") << "0.00001" << 0.0 << false;
        QTest::newRow("word") << "abc" << 0.0 << false;
        QTest::newRow("nan") << "nan" << 0.0 << false;
        QTest::newRow("decimal comma") << "2,5" << 0.0 << false;
    }

    void start_up_shows_and_writes_back_held_values()
    {
        QFETCH(QString, stored);
        QFETCH(double, shown);
        QFETCH(bool, rewritten);
        // The range of this setting includes 0 and negative values, so text that is not a number
        // can show as 0 without being moved to a limit.
        const QString key = QStringLiteral("TUNE_INTERPOLATOR_GAIN");
        auto store = SettingsStore::open();
        store->setValue(key, stored);
        QStringList warnings;
        const auto window = start_window(*program_store, warnings);
        QCOMPARE(warnings, QStringList());
        QCOMPARE(exact(value_box(*window, key)->value()), exact(shown));
        // A rewritten key is compared as a number. An untouched one is compared as text, because
        // "0.000" turned into "0" would be equal as a number and hide a write.
        if (rewritten)
            QCOMPARE(exact(read_number(store->value(key).toString())), exact(shown));
        else
            QCOMPARE(store->value(key).toString(), stored);
        // The analysis reads what the window shows.
        QCOMPARE(exact(AnalysisSession(*store).tune_values().interpolator_gain), exact(shown));
    }

    void a_value_out_of_its_range_is_held_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<double>("shown");
        QTest::addColumn<bool>("divisor");
        // A divisor may not be 0, so its lower limit is 0.0001, the smallest step that four
        // decimals can hold. "nan" counts as 0 and is then raised to the same limit, and so is
        // 1e-300 after rounding. The last two rows are not divisors: -3 is held at 0 and 1e300 at
        // 10000.
        QTest::newRow("distance of zero") << "TUNE_DISTANCE_RPM" << "0" << 0.0001 << true;
        QTest::newRow("slope rounding to zero") << "TUNE_INTERPOLATOR_SLOPE" << "1e-300" << 0.0001 << true;
        QTest::newRow("divisor not a number") << "TUNE_KNOCK_COUNT_DIVISOR" << "nan" << 0.0001 << true;
        QTest::newRow("negative hold-off") << "TUNE_STEADY_HOLD_OFF" << "-3" << 0.0 << false;
        QTest::newRow("huge minimum") << "TUNE_MINIMUM_RECORDS" << "1e300" << 10000.0 << false;
    }

    // A stored value the analysis cannot use is shown, written back and used at the limit of its range, and
    // a divisor's box takes no 0 typed into it.
    void a_value_out_of_its_range_is_held()
    {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(double, shown);
        QFETCH(bool, divisor);
        auto store = SettingsStore::open();
        store->setValue(key, stored);
        QStringList warnings;
        const auto window = start_window(*program_store, warnings);
        QCOMPARE(warnings, QStringList());
        QDoubleSpinBox *box = value_box(*window, key);
        QCOMPARE(exact(box->value()), exact(shown));
        QCOMPARE(exact(read_number(store->value(key).toString())), exact(shown));
        // The call binds tighter than .*, so the key is first turned into a field pointer, which
        // then picks that field from the values read.
        QCOMPARE(exact(AnalysisSession(*store).tune_values().*setting_member(key)), exact(shown));
        if (divisor) {
            // Return ends the edit, which makes the box settle on a value it accepts. After the
            // typed 0, both the box and the store must still have 0.0001.
            box->selectAll();
            QTest::keyClicks(box, QStringLiteral("0"));
            QTest::keyClick(box, Qt::Key_Return);
            QCOMPARE(exact(box->value()), exact(shown));
            QCOMPARE(exact(read_number(store->value(key).toString())), exact(shown));
        }
    }

    void rows_are_listed_last_added_first()
    {
        QStringList warnings;
        const auto window = start_window(*program_store, warnings);
        QCOMPARE(warnings, QStringList());
        QCOMPARE(window->windowTitle(), QStringLiteral("Advanced Settings"));
        auto *container = window->findChild<QVBoxLayout *>(QStringLiteral("setting_rows"));
        QVERIFY(container);
        const QVector<TuneSetting> &table = tune_setting_table();
        // The count must match exactly, so the layout may hold nothing but rows. A stretch or
        // spacer added to it would fail here.
        QCOMPARE(container->count(), table.size());
        for (int position = 0; position < table.size(); ++position) {
            // Counts back from the end of the table: with 16 entries, position 0 expects entry 15
            // and position 15 expects entry 0.
            const TuneSetting &expected = table.at(table.size() - 1 - position);
            QWidget *item = container->itemAt(position)->widget();
            QVERIFY(item);
            QCOMPARE(item->findChild<QLabel *>(QStringLiteral("key_label"))->text(), expected.key);
            QCOMPARE(item->findChild<QLabel *>(QStringLiteral("description_label"))->text(), expected.description);
            QCOMPARE(exact(item->findChild<QDoubleSpinBox *>(QStringLiteral("value_box"))->value()),
                     exact(expected.default_value));
        }
        // The loop takes its expectations from the table and cannot notice a reordered table. This
        // literal key pins down which entry is last.
        QCOMPARE(container->itemAt(0)->widget()->findChild<QLabel *>(QStringLiteral("key_label"))->text(),
                 QStringLiteral("TUNE_CELL_HYSTERSIS_MAP"));
        auto *list = window->findChild<QScrollArea *>(QStringLiteral("setting_rows_area"));
        QCOMPARE(list->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        // An icon made from a file name that cannot be loaded is still not null, so the test asks
        // for available sizes instead.
        QVERIFY(
            !window->findChild<QPushButton*>(QStringLiteral("reset_all_button"))->icon().availableSizes().isEmpty());
        QVERIFY(!window->findChild<QToolButton *>(QStringLiteral("default_button"))->icon().availableSizes().isEmpty());
    }

    void each_edit_is_written_at_once()
    {
        QStringList warnings;
        const auto window = start_window(*program_store, warnings);
        QCOMPARE(warnings, QStringList());
        auto store = SettingsStore::open();
        QDoubleSpinBox *box = value_box(*window, QStringLiteral("TUNE_KNOCK_COUNT_DIVISOR"));
        // One step up from the default has to be in the store as 98.01 straight away, without a
        // sync or the box losing focus.
        box->stepUp();
        QCOMPARE(exact(store->value(QStringLiteral("TUNE_KNOCK_COUNT_DIVISOR")).toDouble()), exact(98.01));
        box->selectAll();
        // No Return follows the typing, so the value must be written while the keys arrive.
        QTest::keyClicks(box, QStringLiteral("5.5"));
        QCOMPARE(store->value(QStringLiteral("TUNE_KNOCK_COUNT_DIVISOR")).toDouble(), 5.5);
        // The store gets the four-decimal value that the box holds, not the number passed in.
        box->setValue(1.234567);
        QCOMPARE(exact(store->value(QStringLiteral("TUNE_KNOCK_COUNT_DIVISOR")).toDouble()), exact(1.2346));
    }

    // The default is written even when the box already shows it, so a key removed or changed behind the
    // window's back is restored.
    void default_button_writes_even_an_unchanged_value()
    {
        QStringList warnings;
        const auto window = start_window(*program_store, warnings);
        QCOMPARE(warnings, QStringList());
        const QString key = QStringLiteral("TUNE_INTERPOLATOR_SLOPE");
        auto store = SettingsStore::open();
        // Changes the key through another handle, so the box still shows 0.0725. Setting a spin
        // box to the value it already has emits no change signal, so the button cannot depend on
        // that signal to write.
        store->setValue(key, 1.0);
        QTest::mouseClick(row(*window, key)->findChild<QToolButton*>(QStringLiteral("default_button")), Qt::LeftButton);
        QCOMPARE(exact(store->value(key).toDouble()), exact(0.0725));

        // Now the box itself differs from the default, so the button has to bring back both the
        // box and the key.
        value_box(*window, key)->setValue(2);
        QTest::mouseClick(row(*window, key)->findChild<QToolButton*>(QStringLiteral("default_button")), Qt::LeftButton);
        QCOMPARE(exact(value_box(*window, key)->value()), exact(0.0725));
        QCOMPARE(exact(store->value(key).toDouble()), exact(0.0725));
    }

    void reset_to_defaults_restores_and_writes_all_sixteen()
    {
        QStringList warnings;
        const auto window = start_window(*program_store, warnings);
        QCOMPARE(warnings, QStringList());
        // Only this box is moved away from its default. With the store cleared as well, the reset
        // must also write the settings whose boxes do not change.
        value_box(*window, QStringLiteral("TUNE_VISUAL_LEAN_TRIM"))->setValue(42);
        auto store = SettingsStore::open();
        store->clear();
        QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("reset_all_button")), Qt::LeftButton);
        for (const TuneSetting &s : tune_setting_table()) {
            QCOMPARE(exact(value_box(*window, s.key)->value()), exact(s.default_value));
            // A missing key reads as 0 here, so for a default of 0 this holds whether or not the
            // key was written.
            QCOMPARE(exact(store->value(s.key).toDouble()), exact(s.default_value));
        }
    }

    void deleted_key_reads_its_default_until_its_row_writes_again()
    {
        QStringList warnings;
        const auto window = start_window(*program_store, warnings);
        QCOMPARE(warnings, QStringList());
        auto store = SettingsStore::open();
        store->remove(QStringLiteral("TUNE_MAX_KNOCK_CIRCLE_RADIUS"));
        // One session is used before and after the edit. It returns 14 while the key is missing
        // and 12.5 once the row writes, so its values follow the store and are not fixed at
        // construction.
        const AnalysisSession session(*store);
        QCOMPARE(session.tune_values().max_knock_circle_radius, 14.0);
        QCOMPARE(session.tune_values().min_knock_circle_radius, 4.0);
        value_box(*window, QStringLiteral("TUNE_MAX_KNOCK_CIRCLE_RADIUS"))->setValue(12.5);
        QCOMPARE(session.tune_values().max_knock_circle_radius, 12.5);
    }

    void closing_only_hides_the_window()
    {
        QStringList warnings;
        const auto window = start_window(*program_store, warnings);
        QCOMPARE(warnings, QStringList());
        // The QPointer becomes null if the window is destroyed, which shows whether closing
        // deleted it. The unique_ptr owns the window, so a window that deleted itself on close
        // would be deleted twice.
        QPointer<QWidget> alive = window.get();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        value_box(*window, QStringLiteral("TUNE_INTEGRATOR_MIN"))->setValue(60);
        QVERIFY(window->close());
        QCoreApplication::processEvents();
        QVERIFY(alive);
        QVERIFY(!window->isVisible());
        window->show();
        // The edit made before closing is still in the box, because the same window is shown again
        // and not a new one.
        QCOMPARE(value_box(*window, QStringLiteral("TUNE_INTEGRATOR_MIN"))->value(), 60.0);
    }

    // The core's held value must be exactly what the row's own spin box makes of a value.
    void held_value_matches_the_spin_box_data()
    {
        QTest::addColumn<double>("value");
        // Decimal halves such as 1.00005 have no exact binary form, so the fourth decimal depends
        // on which side of the half the stored double lies. Near the top, 9999.99996 rounds to
        // 10000 while 9999.99994 rounds to 9999.9999.
        QTest::newRow("default") << 118.3;
        QTest::newRow("five decimals") << 0.123456;
        QTest::newRow("half up in binary") << 0.00005;
        QTest::newRow("half down in binary") << 1.00005;
        QTest::newRow("just under a half") << 5.21005;
        QTest::newRow("just under a half, small") << 0.42105;
        QTest::newRow("negative half") << -2.00015;
        QTest::newRow("tiny negative") << -0.00001;
        QTest::newRow("above range") << 12345.0;
        QTest::newRow("below range") << -12345.0;
        QTest::newRow("rounds onto the top") << 9999.99996;
        QTest::newRow("just below the top") << 9999.99994;
        QTest::newRow("many digits") << 3.14159265358979;
        QTest::newRow("huge") << 1e300;
    }

    void held_value_matches_the_spin_box()
    {
        QFETCH(double, value);
        QStringList warnings;
        const auto window = start_window(*program_store, warnings);
        QCOMPARE(warnings, QStringList());
        // held_setting_value() is given no key here, so the comparison needs a box without a
        // narrower range. The gain's box accepts everything from -10000 to 10000.
        QDoubleSpinBox *box = value_box(*window, QStringLiteral("TUNE_INTERPOLATOR_GAIN"));
        box->setValue(value);
        QCOMPARE(exact(held_setting_value(value)), exact(box->value()));
    }

    void unwritable_store_loses_writes_quietly()
    {
        QTemporaryDir dir;
        // A plain file stands where the store's folder should be, so no settings file can be
        // created below it.
        QFile blocker(dir.filePath(QStringLiteral("not-a-folder")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        SettingsStore::place_in(blocker.fileName());
        {
            // The handle from init() was opened on the sandbox, so the window needs one opened
            // after the move.
            const auto unwritable = SettingsStore::open();
            QStringList warnings;
            const auto window = start_window(*unwritable, warnings);
            QCOMPARE(warnings, QStringList());
            QCOMPARE(value_box(*window, QStringLiteral("TUNE_DISTANCE_MAP"))->value(), 118.3);
            value_box(*window, QStringLiteral("TUNE_DISTANCE_MAP"))->stepUp();
            QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("reset_all_button")), Qt::LeftButton);
            auto store = SettingsStore::open();
            // QSettings writes lazily, so sync() forces the attempt, and the status then confirms
            // that writing really fails here.
            store->sync();
            QCOMPARE(store->status(), QSettings::AccessError);
        }
        // The inner block has already destroyed the window and both handles, so nothing still uses
        // the blocked place when the sandbox folder is set again for later tests.
        SettingsStore::place_in(sandbox.folder());
    }
};

QTEST_MAIN(TestAdvancedSettingsWindow)
#include "test_advanced_settings_window.moc"
