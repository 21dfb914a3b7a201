/*
 * Covers table layouts from text to storage: reading and writing axis text, the validity rule, the
 * list of user and built-in layouts, and the check of breakpoints typed in an editor.
 * TableLayoutList builds its entries from the settings store on rebuild, with the user presets
 * first and the built-ins after them. Creating, saving and deleting go through to numbered store
 * keys, so many tests compare the list with the raw keys. Every test gets a fresh sandbox and
 * store handle from init, and rebuild has to run before a list is used.
 */
#include "core/analysis/layouts/BreakpointEntries.h"
#include "core/analysis/layouts/BuiltinPresets.h"
#include "core/analysis/layouts/TableLayoutList.h"
#include "core/analysis/layouts/TableLayoutRules.h"
#include "core/analysis/layouts/UserPresetStore.h"
#include "support/SettingsSandbox.h"
#include "core/tuning/SettingsStore.h"

#include <QSettings>
#include <QTest>

#include <memory>

using Axis = QVector<qint32>;

namespace {

QStringList names_of(const TableLayoutList &list)
{
    QStringList names;
    for (int i = 0; i < list.size(); ++i)
        names.append(list.at(i)->name);
    return names;
}

// The order matters: tests compare it with the list as a whole, and position 4 must be the default
// layout.
const QStringList builtin_names{
    "$EE : Lower VE Table (400-2000RPM)", "$EE : Upper VE Table (2000-7000RPM)", "$0D : Main VE Table",
    "$61 : Main VE Table", "$Generic : Default", "$Generic : Engine Load (%)",
    "$Generic : MAF per Revolution (mg/rev)"};

// Builds a layout ready to hand over to create_user_preset, which takes ownership. It sets no
// user_index, as the number is given on creation.
std::unique_ptr<TableLayout> user_layout(const QString &name, Axis map, Axis rpm, bool flipped = false)
{
    auto layout = std::make_unique<TableLayout>();
    layout->name = name;
    layout->map_axis = std::move(map);
    layout->rpm_axis = std::move(rpm);
    layout->flipped = flipped;
    return layout;
}

} // namespace

class TestTableLayouts : public QObject {
    Q_OBJECT

    std::unique_ptr<SettingsSandbox> sandbox;
    // Declared after the sandbox so that it is destroyed before it; QSettings writes pending
    // changes when it is destroyed, and the place it writes to must still exist then.
    std::unique_ptr<QSettings> store;

private slots:
    void init()
    {
        // QtTest calls init before each test function and each data row. The sandbox has to be in
        // place before the store is opened.
        sandbox = std::make_unique<SettingsSandbox>();
        store = SettingsStore::open();
    }

    void cleanup()
    {
        // The handle goes first, for the same reason as the order of the members.
        store.reset();
        sandbox.reset();
    }

