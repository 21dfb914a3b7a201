/*
 * Drives the analysis window's trim table through its real widgets: which layouts the box lists,
 * how the table is shaped and labelled, what a run puts in the cells, and how layouts are created,
 * edited and deleted. Each test gets a fresh settings sandbox, writes any stored layouts it needs,
 * then builds the window and acts by clicks or index changes. Results are checked both in the
 * widgets and through a settings object the test holds itself, so a change that reaches only one
 * of them fails. Stored layouts have to be written before the window is built, and a modal answer
 * has to be armed before the click that opens the dialog.
 */
#include "gui/analysis/AnalysisWindow.h"

#include "gui/analysis/TableLayoutEditor.h"
#include "core/mapping/LogFile.h"
#include "core/mapping/ParameterDictionary.h"
#include "gui/mapping/MappingRow.h"
#include "support/AnalysisWindowRig.h"
#include "support/FixtureFolder.h"
#include "support/ModalAnswerer.h"
#include "support/SettingsSandbox.h"
#include "support/WarningCollector.h"
#include "support/StoreDefaultTuneSettings.h"
#include "core/tuning/SettingsStore.h"
#include "core/tuning/TuneSettings.h"
#include "core/analysis/layouts/TableLayoutRules.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <memory>
#include <vector>

namespace {

// The order matters as much as the names: tests pick built-ins by position, such as 3 for the
// flipped $61 table and 4 for $Generic : Default. User layouts are listed ahead of these, so with
// two of them stored the default moves from index 4 to 6.
const QStringList builtin_names{
    "$EE : Lower VE Table (400-2000RPM)", "$EE : Upper VE Table (2000-7000RPM)", "$0D : Main VE Table",
    "$61 : Main VE Table", "$Generic : Default", "$Generic : Engine Load (%)",
    "$Generic : MAF per Revolution (mg/rev)"};

// The whole tooltip of a cell that received no records. It is compared as one string, so wording,
// line order and the 0.0 format all count.
const QString no_data = QStringLiteral("Trim: ---\nRecords: 0.0\nSpread: ---\nConfidence: Low\nChange: none");

// Adds short accessors for the widgets these tests use over and over. They look the widget up by
// object name on each call, so no pointer is kept across a rebuild of the window.
class Rig final : public AnalysisWindowRig {
public:
    Rig() = default;
    Q_DISABLE_COPY_MOVE(Rig)

    QComboBox *presets() const { return find<QComboBox>("table_layout_box"); }
    QComboBox *methods() const { return find<QComboBox>("method_box"); }
    QTableWidget *table() const { return find<QTableWidget>("trim_table"); }
    QPushButton *button(const char *name) const { return find<QPushButton>(name); }

    // Collects the box's texts in display order, so one comparison covers content, order and count
    // together.
    QStringList entries() const
    {
        QStringList texts;
        for (int i = 0; i < presets()->count(); ++i)
            texts.append(presets()->itemText(i));
        return texts;
    }

    // A position without an item reads as "(none)", which keeps a missing item or an index outside
    // the table apart from a cell that exists and shows "---".
    QString cell(int row, int column) const
    {
        const QTableWidgetItem *item = table()->item(row, column);
        return item ? item->text() : QStringLiteral("(none)");
    }
};

// Fills the layout editor that the next click opens, then presses "Save" or "Cancel".
void answer_editor(ModalAnswerer &answerer, const QString &name, const QStringList &map, const QStringList &rpm,
                   bool save = true)
{
    // The handler runs later, inside the dialog's own event loop, when the arguments of this call
    // may be gone. Capturing by value copies the referenced strings and lists, so it must not
    // become a capture by reference.
    answerer.answer_next([=](QWidget *dialog) {
        auto *field = dialog->findChild<QLineEdit *>("name_field");
        // Selecting everything first makes the typed name replace the one already in the field,
        // which matters when an existing layout is edited.
        field->selectAll();
        QTest::keyClicks(field, name);
        for (const auto &[list_name, texts] : {std::pair{"map_list", map}, std::pair{"rpm_list", rpm}}) {
            auto *list = dialog->findChild<QTableWidget *>(list_name);
            // clearContents empties the cells but keeps the row count, so old breakpoints cannot
            // linger below a shorter new list. The rows must already exist, because setItem does
            // nothing for a row outside the table.
            list->clearContents();
            for (int row = 0; row < texts.size(); ++row)
                list->setItem(row, 0, new QTableWidgetItem(texts[row]));
        }
        QTest::mouseClick(dialog->findChild<QPushButton *>(save ? "save_button" : "cancel_button"), Qt::LeftButton);
        if (dialog->isVisible()) // never leave a test hanging in exec()
            dialog->close();
    });
}

} // namespace

