/*
 * Exercises the table layout editor through its own widgets, found by object name: values are
 * typed into the two breakpoint lists and the name field, then Save or Cancel is clicked. Two
 * results are watched: the status text with the Save button's state while typing, and the caller's
 * TableLayout after a click. The editor applies a lenient check as the user types and a stricter
 * one on Save, and several tests pin down the gap between them. Each test has its own layout,
 * which must outlive the dialog because Save writes into it.
 */
#include "gui/analysis/TableLayoutEditor.h"

#include "core/analysis/layouts/TableLayout.h"
#include "support/WarningCollector.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <memory>

using Axis = QVector<qint32>;

namespace {

// A layout that passes both checks, for tests that start from an existing preset. It has three MAP
// values and two RPM values, so a test that wants a shorter MAP list has to blank the third row.
TableLayout valid_layout()
{
    TableLayout layout;
    layout.name = "Mine";
    layout.map_axis = {20, 40, 60};
    layout.rpm_axis = {1000, 2000};
    layout.flipped = true;
    layout.user_index = 3;
    return layout;
}

} // namespace

class TestTableLayoutEditor : public QObject {
    Q_OBJECT

    QStringList build_warnings;

    // Opens the editor on the caller's layout, which is held by reference and not copied. Warnings
    // are taken over before show(), so build_warnings covers construction only.
    std::unique_ptr<TableLayoutEditor> open_editor(TableLayout &layout)
    {
        WarningCollector warnings;
        auto dialog = std::make_unique<TableLayoutEditor>(layout);
        build_warnings += warnings.messages();
        dialog->show();
        return dialog;
    }

    // findChild returns null for an unknown object name, and callers use the result unchecked, so
    // the names must match those set in the editor.
    static QTableWidget *list(TableLayoutEditor &dialog, const char *name)
    {
        return dialog.findChild<QTableWidget *>(name);
    }

    static QString status(TableLayoutEditor &dialog) { return dialog.findChild<QLabel *>("status_label")->text(); }

    static bool save_enabled(TableLayoutEditor &dialog)
    {
        return dialog.findChild<QPushButton *>("save_button")->isEnabled();
    }

    // Types into one cell of a breakpoint list as the user does: open the cell's editor, replace its text,
    // press Return. The delegate commits the text from the event loop.
    static void type_cell(QTableWidget *list, int row, const QString &text)
    {
        list->setCurrentCell(row, 0);
        list->edit(list->currentIndex());
        QLineEdit *editor = nullptr;
        // An editor closed earlier can remain as a hidden child until its deferred deletion, so
        // the one that is not hidden is the one just opened.
        for (QLineEdit *candidate : list->findChildren<QLineEdit *>()) {
            if (!candidate->isHidden())
                editor = candidate;
        }
        QVERIFY(editor);
        editor->selectAll();
        // Typing an empty string would send no key and leave the old text, so Backspace removes
        // the selection instead.
        if (text.isEmpty())
            QTest::keyClick(editor, Qt::Key_Backspace);
        else
            QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // Lets the queued commit happen now; otherwise callers would read the status or the layout
        // before the new value had arrived.
        QCoreApplication::processEvents();
    }

    // Fills rows from the top and leaves later rows as they were, so values already in the list
    // below the last text stay part of it.
    static void type_list(TableLayoutEditor &dialog, const char *name, const QStringList &texts)
    {
        for (int row = 0; row < texts.size(); ++row)
            type_cell(list(dialog, name), row, texts[row]);
    }

    static void type_name(TableLayoutEditor &dialog, const QString &name)
    {
        auto *field = dialog.findChild<QLineEdit *>("name_field");
        // Selecting everything first makes the typed name replace the old one rather than extend
        // it.
        field->selectAll();
        if (name.isEmpty())
            QTest::keyClick(field, Qt::Key_Backspace);
        else
            QTest::keyClicks(field, name);
    }

