/*
 * Checks how tuning constants get from the settings store into the numbers an analysis works with.
 * Tests write raw entries through SettingsStore, then read them back one at a time with
 * stored_setting_value or all together with stored_tune_values_with_defaults; held_setting_value
 * and sane_setting_value are also called directly to pin rounding, limits and notes. The table
 * from tune_setting_table ties each key to its member, default and range. The tests share one
 * SettingsSandbox, cleared before every test and every data row, so an entry left by one cannot
 * change the next.
 */
#include "support/SettingsSandbox.h"
#include "core/tuning/SettingsStore.h"
#include "core/tuning/TuneSettings.h"

#include <QTest>

#include <algorithm>
#include <limits>

namespace {

// Exact comparison, sign of zero included; QCOMPARE on doubles is fuzzy.
QString exact(double value)
{
    // Seventeen significant digits are enough to give two different doubles two different texts,
    // so comparing the texts compares the values.
    return QString::number(value, 'g', 17);
}

} // namespace

class TestTuneSettings : public QObject {
    Q_OBJECT

    SettingsSandbox sandbox;

private slots:
    void init() { sandbox.clear(); }

    // A key or a member listed twice fails by name. The fixed count means that a setting added to
    // or taken from the table must be matched here.
    void table_covers_every_constant_once()
    {
        const QVector<TuneSetting> &table = tune_setting_table();
        QCOMPARE(table.size(), 27);
        QStringList keys;
        // Pointers to members compare equal when they name the same member, which is how
        // contains() finds two keys that would fill one field.
        QVector<double TuneValues::*> members;
        for (const TuneSetting &setting : table) {
            QVERIFY2(!keys.contains(setting.key), qPrintable(setting.key));
            QVERIFY2(!members.contains(setting.member), qPrintable(setting.key));
            keys.append(setting.key);
            members.append(setting.member);
        }
        QCOMPARE(table.first().key, QStringLiteral("TUNE_MAX_CHANGE_PERCENT"));
        QCOMPARE(table.last().key, QStringLiteral("TUNE_CELL_HYSTERSIS_MAP"));
    }

    // Gives every listed key a number of its own, so two members that swapped keys show up as two
    // wrong values instead of passing on equal ones.
    void each_member_is_read_from_its_own_key()
    {
        auto store = SettingsStore::open();
        // The order here must match the order of the members in got below, because position i
        // holds i + 1: TUNE_DISTANCE_RPM is first and stores 1, TUNE_INTEGRATOR_MAX is eleventh
        // and stores 11.
        const QStringList keys = {
            "TUNE_DISTANCE_RPM", "TUNE_DISTANCE_MAP", "TUNE_INTERPOLATOR_SLOPE", "TUNE_INTERPOLATOR_GAIN",
            "TUNE_INTERPOLATOR_NOISEFLOOR", "TUNE_MINIMUM_RECORDS", "TUNE_VISUAL_RICH_TRIM", "TUNE_VISUAL_LEAN_TRIM",
            "TUNE_INTEGRATOR_REDUCTION", "TUNE_PERCENT_INTEGRATOR_REDUCTION", "TUNE_INTEGRATOR_MAX", "TUNE_INTEGRATOR_MIN", "TUNE_KNOCK_COUNT_DIVISOR",
            "TUNE_MIN_KNOCK_CIRCLE_RADIUS", "TUNE_MAX_KNOCK_CIRCLE_RADIUS", "TUNE_CELL_HYSTERSIS_RPM",
            "TUNE_CELL_HYSTERSIS_MAP", "TUNE_STEADY_TPS_SPREAD", "TUNE_STEADY_MAP_SPREAD", "TUNE_STEADY_WINDOW",
            "TUNE_STEADY_HOLD_OFF", "TUNE_MAX_CHANGE_PERCENT", "TUNE_CONFIDENCE_RECORDS", "TUNE_CONFIDENCE_SPREAD"};
        for (int i = 0; i < keys.size(); ++i)
            store->setValue(keys.at(i), i + 1);
        const TuneValues v = stored_tune_values_with_defaults(*store);
        // Key and member names do not always agree: TUNE_STEADY_TPS_SPREAD, stored as 18, is read
        // into steady_throttle_spread.
        const QVector<double> got = {v.distance_rpm, v.distance_map, v.interpolator_slope, v.interpolator_gain,
            v.interpolator_noisefloor, v.minimum_records, v.visual_rich_trim, v.visual_lean_trim,
            v.integrator_reduction, v.percent_integrator_reduction, v.integrator_max, v.integrator_min, v.knock_count_divisor,
            v.min_knock_circle_radius, v.max_knock_circle_radius, v.cell_hystersis_rpm, v.cell_hystersis_map,
            v.steady_throttle_spread, v.steady_map_spread, v.steady_window, v.steady_hold_off, v.max_change_percent,
            v.confidence_records, v.confidence_spread};
        for (int i = 0; i < got.size(); ++i)
            QCOMPARE(got.at(i), double(i + 1));
    }