// Holds the tests and the state they share. QtTest runs init before and cleanup after each test
// slot, so no test relies on layouts stored by another.
class TestAnalysisWindowTable : public QObject {
    Q_OBJECT

    std::unique_ptr<SettingsSandbox> sandbox;
    // The test's own handle on the settings, used to prepare layouts before a window exists and to
    // check what the window wrote.
    std::unique_ptr<QSettings> store;
    FixtureFolder dir;
    // Filled by build_form while a window is built and compared with an empty list in cleanup, so
    // a warning during construction fails a test whose own checks passed.
    QStringList build_warnings;

    std::unique_ptr<Rig> make_rig() { return build_form<Rig>(build_warnings); }

    // Writes one user layout in the stored form: numbered keys, with breakpoints as
    // comma-separated text. The count is set to n + 1 each time, so layouts must be stored in
    // ascending order from 0; storing number 0 after number 1 would set the count back to 1 and
    // hide the second.
    void store_preset(int n, const QString &name, const QString &map, const QString &rpm)
    {
        store->setValue(QStringLiteral("USER_PRESET%1_NAME").arg(n), name);
        store->setValue(QStringLiteral("USER_PRESET%1_MAP").arg(n), map);
        store->setValue(QStringLiteral("USER_PRESET%1_RPM").arg(n), rpm);
        store->setValue(QStringLiteral("USER_PRESET%1_FLIPPED").arg(n), false);
        store->setValue("N_USER_PRESETS", n + 1);
    }

    // A header line, a line never read as a record, then the records.
    QString write_log(const QStringList &records)
    {
        // The file name is fixed, so a second call in the same test run replaces the earlier log.
        // The column order here is what the record strings such as "2100,47,140,0" rely on: RPM,
        // MAP, LBLM, KNOCK.
        return dir.write("trims.csv", ("RPM,MAP,LBLM,KNOCK\nskipped\n" + records.join('\n') + "\n").toUtf8());
    }

private slots:
    void init()
    {
        // The sandbox has to exist before the store is opened and the defaults are written, so
        // that both work on the sandboxed settings.
        sandbox = std::make_unique<SettingsSandbox>();
        store = SettingsStore::open();
        store_default_tune_settings();
        build_warnings.clear();
    }

    void cleanup()
    {
        QCOMPARE(build_warnings, QStringList());
        // Released in the reverse order of init: the settings object goes first, while the sandbox
        // it was opened in still exists.
        store.reset();
        sandbox.reset();
    }