    static void click(TableLayoutEditor &dialog, const char *button)
    {
        QTest::mouseClick(dialog.findChild<QPushButton *>(button), Qt::LeftButton);
    }

private slots:
    void init() { build_warnings.clear(); }
    // Covers editors made by open_editor; form() builds its dialog directly and compares its own
    // collector.
    void cleanup() { QCOMPARE(build_warnings, QStringList()); }

    void form()
    {
        TableLayout layout;
        WarningCollector warnings;
        TableLayoutEditor dialog(layout);
        QCOMPARE(warnings.messages(), QStringList());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Table Editor"));
        QCOMPARE(dialog.windowModality(), Qt::ApplicationModal);
        QCOMPARE(dialog.findChild<QLabel *>("name_label")->text(), QStringLiteral("Layout Preset Name:"));
        QCOMPARE(dialog.findChild<QLabel *>("map_list_label")->text(), QStringLiteral("MAP List"));
        QCOMPARE(dialog.findChild<QLabel *>("rpm_list_label")->text(), QStringLiteral("RPM List"));
        QCOMPARE(dialog.findChild<QCheckBox *>("rotate_box")->text(), QStringLiteral("Rotate Table (RPM As Columns)"));
        QCOMPARE(dialog.findChild<QPushButton *>("cancel_button")->text(), QStringLiteral("Cancel"));
        auto *save = dialog.findChild<QPushButton *>("save_button");
        QCOMPARE(save->text(), QStringLiteral("Save"));
        QCOMPARE(save->toolTip(), QStringLiteral("<html><head/><body><p>If this is greyed out, see the layout error "
                                                 "message above.</p></body></html>"));
        for (const char *name : {"map_list", "rpm_list"}) {
            QTableWidget *breakpoints = list(dialog, name);
            // The fixed number of rows is also the limit on breakpoints, as
            // only_seventy_breakpoints_are_shown_and_saved shows.
            QCOMPARE(breakpoints->rowCount(), 70);
            QCOMPARE(breakpoints->columnCount(), 1);
            // isHidden() tells whether a widget was hidden explicitly, so it can be asked although
            // this dialog is never shown.
            QVERIFY(breakpoints->horizontalHeader()->isHidden());
            QVERIFY(breakpoints->verticalHeader()->isHidden());
            QVERIFY(breakpoints->horizontalHeader()->stretchLastSection());
        }
    }

    // Walks an empty layout to a saved one, removing one problem at a time. Save becomes available
    // only when the name and both lists are in order.
    void fresh_layout_until_saved()
    {
        TableLayout layout;
        auto dialog = open_editor(layout);
        QVERIFY(!save_enabled(*dialog));
        QCOMPARE(status(*dialog), QStringLiteral("Not enough values"));
        QCOMPARE(dialog->findChild<QLineEdit *>("name_field")->text(), QString());

        type_name(*dialog, "Boost");
        QCOMPARE(status(*dialog), QStringLiteral("Not enough values"));
        QVERIFY(!save_enabled(*dialog));
        // Two values are enough for a list; a single one still counts as too few.
        type_list(*dialog, "map_list", {"20", "40"});
        QCOMPARE(status(*dialog), QStringLiteral("Not enough values")); // the RPM list is still empty
        type_list(*dialog, "rpm_list", {"1000", "2000"});
        QCOMPARE(status(*dialog), QStringLiteral("OK"));
        QVERIFY(save_enabled(*dialog));

        // One click is enough to turn flipped on in the saved layout, since a fresh layout starts
        // with the box unchecked.
        QTest::mouseClick(dialog->findChild<QCheckBox *>("rotate_box"), Qt::LeftButton);
        click(*dialog, "save_button");
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QVERIFY(!dialog->isVisible());
        QCOMPARE(layout.name, QStringLiteral("Boost"));
        QCOMPARE(layout.map_axis, (Axis{20, 40}));
        QCOMPARE(layout.rpm_axis, (Axis{1000, 2000}));
        QVERIFY(layout.flipped);
        QCOMPARE(layout.user_index, -1);
    }