    void reads_axis_text_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Axis>("axis");
        QTest::newRow("plain") << "10,20,30" << Axis{10, 20, 30};
        QTest::newRow("trailing comma gives an empty piece") << "10,20," << Axis{10, 20, 0};
        QTest::newRow("empty text is one empty piece") << "" << Axis{0};
        QTest::newRow("blanks around digits") << " 400,\t600 " << Axis{400, 600};
        // A piece that is not a whole decimal integer becomes 0 instead of being dropped, so the
        // later breakpoints keep their positions.
        QTest::newRow("not an integer") << "4k,12.5,1e3,abc" << Axis{0, 0, 0, 0};
        QTest::newRow("CR and LF end pieces") << "10\r20\n30" << Axis{10, 20, 30};
        // The comma inside the quotes still splits, leaving the pieces "10 and 20" with a stray
        // quote each, and both read as 0.
        QTest::newRow("quotes are no grouping") << "\"10,20\",30" << Axis{0, 0, 30};
        // The text holds one backslash. The first piece is 10 followed by it, which is no integer,
        // and the second is 20.
        QTest::newRow("backslash is no escape") << "10\\,20" << Axis{0, 20};
        // Values just past either 32-bit limit read as 0; they are neither clamped nor wrapped.
        // The lowest value is written as a subtraction because 2147483648 is no int literal and
        // would not fit the braces.
        QTest::newRow("32-bit limits") << "2147483647,-2147483648,2147483648,-2147483649"
                                       << Axis{2147483647, -2147483647 - 1, 0, 0};
    }

    void reads_axis_text()
    {
        QFETCH(QString, text);
        QFETCH(Axis, axis);
        QCOMPARE(read_axis_text(text), axis);
    }

    void writes_axis_text()
    {
        QCOMPARE(axis_to_text({10, 20, 30}), QStringLiteral("10,20,30"));
        QCOMPARE(axis_to_text({-5, 0, 2147483647}), QStringLiteral("-5,0,2147483647"));
        QCOMPARE(axis_to_text({}), QString());
    }

    void validity_data()
    {
        QTest::addColumn<Axis>("axis");
        QTest::addColumn<bool>("valid");
        // A valid axis starts at 0 or above and rises strictly. An axis without values breaks
        // neither rule, so it passes.
        QTest::newRow("empty") << Axis{} << true;
        QTest::newRow("rising from 0") << Axis{0, 10, 20} << true;
        QTest::newRow("one value") << Axis{5} << true;
        QTest::newRow("negative start") << Axis{-1, 10} << false;
        QTest::newRow("equal neighbours") << Axis{20, 20} << false;
        QTest::newRow("falling") << Axis{20, 10} << false;
        QTest::newRow("falls late") << Axis{10, 20, 30, 25} << false;
    }

    void validity()
    {
        QFETCH(Axis, axis);
        QFETCH(bool, valid);
        // The same axis is tried on either side, so a check that looked at only one of them would
        // fail. The other side is valid in both layouts, which leaves the tested axis to decide
        // the result.
        TableLayout on_map;
        on_map.map_axis = axis;
        on_map.rpm_axis = {100, 200};
        QCOMPARE(is_valid_layout(on_map), valid);
        TableLayout on_rpm;
        on_rpm.rpm_axis = axis;
        QCOMPARE(is_valid_layout(on_rpm), valid);
    }

    void make_layout_keeps_what_it_is_given()
    {
        // 30,20 falls and would fail is_valid_layout; make_layout only parses and stores, so
        // checking is left to the caller. The -1 marks a layout that is no user preset.
        const TableLayout layout = make_layout("x", QStringLiteral("30,20"), QStringLiteral("5"), true);
        QCOMPARE(layout.map_axis, (Axis{30, 20}));
        QCOMPARE(layout.rpm_axis, Axis{5});
        QCOMPARE(layout.name, QStringLiteral("x"));
        QVERIFY(layout.flipped);
        QCOMPARE(layout.user_index, -1);
    }

    void empty_store_lists_the_builtins()
    {
        TableLayoutList list(*store);
        list.rebuild();
        QCOMPARE(names_of(list), builtin_names);
        QCOMPARE(list.default_layout(), list.at(4));
        // Each pair is the RPM count, then the MAP count, in the order of builtin_names.
        const QVector<QPair<int, int>> sizes{{9, 17}, {17, 17}, {16, 11}, {8, 9}, {26, 21}, {22, 19}, {22, 21}};
        for (int i = 0; i < list.size(); ++i) {
            QCOMPARE(list.at(i)->user_index, -1);
            QCOMPARE(list.at(i)->rpm_axis.size(), sizes[i].first);
            QCOMPARE(list.at(i)->map_axis.size(), sizes[i].second);
            // Only "$61 : Main VE Table", at index 3, is flipped.
            QCOMPARE(list.at(i)->flipped, i == 3);
            QVERIFY(is_valid_layout(*list.at(i)));
        }
        QCOMPARE(list.at(4)->rpm_axis.first(), 200);
        QCOMPARE(list.at(4)->rpm_axis.last(), 10000);
        QCOMPARE(list.at(4)->map_axis.first(), 10);
        QCOMPARE(list.at(4)->map_axis.last(), 110);
        QCOMPARE(list.find_name("$61 : Main VE Table"), list.at(3));
        QCOMPARE(list.find_name("nothing"), nullptr);
        // An index past either end gives a null pointer, so callers have to test the result of
        // at().
        QCOMPARE(list.at(list.size()), nullptr);
        QCOMPARE(list.at(-1), nullptr);
    }

    void user_preset_keys()
    {
        // The number goes between the prefix and the suffix without padding: 12 gives
        // USER_PRESET12_RPM.
        QCOMPARE(UserPresetStore::key(0, UserPresetStore::name_suffix), QStringLiteral("USER_PRESET0_NAME"));
        QCOMPARE(UserPresetStore::key(12, UserPresetStore::rpm_suffix), QStringLiteral("USER_PRESET12_RPM"));
        QCOMPARE(UserPresetStore::key(3, UserPresetStore::map_suffix), QStringLiteral("USER_PRESET3_MAP"));
        QCOMPARE(UserPresetStore::key(7, UserPresetStore::flipped_suffix), QStringLiteral("USER_PRESET7_FLIPPED"));
    }

    void absent_keys_take_defaults()
    {
        // Only the count is stored, so every field of preset 0 has to fall back to its own
        // default.
        store->setValue("N_USER_PRESETS", 1);
        TableLayoutList list(*store);
        list.rebuild();
        QCOMPARE(list.size(), 1 + builtin_names.size());
        const TableLayout &preset = *list.at(0);
        QCOMPARE(preset.name, QStringLiteral("User Preset"));
        QCOMPARE(preset.map_axis, (Axis{10, 20, 30, 40, 50, 80, 100}));
        QCOMPARE(preset.rpm_axis, (Axis{1000, 2000, 3000, 4000, 5000, 6000}));
        QVERIFY(!preset.flipped);
        QCOMPARE(preset.user_index, 0);
        QCOMPARE(list.default_layout()->name, QStringLiteral("$Generic : Default"));
    }

    void stored_presets_load_as_they_are()
    {
        store->setValue("N_USER_PRESETS", 2);
        store->setValue("USER_PRESET0_NAME", "broken");
        // The text ends in an empty piece, so the axis becomes 10, 20, 0. It falls at the end and
        // is invalid, yet loading neither rejects nor repairs it.
        store->setValue("USER_PRESET0_MAP", "10,20,");
        store->setValue("USER_PRESET0_RPM", " 400,4k");
        store->setValue("USER_PRESET0_FLIPPED", true);
        store->setValue("USER_PRESET1_MAP", "");
        // The count of 2 covers numbers 0 and 1 only, so these keys are ignored and
        // find_user_preset(2) finds nothing.
        store->setValue("USER_PRESET2_NAME", "beyond N");
        TableLayoutList list(*store);
        list.rebuild();
        QCOMPARE(names_of(list), QStringList({"broken", "User Preset"}) + builtin_names);
        QCOMPARE(list.at(0)->map_axis, (Axis{10, 20, 0}));
        QCOMPARE(list.at(0)->rpm_axis, (Axis{400, 0}));
        QVERIFY(list.at(0)->flipped);
        QCOMPARE(list.at(1)->map_axis, Axis{0});
        QCOMPARE(list.find_user_preset(1), list.at(1));
        QCOMPARE(list.find_user_preset(2), nullptr);
    }

    void huge_stored_layouts_are_held_to_the_size_limit_data()
    {
        QTest::addColumn<int>("map_count");
        QTest::addColumn<int>("rpm_count");
        QTest::addColumn<QString>("note");
        QTest::newRow("at the limit") << max_breakpoints_per_axis << max_breakpoints_per_axis << QString();
        // One axis over the limit is enough for a note, and the note states the stored counts of
        // both, even the 16 that fit.
        QTest::newRow("one too many") << max_breakpoints_per_axis + 1 << 16
                                      << "Table layout \"huge\" has 301 MAP and 16 RPM breakpoints; only the first 300 "
                                         "of each axis are used.";
        QTest::newRow("tens of thousands") << 50000 << 200000
                                           << "Table layout \"huge\" has 50000 MAP and 200000 RPM breakpoints; only "
                                              "the first 300 of each axis are used.";
    }

    // A layout of more breakpoints than any table can show is listed with its first breakpoints only, and said
    // so; the store keeps it as it was.
    void huge_stored_layouts_are_held_to_the_size_limit()
    {
        QFETCH(int, map_count);
        QFETCH(int, rpm_count);
        QFETCH(QString, note);
        // Gives count values 0, 10, 20 and so on, so the value at index i is 10 * i and a cut list
        // shows where it was cut.
        const auto axis_text = [](int count) {
            Axis axis;
            for (int i = 0; i < count; ++i)
                axis.append(10 * i);
            return axis_to_text(axis);
        };
        store->setValue("N_USER_PRESETS", 1);
        store->setValue("USER_PRESET0_NAME", "huge");
        store->setValue("USER_PRESET0_MAP", axis_text(map_count));
        store->setValue("USER_PRESET0_RPM", axis_text(rpm_count));
        TableLayoutList list(*store);
        list.rebuild();
        QCOMPARE(list.at(0)->map_axis.size(), qMin(map_count, max_breakpoints_per_axis));
        QCOMPARE(list.at(0)->rpm_axis.size(), qMin(rpm_count, max_breakpoints_per_axis));
        // With 200000 stored values the last one kept is 10 * 299 = 2990: the front of the axis
        // survives, not a sample of it.
        QCOMPARE(list.at(0)->rpm_axis.last(), 10 * (qMin(rpm_count, max_breakpoints_per_axis) - 1));
        QCOMPARE(list.notes(), note.isEmpty() ? QStringList() : QStringList{note});
        // Cutting happens in the list only. If loading wrote the short axis back, the user's
        // stored breakpoints would be lost.
        QCOMPARE(store->value("USER_PRESET0_RPM").toString(), axis_text(rpm_count));
    }

    void damaged_preset_count_is_held_in_range_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("user_layouts");
        // The stored count is held between 0 and 1000, and text that is no number counts as 0.
        QTest::newRow("negative") << QVariant(-5) << 0;
        QTest::newRow("not a number") << QVariant("many") << 0;
        QTest::newRow("huge") << QVariant(2147483647) << 1000;
    }

    // A damaged store must not make the list build billions of layouts, nor store a preset under -5.
    void damaged_preset_count_is_held_in_range()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, user_layouts);
        store->setValue("N_USER_PRESETS", stored);
        TableLayoutList list(*store);
        list.rebuild();
        QCOMPARE(list.size(), user_layouts + builtin_names.size());
        // A new preset takes its number from the count. Starting from -5 it must be stored as
        // number 0 and leave a count of 1.
        if (user_layouts == 0) {
            list.create_user_preset(std::make_unique<TableLayout>(make_layout("new", u"20,40", u"1000,2000", false)));
            QCOMPARE(store->value("USER_PRESET0_NAME").toString(), QStringLiteral("new"));
            QCOMPARE(store->value("N_USER_PRESETS").toInt(), 1);
        }
    }

    void creates_user_presets_in_order()
    {
        TableLayoutList list(*store);
        list.rebuild();
        // The list owns the layout and returns a plain pointer to it. This one is still read after
        // the second creation, so adding a preset must not move or replace earlier entries.
        TableLayout *a = list.create_user_preset(user_layout("A", {20, 40}, {1000, 2000}));
        TableLayout *b = list.create_user_preset(user_layout("B", {10, 30, 50}, {500, 900}, true));
        QCOMPARE(a->user_index, 0);
        QCOMPARE(b->user_index, 1);
        // Listed at once where a rebuild lists them: after the other user presets, before the built-ins.
        QCOMPARE(names_of(list), QStringList({"A", "B"}) + builtin_names);
        // Two user presets stand before the built-ins, so B's position equals its number, 1.
        QCOMPARE(list.position_of(b), 1);

        // Nothing is flushed by hand between the creation and this read, so create_user_preset
        // itself has to make the keys visible.
        const auto other = SettingsStore::open(); // what any other handle sees at once
        QCOMPARE(other->value("N_USER_PRESETS").toInt(), 2);
        QCOMPARE(other->value("USER_PRESET0_NAME").toString(), QStringLiteral("A"));
        QCOMPARE(other->value("USER_PRESET0_MAP").toString(), QStringLiteral("20,40"));
        QCOMPARE(other->value("USER_PRESET0_RPM").toString(), QStringLiteral("1000,2000"));
        QCOMPARE(other->value("USER_PRESET0_FLIPPED").toBool(), false);
        QCOMPARE(other->value("USER_PRESET1_NAME").toString(), QStringLiteral("B"));
        QCOMPARE(other->value("USER_PRESET1_MAP").toString(), QStringLiteral("10,30,50"));
        QCOMPARE(other->value("USER_PRESET1_FLIPPED").toBool(), true);

        // Reading everything back from the store must give the same order and contents as the list
        // kept in memory. From here on entries are fetched by index, not through the earlier
        // pointers.
        list.rebuild();
        QCOMPARE(names_of(list), QStringList({"A", "B"}) + builtin_names);
        QCOMPARE(list.at(1)->map_axis, (Axis{10, 30, 50}));
        QVERIFY(list.at(1)->flipped);
    }

    void saves_an_edited_preset_under_its_number()
    {
        TableLayoutList list(*store);
        list.rebuild();
        list.create_user_preset(user_layout("A", {20, 40}, {1000, 2000}));
        TableLayout *b = list.create_user_preset(user_layout("B", {20, 40}, {1000, 2000}));
        // The layout is edited in place through the list's own pointer; nothing reaches the store
        // until save_user_preset writes it.
        b->name = "B2";
        b->rpm_axis = {0, 7000};
        // The user_index of 1 picks the keys, so preset 0 and the count of 2 must stay as they
        // were.
        list.save_user_preset(*b);
        QCOMPARE(store->value("USER_PRESET1_NAME").toString(), QStringLiteral("B2"));
        QCOMPARE(store->value("USER_PRESET1_RPM").toString(), QStringLiteral("0,7000"));
        QCOMPARE(store->value("USER_PRESET0_NAME").toString(), QStringLiteral("A"));
        QCOMPARE(store->value("N_USER_PRESETS").toInt(), 2);
    }

    void deletes_with_renumbering()
    {
        TableLayoutList list(*store);
        list.rebuild();
        TableLayout *a = list.create_user_preset(user_layout("A", {20, 40}, {1000, 2000}));
        list.create_user_preset(user_layout("B", {10, 30}, {500, 900}, true));
        // B moves from number 1 to 0, and the list is then rebuilt from the store. Pointers taken
        // before a successful deletion must not be used afterwards.
        QVERIFY(list.delete_user_preset(a));

        QCOMPARE(store->value("N_USER_PRESETS").toInt(), 1);
        QCOMPARE(store->value("USER_PRESET0_NAME").toString(), QStringLiteral("B"));
        QCOMPARE(store->value("USER_PRESET0_MAP").toString(), QStringLiteral("10,30"));
        QCOMPARE(store->value("USER_PRESET0_RPM").toString(), QStringLiteral("500,900"));
        QCOMPARE(store->value("USER_PRESET0_FLIPPED").toBool(), true);
        // Deleting lowers the count but does not erase the last group of keys. They do no harm,
        // since loading stops at the count.
        for (const char *suffix : {"_NAME", "_MAP", "_RPM", "_FLIPPED"})
            QVERIFY(store->contains(QStringLiteral("USER_PRESET1") + QLatin1String(suffix)));

        QCOMPARE(names_of(list), QStringList{"B"} + builtin_names);
        QCOMPARE(list.at(0)->user_index, 0);
        // One user preset is left ahead of the built-ins, so the default sits at 1 + 4 = 5.
        QCOMPARE(list.default_layout(), list.at(5));
    }

    void deleting_a_middle_preset_moves_the_later_ones_down()
    {
        TableLayoutList list(*store);
        list.rebuild();
        for (const char *name : {"A", "B", "C", "D"})
            list.create_user_preset(user_layout(name, {20, 40}, {1000, 2000}));
        // C moves from 2 to 1 and D from 3 to 2, and the count drops from 4 to 3. The lowest
        // number has to be copied first, or D would overwrite C before C had moved.
        QVERIFY(list.delete_user_preset(list.find_name("B")));
        QCOMPARE(store->value("N_USER_PRESETS").toInt(), 3);
        QCOMPARE(names_of(list), QStringList({"A", "C", "D"}) + builtin_names);
        QCOMPARE(store->value("USER_PRESET2_NAME").toString(), QStringLiteral("D"));
        QCOMPARE(store->value("USER_PRESET3_NAME").toString(), QStringLiteral("D")); // left behind, ignored
        // D is looked up by name again because the first deletion rebuilt the list. It is now the
        // last preset, so only the count has to change.
        QVERIFY(list.delete_user_preset(list.find_name("D")));
        QCOMPARE(store->value("N_USER_PRESETS").toInt(), 2);
        QCOMPARE(names_of(list), QStringList({"A", "C"}) + builtin_names);
    }

    void deleting_moves_a_preset_the_list_does_not_hold()
    {
        TableLayoutList list(*store);
        list.rebuild();
        list.create_user_preset(user_layout("A", {20, 40}, {1000, 2000}));
        // Another handle (another program instance) adds a preset after this list was built.
        auto other = SettingsStore::open();
        // Copied out of the unique_ptr, because the temporary returned by user_layout dies at the
        // end of this statement.
        TableLayout late = *user_layout("Late", {5, 15}, {100, 300});
        UserPresetStore::create(*other, late);
        // The list knows of A only, but the stored count is already 2. Deletion has to go by the
        // store: Late moves from 1 to 0 and appears after the rebuild. Going by the list's own
        // size would lose it.
        QVERIFY(list.delete_user_preset(list.find_name("A")));
        QCOMPARE(store->value("N_USER_PRESETS").toInt(), 1);
        QCOMPARE(names_of(list), QStringList{"Late"} + builtin_names);
        QCOMPARE(list.at(0)->map_axis, (Axis{5, 15}));
    }

    void deleting_nothing_or_a_builtin_changes_nothing()
    {
        TableLayoutList list(*store);
        list.rebuild();
        list.create_user_preset(user_layout("A", {20, 40}, {1000, 2000}));
        TableLayout *builtin = list.default_layout();
        QVERIFY(!list.delete_user_preset(nullptr));
        // Both refusals return false before anything is written or rebuilt, so the caller can tell
        // that nothing happened.
        QVERIFY(!list.delete_user_preset(builtin));
        QCOMPARE(store->value("N_USER_PRESETS").toInt(), 1);
        QCOMPARE(list.default_layout(), builtin); // not rebuilt: pointers stay valid
        QCOMPARE(list.size(), 1 + builtin_names.size());
    }

    void editor_entries_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<Axis>("values");
        QTest::addColumn<QString>("problem");
        QTest::newRow("two rising") << QStringList{"20", "40"} << true << Axis{20, 40} << QString();
        // Typed entries are held to a looser rule than is_valid_layout, which refuses both equal
        // neighbours and a start of -1. A layout accepted here can therefore still be invalid
        // there.
        QTest::newRow("equal neighbours pass") << QStringList{"20", "20"} << true << Axis{20, 20} << QString();
        QTest::newRow("first -1 passes") << QStringList{"-1", "5"} << true << Axis{-1, 5} << QString();
        QTest::newRow("blanks around") << QStringList{" 20 ", "\t40"} << true << Axis{20, 40} << QString();
        QTest::newRow("none") << QStringList{} << false << Axis{} << "Not enough values";
        QTest::newRow("one") << QStringList{"20"} << false << Axis{20} << "Not enough values";
        // The order check fails only after both values were read, so values still holds the
        // falling pair.
        QTest::newRow("falling") << QStringList{"20", "10"} << false << Axis{20, 10}
                                 << "Out-of-order value entered";
        // The first value is compared with -1 as if that stood before it: -1 is not below it and
        // passes, -5 is below it and fails.
        QTest::newRow("first -5") << QStringList{"-5", "10"} << false << Axis{-5, 10}
                                  << "Out-of-order value entered";
        // Reading stops at the first bad text, so values holds the 20 before it and not the 40
        // after it.
        QTest::newRow("fraction") << QStringList{"20", "12.5", "40"} << false << Axis{20}
                                  << "Non-numerical value entered";
        // A single text is also too few, but the non-numerical problem is the one reported, so it
        // takes precedence over the count.
        QTest::newRow("letters first") << QStringList{"abc"} << false << Axis{} << "Non-numerical value entered";
        QTest::newRow("beyond 32 bits") << QStringList{"10", "2147483648"} << false << Axis{10}
                                        << "Non-numerical value entered";
    }

    void editor_entries()
    {
        QFETCH(QStringList, texts);
        QFETCH(bool, ok);
        QFETCH(Axis, values);
        QFETCH(QString, problem);
        // All three results are compared even on failure, since values must show how far the
        // reading got.
        const BreakpointEntries entries = read_breakpoint_entries(texts);
        QCOMPARE(entries.ok, ok);
        QCOMPARE(entries.values, values);
        QCOMPARE(entries.problem, problem);
    }
};

QTEST_GUILESS_MAIN(TestTableLayouts)
#include "test_table_layouts.moc"