    void empty_store_shows_the_builtins()
    {
        auto rig = make_rig();
        QCOMPARE(rig->entries(), builtin_names);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(rig->presets()->itemData(i).toInt(), i);
        QCOMPARE(rig->presets()->currentIndex(), 4);
        // Index 4 is a built-in layout, and only user layouts can be edited or deleted, so both
        // buttons start disabled.
        QVERIFY(!rig->button("edit_layout_button")->isEnabled());
        QVERIFY(!rig->button("delete_layout_button")->isEnabled());

        QCOMPARE(rig->methods()->count(), 3);
        QCOMPARE(rig->methods()->itemText(0), QStringLiteral("Geometric"));
        QCOMPARE(rig->methods()->itemText(1), QStringLiteral("Strict Cell"));
        QCOMPARE(rig->methods()->itemText(2), QStringLiteral("Loose Cell"));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(rig->methods()->itemData(i).toInt(), i);
        QCOMPARE(rig->methods()->currentIndex(), 0);

        // Before the first run: the $Generic : Default shape, every cell without data.
        QTableWidget *table = rig->table();
        // RPM runs down and MAP runs across here. The 26 rows go from 200 to 10000 and the 21
        // columns from 10 to 110, which puts 2200 RPM in row 10 and 50 kPa in column 8, the cell
        // used by the run test below.
        QCOMPARE(table->rowCount(), 26);
        QCOMPARE(table->columnCount(), 21);
        QCOMPARE(table->verticalHeaderItem(0)->text(), QStringLiteral("200"));
        QCOMPARE(table->verticalHeaderItem(25)->text(), QStringLiteral("10000"));
        QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("10"));
        QCOMPARE(table->horizontalHeaderItem(20)->text(), QStringLiteral("110"));
        for (int row = 0; row < 26; ++row) {
            for (int column = 0; column < 21; ++column) {
                const QTableWidgetItem *item = table->item(row, column);
                // Checked before the item is used, since the lines after it would otherwise
                // dereference a null pointer.
                QVERIFY(item);
                QCOMPARE(item->text(), QStringLiteral("---"));
                QCOMPARE(item->toolTip(), no_data);
                // No brush at all, rather than a white one, means the cell keeps the table's own
                // background.
                QCOMPARE(item->background().style(), Qt::NoBrush);
            }
        }
    }

    void selecting_a_flipped_layout_turns_the_table()
    {
        auto rig = make_rig();
        // The $61 layout is flipped: its 9 MAP breakpoints label the rows and its 8 RPM
        // breakpoints the columns.
        rig->presets()->setCurrentIndex(3);
        QCOMPARE(rig->table()->rowCount(), 9);
        QCOMPARE(rig->table()->columnCount(), 8);
        QCOMPARE(rig->table()->verticalHeaderItem(0)->text(), QStringLiteral("20"));
        QCOMPARE(rig->table()->horizontalHeaderItem(7)->text(), QStringLiteral("3200"));
        QCOMPARE(rig->cell(8, 7), QStringLiteral("---"));
        // Going back to an unflipped layout shows that the turn is not carried over: the rows are
        // RPM again, starting at 400.
        rig->presets()->setCurrentIndex(0);
        QCOMPARE(rig->table()->rowCount(), 9);
        QCOMPARE(rig->table()->columnCount(), 17);
        QCOMPARE(rig->table()->verticalHeaderItem(0)->text(), QStringLiteral("400"));
    }

    void new_layouts_are_stored_and_selected()
    {
        auto rig = make_rig();
        ModalAnswerer answerer;
        // Armed before the click because the click does not return until the modal editor has
        // closed. Each opening needs its own answer, and the running count of answered dialogs
        // proves that the editor really appeared.
        answer_editor(answerer, "A", {"20", "40"}, {"1000", "2000", "3000"});
        QTest::mouseClick(rig->button("new_layout_button"), Qt::LeftButton);
        QCOMPARE(answerer.answered(), 1);
        answer_editor(answerer, "B", {"30", "60", "90"}, {"500", "900"});
        QTest::mouseClick(rig->button("new_layout_button"), Qt::LeftButton);
        QCOMPARE(answerer.answered(), 2);

        QCOMPARE(store->value("N_USER_PRESETS").toInt(), 2);
        QCOMPARE(store->value("USER_PRESET0_NAME").toString(), QStringLiteral("A"));
        QCOMPARE(store->value("USER_PRESET0_RPM").toString(), QStringLiteral("1000,2000,3000"));
        QCOMPARE(store->value("USER_PRESET1_NAME").toString(), QStringLiteral("B"));
        QCOMPARE(store->value("USER_PRESET1_MAP").toString(), QStringLiteral("30,60,90"));

        // Listed where a restart lists it, after the other user layouts, and selected with its table.
        QCOMPARE(rig->entries(), QStringList({"A", "B"}) + builtin_names);
        QCOMPARE(rig->presets()->currentIndex(), 1);
        QCOMPARE(rig->presets()->itemData(1).toInt(), 1);
        QVERIFY(rig->button("edit_layout_button")->isEnabled());
        QVERIFY(rig->button("delete_layout_button")->isEnabled());
        // Layout B has two RPM and three MAP breakpoints, so 2 by 3 shows both that B rather than
        // A is drawn and that RPM runs down.
        QCOMPARE(rig->table()->rowCount(), 2);
        QCOMPARE(rig->table()->columnCount(), 3);
        QCOMPARE(rig->cell(1, 2), QStringLiteral("---"));

        // A window built afterwards lists the user presets first.
        rig.reset();
        auto later = make_rig();
        QCOMPARE(later->entries(), QStringList({"A", "B"}) + builtin_names);
        // A new window starts on $Generic : Default, not on the layout selected last: two user
        // layouts plus built-in position 4 gives 6.
        QCOMPARE(later->presets()->currentIndex(), 6);
    }

    void a_whole_17_by_17_table_shows_at_once()
    {
        QStringList axis;
        for (int i = 1; i <= 17; ++i)
            axis.append(QString::number(i * 500));
        store_preset(0, "Seventeen", axis.join(','), axis.join(','));
        auto rig = make_rig();
        rig->window.show();
        // Column widths and scroll ranges are settled only once the window is laid out on screen,
        // so the test waits for exposure before it measures anything.
        QVERIFY(QTest::qWaitForWindowExposed(&rig->window));
        rig->find<QTabWidget>("page_tabs")->setCurrentIndex(1);
        rig->presets()->setCurrentIndex(0);
        QCOMPARE(rig->table()->rowCount(), 17);
        QCOMPARE(rig->table()->columnCount(), 17);
        // Gives the event loop time to carry out the pending layout work after the table changed
        // shape; the scroll bars are read only then.
        QTest::qWait(10);
        // A scroll bar whose maximum is 0 has nowhere to scroll, so the full width and height of
        // the table fit in the view.
        QCOMPARE(rig->table()->horizontalScrollBar()->maximum(), 0);
        QCOMPARE(rig->table()->verticalScrollBar()->maximum(), 0);
    }

    // A stored layout of 50,000 breakpoints per axis shows with its first 300 of each, and the analysis log
    // says so.
    void a_huge_stored_layout_is_held_to_the_size_limit()
    {
        QStringList breakpoints;
        for (int i = 0; i < 50000; ++i)
            breakpoints.append(QString::number(10 * i));
        store_preset(0, "Huge", breakpoints.join(','), breakpoints.join(','));
        auto rig = make_rig();
        QCOMPARE(rig->presets()->itemText(0), QStringLiteral("Huge"));
        // The window opens on the default at index 1, so choosing 0 is a real change and makes the
        // box signal it. Setting an index that is already current emits nothing.
        rig->presets()->setCurrentIndex(0);
        QCOMPARE(rig->table()->rowCount(), max_breakpoints_per_axis);
        QCOMPARE(rig->table()->columnCount(), max_breakpoints_per_axis);
        // The whole log is compared, so the notice must appear exactly once and nothing else may
        // be logged.
        QCOMPARE(rig->find<QPlainTextEdit>("analysis_log")->toPlainText(),
                 QStringLiteral("Table layout \"Huge\" has 50000 MAP and 50000 RPM breakpoints; only the first 300 "
                                "of each axis are used."));
    }

    void cells_and_labels_show_whole()
    {
        auto rig = make_rig();
        QStringList records;
        // Two groups far apart in the table give texts of different lengths: 140 of 128 shows as
        // 109.4, and 60 of 128 is 46.875.
        for (int i = 0; i < 6; ++i)
            records << "2100,47,140,0" << "9500,105,60,0";
        rig->add_log(write_log(records));
        rig->run();
        rig->window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rig->window));
        QTableWidget *table = rig->table();
        const QFontMetrics metrics = table->fontMetrics();
        int shown = 0;
        for (int row = 0; row < table->rowCount(); ++row) {
            for (int column = 0; column < table->columnCount(); ++column) {
                const QString text = rig->cell(row, column);
                // The comparison is strict, so the text must be narrower than its column and not
                // just as wide. On failure the message names the text that did not fit.
                QVERIFY2(metrics.horizontalAdvance(text) < table->columnWidth(column), qPrintable(text));
                shown += text != QStringLiteral("---");
            }
        }
        // Guards against an empty pass: if the run had filled no cell, the width checks would have
        // measured nothing but "---".
        QVERIFY(shown > 0);
        for (int column = 0; column < table->columnCount(); ++column) {
            const QString label = table->horizontalHeaderItem(column)->text();
            QVERIFY2(metrics.horizontalAdvance(label) < table->columnWidth(column), qPrintable(label));
        }
        for (int row = 0; row < table->rowCount(); ++row) {
            const QString label = table->verticalHeaderItem(row)->text();
            QVERIFY2(metrics.horizontalAdvance(label) < table->verticalHeader()->width(), qPrintable(label));
        }
    }

    void cancelled_new_layout_is_not_stored()
    {
        auto rig = make_rig();
        ModalAnswerer answerer;
        answer_editor(answerer, "A", {"20", "40"}, {"1000", "2000"}, false);
        QTest::mouseClick(rig->button("new_layout_button"), Qt::LeftButton);
        QCOMPARE(answerer.answered(), 1);
        // The count key must be absent altogether; a cancelled dialog may not even write a zero.
        QVERIFY(!store->contains("N_USER_PRESETS"));
        QVERIFY(!store->contains("USER_PRESET0_NAME"));
        QCOMPARE(rig->entries(), builtin_names);
        QCOMPARE(rig->presets()->currentIndex(), 4);
    }

    void edited_layout_is_saved_and_renamed_at_once()
    {
        store_preset(0, "A", "20,40", "1000,2000");
        auto rig = make_rig();
        rig->presets()->setCurrentIndex(0);
        QVERIFY(rig->button("edit_layout_button")->isEnabled());
        QCOMPARE(rig->table()->rowCount(), 2);

        ModalAnswerer answerer;
        answer_editor(answerer, "Renamed", {"20", "40"}, {"1000", "2000", "3000"});
        QTest::mouseClick(rig->button("edit_layout_button"), Qt::LeftButton);
        QCOMPARE(answerer.answered(), 1);
        QCOMPARE(store->value("USER_PRESET0_NAME").toString(), QStringLiteral("Renamed"));
        QCOMPARE(store->value("USER_PRESET0_RPM").toString(), QStringLiteral("1000,2000,3000"));
        QCOMPARE(store->value("N_USER_PRESETS").toInt(), 1);
        QCOMPARE(rig->presets()->itemText(0), QStringLiteral("Renamed"));
        // The renamed entry keeps its place and stays selected, and the table follows with a third
        // row for the added RPM breakpoint.
        QCOMPARE(rig->presets()->currentIndex(), 0);
        QCOMPARE(rig->table()->rowCount(), 3);
    }

    void cancelled_edit_saves_nothing_but_refreshes()
    {
        store_preset(0, "A", "20,40", "1000,2000");
        auto rig = make_rig();
        rig->presets()->setCurrentIndex(0);
        // Marks a cell by hand so that a redraw can be detected: the text survives unless the
        // table is filled again.
        rig->table()->item(0, 0)->setText("typed over");

        ModalAnswerer answerer;
        answer_editor(answerer, "Other", {"20", "40", "60"}, {"1000", "2000"}, false);
        QTest::mouseClick(rig->button("edit_layout_button"), Qt::LeftButton);
        QCOMPARE(answerer.answered(), 1);
        QCOMPARE(store->value("USER_PRESET0_NAME").toString(), QStringLiteral("A"));
        QCOMPARE(store->value("USER_PRESET0_MAP").toString(), QStringLiteral("20,40"));
        QCOMPARE(rig->presets()->itemText(0), QStringLiteral("A"));
        // The abandoned edit had three MAP breakpoints, so a third column here would mean that it
        // leaked into the shown layout.
        QCOMPARE(rig->table()->columnCount(), 2);
        QCOMPARE(rig->cell(0, 0), QStringLiteral("---")); // the table was drawn afresh
    }

    void delete_renumbers_and_selects_the_default()
    {
        store_preset(0, "A", "20,40", "1000,2000");
        store_preset(1, "B", "10,30", "500,900");
        auto rig = make_rig();
        QCOMPARE(rig->entries(), QStringList({"A", "B"}) + builtin_names);
        rig->presets()->setCurrentIndex(0);
        QTest::mouseClick(rig->button("delete_layout_button"), Qt::LeftButton);

        QCOMPARE(store->value("N_USER_PRESETS").toInt(), 1);
        // B moves down from slot 0's successor into slot 0. The count alone decides how many slots
        // are read, which is why the old keys of slot 1 can stay in the store without being
        // listed.
        QCOMPARE(store->value("USER_PRESET0_NAME").toString(), QStringLiteral("B"));
        QCOMPARE(store->value("USER_PRESET0_MAP").toString(), QStringLiteral("10,30"));
        QVERIFY(store->contains("USER_PRESET1_NAME")); // left behind, ignored
        QCOMPARE(rig->entries(), QStringList{"B"} + builtin_names);
        // One user layout remains, so the default stands at 1 + 4 = 5. Selecting it, a built-in,
        // also disables the edit and delete buttons.
        QCOMPARE(rig->presets()->currentIndex(), 5);
        QCOMPARE(rig->presets()->currentText(), QStringLiteral("$Generic : Default"));
        QVERIFY(!rig->button("edit_layout_button")->isEnabled());
        QVERIFY(!rig->button("delete_layout_button")->isEnabled());
        QCOMPARE(rig->table()->rowCount(), 26);
    }

    void run_fills_the_table_and_choices_recompute_it()
    {
        auto rig = make_rig();
        // Six records at RPM 2100 and MAP 47, the midpoint of the cell of 2200 and 50 on $Generic : Default;
        // BLM 140 of 128 is a trim of 109.375.
        QStringList records;
        // Identical records make the expected figures simple: the average is the trim itself and
        // the spread is 0.0.
        for (int i = 0; i < 6; ++i)
            records.append("2100,47,140,0");
        const QString path = write_log(records);
        rig->add_log(path);
        rig->run();
        QCOMPARE(rig->find<QTabWidget>("page_tabs")->currentIndex(), 1);

        // Geometric spreads the records: the cell of 2400 (midpoint 2300) gets them at full strength too.
        QCOMPARE(rig->cell(10, 8), QStringLiteral("109.4"));
        // The change is the trim's distance from 100, so 109.375 appears as +9.4%. Six records
        // still count as low confidence.
        QCOMPARE(rig->table()->item(10, 8)->toolTip(), QStringLiteral("Trim: 109.4\nRecords: 6.0\nSpread: 0.0\nConfidence: Low\nChange: +9.4%"));
        QCOMPARE(rig->table()->item(10, 8)->background().color(), QColor(75, 180, 75));
        QCOMPARE(rig->cell(11, 8), QStringLiteral("109.4"));
        QCOMPARE(rig->cell(0, 0), QStringLiteral("---"));

        // A new method or layout reads the vectors of that run, not the log again.
        QVERIFY(QFile::remove(path));
        const QString log_text = rig->find<QPlainTextEdit>("analysis_log")->toPlainText();
        rig->methods()->setCurrentIndex(1);
        QCOMPARE(rig->cell(10, 8), QStringLiteral("109.4"));
        // Strict Cell counts a record only in the cell it falls in. RPM 2100 lies below the 2200
        // breakpoint, so the 2400 row loses the value that Geometric had given it, and its colour
        // with it.
        QCOMPARE(rig->cell(11, 8), QStringLiteral("---"));
        QCOMPARE(rig->table()->item(11, 8)->background().style(), Qt::NoBrush);

        rig->presets()->setCurrentIndex(3); // $61, flipped: MAP 40 to 50 is row 3, RPM 2000 to 2400 column 5
        QCOMPARE(rig->cell(3, 5), QStringLiteral("109.4"));
        // The mirrored position must stay empty. A table that turned its labels but not its data
        // would show the trim here instead of at row 3, column 5.
        QCOMPARE(rig->cell(5, 3), QStringLiteral("---"));
        QCOMPARE(rig->find<QPlainTextEdit>("analysis_log")->toPlainText(), log_text);
    }
};

// Supplies main with a QApplication, which the widgets need. The moc output is included at the end
// because a Q_OBJECT class declared in a source file needs its meta-object code compiled in the
// same file.
QTEST_MAIN(TestAnalysisWindowTable)
#include "test_analysis_window_table.moc"