    // Qt Test runs messages_as_the_user_types once for each row here, with init() and cleanup()
    // around every run.
    void messages_as_the_user_types_data()
    {
        QTest::addColumn<QStringList>("map_entries");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("falling") << QStringList{"20", "10"} << "Out-of-order value entered" << false;
        // 12.5 is also below 20, yet the message is about the number: a text that is not a whole
        // number is reported ahead of the order.
        QTest::newRow("fraction") << QStringList{"20", "12.5"} << "Non-numerical value entered" << false;
        QTest::newRow("letters") << QStringList{"abc", "20"} << "Non-numerical value entered" << false;
        QTest::newRow("blanks around digits") << QStringList{" 20 ", "30"} << "OK" << true;
        // Reading stops at the blank row, so 40 is ignored and one value remains, which is too
        // few.
        QTest::newRow("gap ends the list") << QStringList{"20", "", "40"} << "Not enough values" << false;
        // The order rule acts as if -1 stood before the first value and only a smaller value were
        // refused: -5 is below -1 and fails, while -1 itself passes, as does 20 after 20.
        QTest::newRow("first -5") << QStringList{"-5", "20"} << "Out-of-order value entered" << false;
        QTest::newRow("equal neighbours pass here") << QStringList{"20", "20"} << "OK" << true;
        QTest::newRow("first -1 passes here") << QStringList{"-1", "20"} << "OK" << true;
    }

    void messages_as_the_user_types()
    {
        QFETCH(QStringList, map_entries);
        QFETCH(QString, message);
        QFETCH(bool, enabled);
        TableLayout layout;
        auto dialog = open_editor(layout);
        // The name and the RPM list are made good first, so the MAP entries alone decide the final
        // message.
        type_name(*dialog, "A");
        type_list(*dialog, "rpm_list", {"1000", "2000"});
        type_list(*dialog, "map_list", map_entries);
        QCOMPARE(status(*dialog), message);
        QCOMPARE(save_enabled(*dialog), enabled);
    }

    void save_that_fails_the_final_check_stays_open_data()
    {
        QTest::addColumn<QStringList>("map_entries");
        QTest::addColumn<Axis>("stored");
        QTest::newRow("equal neighbours") << QStringList{"20", "20"} << Axis{20, 20};
        QTest::newRow("first -1") << QStringList{"-1", "20"} << Axis{-1, 20};
    }

    // Uses entries that the check while typing accepts and the one on Save refuses. The dialog
    // then stays open with its status still OK, but the layout has already been written.
    void save_that_fails_the_final_check_stays_open()
    {
        QFETCH(QStringList, map_entries);
        QFETCH(Axis, stored);
        TableLayout layout = valid_layout();
        auto dialog = open_editor(layout);
        // The layout starts with three MAP values, so the third row is emptied to leave only the
        // two under test; otherwise the old 60 would end the list.
        for (int row = 0; row < 3; ++row)
            type_cell(list(*dialog, "map_list"), row, row < map_entries.size() ? map_entries[row] : QString());
        QCOMPARE(status(*dialog), QStringLiteral("OK"));
        click(*dialog, "save_button");
        QVERIFY(dialog->isVisible());
        // Rejected is also a QDialog's result before it is closed, so this value alone proves
        // nothing about closing; the visibility check before it does.
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QCOMPARE(status(*dialog), QStringLiteral("OK"));
        QCOMPARE(layout.map_axis, stored); // written, although the dialog did not close

        click(*dialog, "cancel_button");
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        // Cancel does not undo the write made by the refused Save: the axis stays {20, 20} or {-1,
        // 20} and does not return to {20, 40, 60}.
        QCOMPARE(layout.map_axis, stored);
    }