    // What the stored entry is (no defaults, no limits) and what every analysis reads (defaults, then held
    // as the window holds them, and to the setting's range).
    void stored_entry_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<double>("reloaded");
        QTest::addColumn<double>("with_defaults");
        // An invalid QVariant means that no entry is written. The single read then returns the
        // fallback of 0 passed to it, while the full read takes the default of 14.
        QTest::newRow("missing") << QVariant() << 0.0 << 14.0;
        QTest::newRow("plain text") << QVariant("7.5") << 7.5 << 7.5;
        QTest::newRow("number") << QVariant(98.0) << 98.0 << 98.0;
        QTest::newRow("blanks around") << QVariant(" 3 ") << 3.0 << 3.0;
        // The single read returns the stored 12345 untouched; the limit of 10000 applies only on
        // the way into TuneValues.
        QTest::newRow("above range") << QVariant("12345") << 12345.0 << 10000.0;
        QTest::newRow("below range") << QVariant("-20000.5") << -20000.5 << 0.0; // a radius is never negative
        QTest::newRow("five decimals") << QVariant("0.123456") << 0.123456 << 0.1235;
        QTest::newRow("zero") << QVariant("0") << 0.0 << 0.0;
        // Text that is present but unreadable counts as 0, not as missing, so the default of 14
        // does not step in.
        QTest::newRow("word") << QVariant("abc") << 0.0 << 0.0;
        QTest::newRow("empty text") << QVariant("") << 0.0 << 0.0;
        QTest::newRow("decimal comma") << QVariant("1,5") << 0.0 << 0.0;
        // These texts name floating-point values, yet they read as 0 like any other word.
        QTest::newRow("nan") << QVariant("nan") << 0.0 << 0.0;
        QTest::newRow("inf") << QVariant("inf") << 0.0 << 0.0;
        QTest::newRow("-inf") << QVariant("-inf") << 0.0 << 0.0;
    }

    void stored_entry()
    {
        QFETCH(QVariant, stored);
        QFETCH(double, reloaded);
        QFETCH(double, with_defaults);
        const QString key = QStringLiteral("TUNE_MAX_KNOCK_CIRCLE_RADIUS");
        {
            // The writer syncs and goes out of scope before the next store is opened, so the
            // values checked below come from what was stored and not from a change still pending
            // in the same object.
            auto writer = SettingsStore::open();
            if (stored.isValid())
                writer->setValue(key, stored);
            writer->sync();
        }
        auto store = SettingsStore::open();
        QCOMPARE(exact(stored_setting_value(*store, key, 0)), exact(reloaded));
        const TuneValues read = stored_tune_values_with_defaults(*store);
        QCOMPARE(exact(read.max_knock_circle_radius), exact(with_defaults));
        // No row stores this key, so it must show its default of 98 whatever the radius entry
        // holds.
        QCOMPARE(read.knock_count_divisor, 98.0);
        QVERIFY(!store->contains(QStringLiteral("TUNE_KNOCK_COUNT_DIVISOR"))); // reading writes nothing
    }

    // The first store is opened before the other one writes, and must still see the new entry and
    // its removal without being reopened. Once the entry is gone, the default of 135 is back.
    void reading_sees_later_writes_and_deletions()
    {
        auto store = SettingsStore::open();
        auto other = SettingsStore::open();
        other->setValue(QStringLiteral("TUNE_INTEGRATOR_MAX"), 140.0);
        QCOMPARE(stored_tune_values_with_defaults(*store).integrator_max, 140.0);
        other->remove(QStringLiteral("TUNE_INTEGRATOR_MAX"));
        QCOMPARE(stored_tune_values_with_defaults(*store).integrator_max, 135.0);
    }

    void held_value_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("held");
        QTest::newRow("in range") << 118.3 << 118.3;
        QTest::newRow("rounded") << 0.123456 << 0.1235;
        // Scaling by 10000 gives a product near 52100.5, which can round up to 5.2101; rounding
        // the decimal form to four places gives 5.21.
        QTest::newRow("decimal rounding, not scaled") << 5.21005 << 5.21;
        QTest::newRow("limited above") << 12345.0 << 10000.0;
        QTest::newRow("limited below") << -12345.0 << -10000.0;
        QTest::newRow("rounded up to the limit") << 9999.99996 << 10000.0;
        // The value rounds to zero but stays negative. An ordinary comparison calls -0.0 and 0.0
        // equal, so only the text from exact() can tell them apart.
        QTest::newRow("tiny negative keeps its sign") << -0.00001 << -0.0;
    }

    // held_setting_value knows no setting, so it applies the common limits of -10000 and 10000;
    // the narrower range of a single setting is the work of sane_setting_value.
    void held_value()
    {
        QFETCH(double, value);
        QFETCH(double, held);
        QCOMPARE(exact(held_setting_value(value)), exact(held));
    }

    // Every default is inside its range, so holding a setting to its range changes nothing a sane setting does.
    void defaults_are_inside_their_ranges()
    {
        for (const TuneSetting &setting : tune_setting_table()) {
            QString note;
            // The exact comparison also requires a default to have no more than four decimals,
            // since rounding would otherwise change it.
            QCOMPARE(exact(sane_setting_value(setting, setting.default_value, &note)), exact(setting.default_value));
            QCOMPARE(note, QString());
        }
    }

    void sane_value_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("used");
        QTest::addColumn<QString>("note");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        // 0.0001 is the smallest positive value that four decimals can hold, so as a lower limit
        // it keeps zero out.
        QTest::newRow("distance of zero") << "TUNE_DISTANCE_RPM" << 0.0 << 0.0001
            << "TUNE_DISTANCE_RPM is 0, outside its range 0.0001 to 10000: 0.0001 is used.";
        // The value rounds to 0 and so falls below the range, but the note quotes it as it was
        // before rounding.
        QTest::newRow("distance rounding to zero") << "TUNE_DISTANCE_MAP" << 1e-300 << 0.0001
            << "TUNE_DISTANCE_MAP is 1e-300, outside its range 0.0001 to 10000: 0.0001 is used.";
        QTest::newRow("negative slope") << "TUNE_INTERPOLATOR_SLOPE" << -0.5 << 0.0001
            << "TUNE_INTERPOLATOR_SLOPE is -0.5, outside its range 0.0001 to 10000: 0.0001 is used.";
        // NaN is neither below nor above a limit when compared, so plain limiting would let it
        // through; the expected outcome is the lower limit.
        QTest::newRow("divisor not a number") << "TUNE_KNOCK_COUNT_DIVISOR" << nan << 0.0001
            << "TUNE_KNOCK_COUNT_DIVISOR is nan, outside its range 0.0001 to 10000: 0.0001 is used.";
        QTest::newRow("infinite gain") << "TUNE_INTERPOLATOR_GAIN" << inf << 10000.0
            << "TUNE_INTERPOLATOR_GAIN is inf, outside its range -10000 to 10000: 10000 is used.";
        QTest::newRow("huge negative trim") << "TUNE_VISUAL_RICH_TRIM" << -1e300 << -10000.0
            << "TUNE_VISUAL_RICH_TRIM is -1e+300, outside its range -10000 to 10000: -10000 is used.";
        QTest::newRow("negative spread") << "TUNE_STEADY_MAP_SPREAD" << -1.0 << 0.0
            << "TUNE_STEADY_MAP_SPREAD is -1, outside its range 0 to 10000: 0 is used.";
        QTest::newRow("sane distance") << "TUNE_DISTANCE_RPM" << 5000.0 << 5000.0 << "";
        QTest::newRow("smallest distance") << "TUNE_DISTANCE_RPM" << 0.0001 << 0.0001 << "";
        QTest::newRow("negative gain") << "TUNE_INTERPOLATOR_GAIN" << -3.0 << -3.0 << "";
        // Zero is inside the range of this setting, unlike the distances above, so it passes
        // without a note.
        QTest::newRow("no change limit") << "TUNE_MAX_CHANGE_PERCENT" << 0.0 << 0.0 << "";
        // Rounding alone gives no note: 6875.00001 becomes 6875, and only leaving the range is
        // reported.
        QTest::newRow("rounded, not held") << "TUNE_DISTANCE_RPM" << 6875.00001 << 6875.0 << "";
    }

    // A value outside the setting's range is held at the limit, and the note names the key.
    void sane_value()
    {
        QFETCH(QString, key);
        QFETCH(double, value);
        QFETCH(double, used);
        QFETCH(QString, note);
        const auto setting = std::find_if(tune_setting_table().cbegin(), tune_setting_table().cend(),
                                          [&](const TuneSetting &s) { return s.key == key; });
        // A row with a misspelt key stops here, before the end iterator would be dereferenced.
        QVERIFY(setting != tune_setting_table().cend());
        QString given_note;
        QCOMPARE(exact(sane_setting_value(*setting, value, &given_note)), exact(used));
        QCOMPARE(given_note, note);
    }

    // Stored text that is not a number is named with what it holds.
    void stored_values_are_noted()
    {
        auto store = SettingsStore::open();
        store->setValue(QStringLiteral("TUNE_DISTANCE_RPM"), QStringLiteral("nan"));
        store->setValue(QStringLiteral("TUNE_INTERPOLATOR_GAIN"), QStringLiteral("fast"));
        store->setValue(QStringLiteral("TUNE_INTERPOLATOR_SLOPE"), QStringLiteral("0"));
        store->setValue(QStringLiteral("TUNE_DISTANCE_MAP"), QStringLiteral("100"));
        QStringList notes;
        // One note is expected per faulty entry. "nan" counts as 0 and is then raised to 0.0001,
        // yet only its text is reported; "fast" also counts as 0, which the gain's range allows;
        // the slope's 0 is a number, so its note is about the range. The distance of 100 is in
        // order and adds nothing.
        const TuneValues values = stored_tune_values_with_defaults(*store, &notes);
        QCOMPARE(values.distance_rpm, 0.0001);
        QCOMPARE(values.interpolator_gain, 0.0);
        QCOMPARE(values.interpolator_slope, 0.0001);
        QCOMPARE(values.distance_map, 100.0);
        QCOMPARE(notes, (QStringList{
            "TUNE_DISTANCE_RPM holds \"nan\", which is not a number: 0.0001 is used.",
            "TUNE_INTERPOLATOR_GAIN holds \"fast\", which is not a number: 0 is used.",
            "TUNE_INTERPOLATOR_SLOPE is 0, outside its range 0.0001 to 10000: 0.0001 is used.",
        }));
    }
};

// These tests need no widgets, so the guiless main runs them without a display.
QTEST_GUILESS_MAIN(TestTuneSettings)
#include "test_tune_settings.moc"