    void editing_a_layout_and_cancelling_changes_nothing()
    {
        TableLayout layout = valid_layout();
        auto dialog = open_editor(layout);
        QCOMPARE(status(*dialog), QStringLiteral("OK"));
        QVERIFY(save_enabled(*dialog));
        QCOMPARE(dialog->findChild<QLineEdit *>("name_field")->text(), QStringLiteral("Mine"));
        QVERIFY(dialog->findChild<QCheckBox *>("rotate_box")->isChecked());
        QCOMPARE(list(*dialog, "map_list")->item(2, 0)->text(), QStringLiteral("60"));
        // Rows after the last value have no item at all, so code reading the list has to allow for
        // null.
        QCOMPARE(list(*dialog, "map_list")->item(3, 0), nullptr);
        QCOMPARE(list(*dialog, "rpm_list")->item(1, 0)->text(), QStringLiteral("2000"));

        type_name(*dialog, "Other");
        // Row 2 is the first empty RPM row, so this adds a third value rather than changing one.
        type_cell(list(*dialog, "rpm_list"), 2, "3000");
        QTest::mouseClick(dialog->findChild<QCheckBox *>("rotate_box"), Qt::LeftButton);
        click(*dialog, "cancel_button");
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        // Without a click on Save nothing typed reaches the layout; name, axes and rotation are
        // all as they were.
        QCOMPARE(layout.name, QStringLiteral("Mine"));
        QCOMPARE(layout.rpm_axis, (Axis{1000, 2000}));
        QCOMPARE(layout.map_axis, (Axis{20, 40, 60}));
        QVERIFY(layout.flipped);
    }

    // An empty name blocks Save even when both lists are good, and typing a name again clears the
    // message only if nothing else is wrong.
    void clearing_the_name()
    {
        TableLayout layout = valid_layout();
        auto dialog = open_editor(layout);
        type_name(*dialog, QString());
        QCOMPARE(status(*dialog), QStringLiteral("Specify a preset name"));
        QVERIFY(!save_enabled(*dialog));
        type_name(*dialog, "Back");
        QCOMPARE(status(*dialog), QStringLiteral("OK"));
        QVERIFY(save_enabled(*dialog));

        // With a list failing, a new name leaves the last message standing.
        type_cell(list(*dialog, "map_list"), 1, "10");
        QCOMPARE(status(*dialog), QStringLiteral("Out-of-order value entered"));
        type_name(*dialog, QString());
        QCOMPARE(status(*dialog), QStringLiteral("Specify a preset name"));
        type_name(*dialog, "Again");
        QCOMPARE(status(*dialog), QStringLiteral("Specify a preset name"));
        QVERIFY(!save_enabled(*dialog));
    }

    void a_fixed_problem_keeps_its_message_while_another_remains()
    {
        TableLayout layout;
        auto dialog = open_editor(layout);
        type_list(*dialog, "map_list", {"20", "10"});
        QCOMPARE(status(*dialog), QStringLiteral("Out-of-order value entered"));
        // The order is now right, 20 then 30, but a name and the RPM values are still lacking.
        // Save stays off and the text is not replaced by the next problem.
        type_cell(list(*dialog, "map_list"), 1, "30");
        QCOMPARE(status(*dialog), QStringLiteral("Out-of-order value entered")); // no name, no RPM list yet
        QVERIFY(!save_enabled(*dialog));
    }

    void only_seventy_breakpoints_are_shown_and_saved()
    {
        TableLayout layout = valid_layout();
        layout.rpm_axis.clear();
        // Builds 75 rising values from 0 to 7400. Row 69 is the last that fits and holds 100 * 69
        // = 6900.
        for (int i = 0; i < 75; ++i)
            layout.rpm_axis.append(100 * i);
        auto dialog = open_editor(layout);
        QCOMPARE(list(*dialog, "rpm_list")->item(69, 0)->text(), QStringLiteral("6900"));
        QCOMPARE(status(*dialog), QStringLiteral("OK"));
        click(*dialog, "save_button");
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        // Saving reads the values back from the rows, so the five that never fitted, 7000 to 7400,
        // are dropped from the layout.
        QCOMPARE(layout.rpm_axis.size(), 70);
        QCOMPARE(layout.rpm_axis.last(), 6900);
    }
};

// With Qt Widgets in use this main creates a QApplication, which the dialogs and simulated key
// presses need.
QTEST_MAIN(TestTableLayoutEditor)
#include "test_table_layout_editor.moc"
