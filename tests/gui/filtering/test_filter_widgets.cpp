/*
 * Tests the operation chooser dialog and the filter row widget by driving their real child
 * widgets, found by object name, with simulated clicks and keys. Widgets are built through
 * built(), which stores the warnings they raise in build_warnings; cleanup() then fails the test
 * if any are left. Modal choosers block their caller, so an answer is queued on a ModalAnswerer
 * before the click, exec() or constructor that opens them. What a row shows is then compared with
 * the column, operation, value and rule it reports, and with the records it accepts.
 */
#include "core/mapping/ColumnMapping.h"
#include "core/filtering/AutomaticFilters.h"
#include "core/filtering/FilterRule.h"
#include "gui/filtering/FilterRow.h"
#include "gui/filtering/OperationSelector.h"
#include "core/mapping/CsvRecord.h"
#include "core/mapping/ParameterDictionary.h"
#include "support/ModalAnswerer.h"
#include "support/WarningCollector.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <memory>

// Lets a FilterOperation travel in a QVariant, which is how addColumn and QFETCH pass test data.
// The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(FilterOperation)

namespace {

// Engine RPM appears twice, in columns 1 and 4, so that tests can tell which one a name leads to.
// Valid columns run from 0 to 4; 5 is the first one outside.
const QStringList header{"Time", "Engine RPM", "MAP", "Loop Status", "Engine RPM"};

CsvRecord record_of(const QStringList &fields)
{
    CsvRecord record;
    for (const QString &field : fields)
        record.append_field(field);
    return record;
}

// Ends the whole test program when the name is unknown. A QVERIFY could not be used here, because
// it leaves its function with a bare return and this one has to return a pointer.
QPushButton *button(QWidget *parent, const QString &name)
{
    auto *found = parent->findChild<QPushButton *>(name);
    if (!found)
        qFatal("no button %s", qPrintable(name));
    return found;
}

QString field_text(const FilterRow &row) { return row.findChild<QPushButton *>("column_button")->text(); }
QString operation_text_of(const FilterRow &row) { return row.findChild<QPushButton *>("operation_button")->text(); }
QDoubleSpinBox *value_box(const FilterRow &row) { return row.findChild<QDoubleSpinBox *>("value_box"); }

// Answers a column chooser: a null name cancels it, an empty name presses SELECT with nothing selected,
// any other name selects the last list entry of that text and presses SELECT.
void answer_column(QWidget *dialog, const QString &name)
{
    // Must come before the isEmpty() test, since a null QString is also empty: QString() cancels,
    // while "" goes on to press SELECT with no entry chosen.
    if (name.isNull()) {
        button(dialog, "cancel_button")->click();
        return;
    }
    if (!name.isEmpty()) {
        auto *list = dialog->findChild<QListWidget *>("column_list");
        // A name can match several entries. For Engine RPM, which the header holds twice, taking
        // the last match lets a test show that the row still settles on column 1.
        const QList<QListWidgetItem *> items = list->findItems(name, Qt::MatchExactly);
        if (items.isEmpty())
            qFatal("no list entry %s", qPrintable(name));
        list->setCurrentItem(items.last());
    }
    button(dialog, "select_button")->click();
}

// What a form's slots and widgets had to say, without the offscreen platform's note on every shown dialog.
QStringList form_warnings(const WarningCollector &warnings)
{
    QStringList messages = warnings.messages();
    messages.removeAll(QStringLiteral("This plugin does not support propagateSizeHints()"));
    return messages;
}

} // namespace

// Qt Test runs init() and cleanup() around each test and, for a test with a data function, around
// each of its data rows. The members are shared by all tests and have to be put back in between.
class TestFilterWidgets : public QObject {
    Q_OBJECT

    ParameterDictionary dictionary;
    // Gathers warnings during one test for cleanup() to check, because built() returns a widget
    // and so cannot use QCOMPARE itself.
    QStringList build_warnings;
    // Takes the default locale when the test object is made, before a test can call setDefault();
    // cleanup() puts it back.
    QLocale original_locale;

    template <typename Build>
    auto built(Build build)
    {
        // The collector has to exist before build() runs, and it goes out of scope on return, so
        // it brackets just the construction. Warnings raised later are not gathered here.
        WarningCollector warnings;
        auto widget = build();
        build_warnings += form_warnings(warnings);
        return widget;
    }

    std::unique_ptr<FilterRow> row_with(int column, FilterOperation operation, double value)
    {
        return built([&] { return std::make_unique<FilterRow>(column, operation, value, &dictionary); });
    }

    // Clicks the row's operation button and answers the chooser with the named button.
    void choose_operation(FilterRow &row, const QString &chooser_button)
    {
        ModalAnswerer answerer;
        // Queued before the click, because the chooser opens while the click is still being
        // handled and has to be answered from within it. The count checked at the end would be 0
        // if no dialog had come up.
        answerer.answer_next([&](QWidget *dialog) { button(dialog, chooser_button)->click(); });
        WarningCollector warnings;
        QTest::mouseClick(row.findChild<QPushButton *>("operation_button"), Qt::LeftButton);
        build_warnings += form_warnings(warnings);
        QCOMPARE(answerer.answered(), 1);
    }

    static void type_value(FilterRow &row, const QString &text)
    {
        QDoubleSpinBox *box = value_box(row);
        // With the old text selected the first key replaces it; otherwise the typed digits would
        // be added to a text such as 0.00. Return then completes the edit.
        box->findChild<QLineEdit *>()->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }

private slots:
    void init()
    {
        // Needed for every test, not just the first: new_row_on_a_single_column_header_is_inert()
        // replaces the header with one of a single column.
        dictionary.set_header(header);
        build_warnings.clear();
    }

    void cleanup()
    {
        // Restored before the comparison, since a failing QCOMPARE returns at once and the next
        // tests would run under the locale a typed value test had set.
        QLocale::setDefault(original_locale);
        QCOMPARE(build_warnings, QStringList());
    }

    void operation_selector_form()
    {
        auto chooser = built([] { return std::make_unique<OperationSelector>(nullptr); });
        QCOMPARE(chooser->windowTitle(), QStringLiteral("Operation Selector"));
        QCOMPARE(chooser->windowModality(), Qt::ApplicationModal);
        QCOMPARE(chooser->selected_operation(), FilterOperation::Undefined);
        QVERIFY(button(chooser.get(), "cancel_button")->isDefault());
        QVERIFY(button(chooser.get(), "greater_than_button")->autoDefault());
        const QStringList texts{"Equals =", "Not Equals !=", "Less Than <", "Less Than <=", "Grtr Than >",
                                "Grtr Than >=", "Is TRUE", "Is FALSE", "Cancel (No Change)"};
        const QStringList names { "equals_button",        "not_equals_button",   "less_than_button",
                                  "less_or_equal_button", "greater_than_button", "greater_or_equal_button",
                                  "is_true_button",       "is_false_button",     "cancel_button" };
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(button(chooser.get(), names.at(i))->text(), texts.at(i));
    }

    void operation_selector_answers_data()
    {
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<int>("result");
        QTest::addColumn<FilterOperation>("operation");
        QTest::newRow("=") << "equals_button" << int(QDialog::Accepted) << FilterOperation::Equals;
        QTest::newRow("!=") << "not_equals_button" << int(QDialog::Accepted) << FilterOperation::NotEquals;
        QTest::newRow("<") << "less_than_button" << int(QDialog::Accepted) << FilterOperation::LessThan;
        QTest::newRow("<=") << "less_or_equal_button" << int(QDialog::Accepted) << FilterOperation::LessOrEqual;
        QTest::newRow(">") << "greater_than_button" << int(QDialog::Accepted) << FilterOperation::GreaterThan;
        QTest::newRow(">=") << "greater_or_equal_button" << int(QDialog::Accepted) << FilterOperation::GreaterOrEqual;
        QTest::newRow("TRUE") << "is_true_button" << int(QDialog::Accepted) << FilterOperation::IsTrue;
        QTest::newRow("FALSE") << "is_false_button" << int(QDialog::Accepted) << FilterOperation::IsFalse;
        QTest::newRow("cancel") << "cancel_button" << int(QDialog::Rejected) << FilterOperation::Undefined;
    }

    void operation_selector_answers()
    {
        QFETCH(QString, pressed);
        QFETCH(int, result);
        QFETCH(FilterOperation, operation);
        auto chooser = built([] { return std::make_unique<OperationSelector>(nullptr); });
        ModalAnswerer answerer;
        answerer.answer_next([&](QWidget *dialog) { button(dialog, pressed)->click(); });
        // exec() returns once the queued answer has pressed a button. The unique_ptr keeps the
        // closed chooser alive, so its answer can still be read.
        QCOMPARE(chooser->exec(), result);
        QCOMPARE(chooser->selected_operation(), operation);
    }

    void row_form()
    {
        auto row = row_with(2, FilterOperation::GreaterThan, 0);
        const auto *remove = row->findChild<QToolButton *>("delete_filter_button");
        QCOMPARE(remove->text(), QStringLiteral("X"));
        // An icon whose image could not be loaded yields a null pixmap, so this catches a missing
        // image although the button's text would still be right.
        QVERIFY(!remove->icon().pixmap(16).isNull());
        const QDoubleSpinBox *box = value_box(*row);
        QCOMPARE(box->buttonSymbols(), QAbstractSpinBox::PlusMinus);
        QCOMPARE(box->decimals(), 2);
        QCOMPARE(box->minimum(), -99999.0);
        QCOMPARE(box->maximum(), 99999.0);
        QCOMPARE(box->singleStep(), 0.5);
        // Written as the analysis log writes the filter's value.
        row->findChild<QDoubleSpinBox *>("value_box")->setValue(2500);
        QCOMPARE(box->text(), QStringLiteral("2500.00"));
    }

    void operation_button_changes_operation_data()
    {
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<FilterOperation>("operation");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("value_shown");
        QTest::newRow("=") << "equals_button" << FilterOperation::Equals << "=" << true;
        QTest::newRow("!=") << "not_equals_button" << FilterOperation::NotEquals << "!=" << true;
        QTest::newRow("<") << "less_than_button" << FilterOperation::LessThan << "<" << true;
        QTest::newRow("<=") << "less_or_equal_button" << FilterOperation::LessOrEqual << "<=" << true;
        QTest::newRow(">") << "greater_than_button" << FilterOperation::GreaterThan << ">" << true;
        QTest::newRow(">=") << "greater_or_equal_button" << FilterOperation::GreaterOrEqual << ">=" << true;
        QTest::newRow("TRUE") << "is_true_button" << FilterOperation::IsTrue << "TRUE" << false;
        QTest::newRow("FALSE") << "is_false_button" << FilterOperation::IsFalse << "FALSE" << false;
        QTest::newRow("cancel keeps it") << "cancel_button" << FilterOperation::GreaterOrEqual << ">=" << true;
    }

    void operation_button_changes_operation()
    {
        QFETCH(QString, pressed);
        QFETCH(FilterOperation, operation);
        QFETCH(QString, shown);
        QFETCH(bool, value_shown);
        auto row = row_with(2, FilterOperation::GreaterOrEqual, 60);
        choose_operation(*row, pressed);
        QCOMPARE(row->operation(), operation);
        QCOMPARE(operation_text_of(*row), shown);
        // isHidden() reports the row's own decision about the box. isVisible() would be false in
        // any case, because the row itself is never shown in this test.
        QCOMPARE(!value_box(*row)->isHidden(), value_shown);
        // The value stays 60 in the rule even for TRUE and FALSE, where the box is hidden.
        QCOMPARE(row->rule(), (FilterRule{2, operation, 60}));
    }

    void value_box_comes_back_with_its_value()
    {
        auto row = row_with(1, FilterOperation::GreaterThan, 42.5);
        choose_operation(*row, "is_true_button");
        QVERIFY(value_box(*row)->isHidden());
        QCOMPARE(operation_text_of(*row), QStringLiteral("TRUE"));
        choose_operation(*row, "less_than_button");
        QVERIFY(!value_box(*row)->isHidden());
        QCOMPARE(operation_text_of(*row), QStringLiteral("<"));
        QCOMPARE(row->value(), 42.5);
    }

    void set_operation_hides_the_value_data()
    {
        QTest::addColumn<FilterOperation>("operation");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("hidden");
        QTest::newRow("undefined") << FilterOperation::Undefined << "UNDEFD" << true;
        QTest::newRow("unknown code") << static_cast<FilterOperation>(12) << "UNDEFD" << false;
        QTest::newRow("TRUE") << FilterOperation::IsTrue << "TRUE" << true;
        QTest::newRow("<=") << FilterOperation::LessOrEqual << "<=" << false;
    }

    void set_operation_hides_the_value()
    {
        QFETCH(FilterOperation, operation);
        QFETCH(QString, shown);
        QFETCH(bool, hidden);
        // Starts from IsFalse, which hides the box, so the cases that expect it shown prove that
        // set_operation() brings it back and does not merely leave it alone.
        auto row = row_with(1, FilterOperation::IsFalse, 0);
        row->set_operation(operation);
        QCOMPARE(operation_text_of(*row), shown);
        QCOMPARE(value_box(*row)->isHidden(), hidden);
    }

    void automatic_rows_show_their_rules()
    {
        // Declared ahead of the rows that are given its address, so it is destroyed after them.
        ParameterDictionary detected;
        detected.set_header({"TIME", "Engine Speed", "Closed Loop Enable", "PE"});
        const QVector<FilterRule> rules = automatic_filters(ColumnMapping::of_dictionary(detected));
        // This header has no throttle or coolant column, which leaves four rules: two on Engine
        // Speed, one on Closed Loop Enable and one on PE. The indexes used below depend on that
        // order.
        QCOMPARE(rules.size(), 4);
        std::vector<std::unique_ptr<FilterRow>> rows;
        for (const FilterRule &rule : rules) {
            rows.push_back(built([&] {
                return std::make_unique<FilterRow>(rule.column, rule.operation, rule.value, &detected);
            }));
            QCOMPARE(rows.back()->rule(), rule);
        }
        QCOMPARE(field_text(*rows[1]), QStringLiteral("Engine Speed"));
        QCOMPARE(operation_text_of(*rows[1]), QStringLiteral("<"));
        QCOMPARE(value_box(*rows[1])->value(), 6500.0);
        QCOMPARE(field_text(*rows[2]), QStringLiteral("Closed Loop Enable"));
        QCOMPARE(operation_text_of(*rows[2]), QStringLiteral("TRUE"));
        QVERIFY(value_box(*rows[2])->isHidden());
        QVERIFY(rows[2]->accepts(record_of({"0", "900", "ON", "OFF"})));
        QVERIFY(!rows[2]->accepts(record_of({"0", "900", "OFF", "OFF"})));
    }

    void column_outside_the_header_is_inert_data()
    {
        QTest::addColumn<int>("column");
        QTest::newRow("none") << -1;
        QTest::newRow("one past the last") << 5;
        QTest::newRow("far past") << 99;
    }

    void column_outside_the_header_is_inert()
    {
        QFETCH(int, column);
        // Less than -5 is a rule the text d in column 3 fails, even if it were read as 0.
        // Accepting the record at first therefore shows that a row without a real column does not
        // test it at all, and rejecting it after set_column(3) shows the rule was kept.
        auto row = row_with(column, FilterOperation::LessThan, -5);
        QCOMPARE(field_text(*row), QStringLiteral("--NONE--"));
        QVERIFY(row->accepts(record_of({"a", "b", "c", "d", "e"})));
        row->set_column(3);
        QCOMPARE(field_text(*row), QStringLiteral("Loop Status"));
        QVERIFY(!row->accepts(record_of({"a", "b", "c", "d", "e"})));
    }

    void new_row_asks_column_then_operation_data()
    {
        QTest::addColumn<QString>("column_answer");
        QTest::addColumn<QString>("operation_answer");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("field");
        QTest::addColumn<FilterOperation>("operation");
        // QString() is null and cancels the column chooser, which leaves the new row on column 1;
        // a cancelled operation chooser leaves it on >. The rows mix these to show that each
        // answer counts without the other.
        QTest::newRow("both cancelled") << QString() << "cancel_button" << 1 << "Engine RPM"
                                        << FilterOperation::GreaterThan;
        QTest::newRow("column cancelled") << QString() << "less_or_equal_button" << 1 << "Engine RPM"
                                          << FilterOperation::LessOrEqual;
        QTest::newRow("operation cancelled") << "MAP" << "cancel_button" << 2 << "MAP" << FilterOperation::GreaterThan;
        QTest::newRow("both chosen") << "Loop Status"
                                     << "is_true_button" << 3 << "Loop Status" << FilterOperation::IsTrue;
        QTest::newRow("a repeated name means its first column") << "Engine RPM" << "equals_button" << 1 << "Engine RPM"
                                                                 << FilterOperation::Equals;
        QTest::newRow("--NONE--") << "--NONE--"
                                  << "not_equals_button" << -1 << "--NONE--" << FilterOperation::NotEquals;
        QTest::newRow("nothing selected") << "" << "greater_or_equal_button" << -1 << "--NONE--"
                                          << FilterOperation::GreaterOrEqual;
    }

    void new_row_asks_column_then_operation()
    {
        QFETCH(QString, column_answer);
        QFETCH(QString, operation_answer);
        QFETCH(int, column);
        QFETCH(QString, field);
        QFETCH(FilterOperation, operation);
        ModalAnswerer answerer;
        QStringList asked;
        // The constructor below opens both choosers before it returns, so both answers have to be
        // arranged here. The second is queued from inside the first, and asked records the dialogs
        // in the order they came.
        answerer.answer_next([&](QWidget *column_chooser) {
            asked << column_chooser->objectName()
                  << column_chooser->findChild<QLabel *>("purpose_label")->text();
            answer_column(column_chooser, column_answer);
            // Armed only once the column chooser is gone: the next dialog may reuse its address.
            answerer.answer_next([&](QWidget *operation_chooser) {
                asked << operation_chooser->objectName();
                button(operation_chooser, operation_answer)->click();
            });
        });
        auto row = built([&] { return std::make_unique<FilterRow>(&dictionary); });
        QCOMPARE(asked, (QStringList{"parameter_selector", "Select parameter matching Filter", "operation_selector"}));
        QCOMPARE(row->column(), column);
        QCOMPARE(field_text(*row), field);
        QCOMPARE(row->operation(), operation);
        QCOMPARE(operation_text_of(*row), operation_text(operation));
        QCOMPARE(row->value(), 0.0);
    }

    void new_row_on_a_single_column_header_is_inert()
    {
        // Leaves column 0 as the only valid one. The new row still starts on column 1, which now
        // lies outside the header: column() says 1, the button says --NONE--, and the record is
        // accepted.
        dictionary.set_header({"RPM"});
        ModalAnswerer answerer;
        answerer.answer_next([&](QWidget *column_chooser) {
            button(column_chooser, "cancel_button")->click();
            answerer.answer_next(
                [](QWidget* operation_chooser) { button(operation_chooser, "cancel_button")->click(); });
        });
        auto row = built([&] { return std::make_unique<FilterRow>(&dictionary); });
        QCOMPARE(answerer.answered(), 2);
        QCOMPARE(row->column(), 1);
        QCOMPARE(field_text(*row), QStringLiteral("--NONE--"));
        QVERIFY(row->accepts(record_of({"0"})));
    }

    void field_button_changes_column()
    {
        auto row = row_with(1, FilterOperation::GreaterThan, 0);
        const auto click_field = [&](const QString &answer) {
            ModalAnswerer answerer;
            answerer.answer_next([&](QWidget *dialog) { answer_column(dialog, answer); });
            WarningCollector warnings;
            QTest::mouseClick(row->findChild<QPushButton *>("column_button"), Qt::LeftButton);
            build_warnings += form_warnings(warnings);
            QCOMPARE(answerer.answered(), 1);
        };
        click_field(QStringLiteral("MAP"));
        QCOMPARE(row->column(), 2);
        QCOMPARE(field_text(*row), QStringLiteral("MAP"));
        click_field(QString());
        QCOMPARE(row->column(), 2);
        QCOMPARE(field_text(*row), QStringLiteral("MAP"));
    }

    void delete_button_asks_to_be_deleted()
    {
        auto row = row_with(1, FilterOperation::GreaterThan, 0);
        // The signal hands over the row itself, so a receiver can tell which of several rows to
        // drop. The row does not delete itself here: it is still compared afterwards.
        QSignalSpy spy(row.get(), &FilterRow::delete_me);
        QTest::mouseClick(row->findChild<QToolButton *>("delete_filter_button"), Qt::LeftButton);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).value<FilterRow *>(), row.get());
    }

    void held_value_matches_the_value_box_data()
    {
        // Ties such as 0.125 sit exactly between two hundredths, while 1.005 and 2.675 have no
        // exact binary form and lie slightly below the tie they look like. Others probe negative
        // zero, float values widened to double, and both limits of 99999.
        QTest::addColumn<double>("value");
        QTest::newRow("zero") << 0.0;
        QTest::newRow("tie 0.125") << 0.125;
        QTest::newRow("tie 0.375") << 0.375;
        QTest::newRow("1.005") << 1.005;
        QTest::newRow("2.675") << 2.675;
        QTest::newRow("negative tie") << -0.125;
        QTest::newRow("rounds to minus zero") << -0.001;
        QTest::newRow("float 0.1") << double(0.1f);
        QTest::newRow("float 60.3") << double(60.3f);
        QTest::newRow("tiny") << 1e-300;
        QTest::newRow("at the top") << 99999.0;
        QTest::newRow("rounds over the top") << 99999.005;
        QTest::newRow("just under the top") << 99998.994;
        QTest::newRow("far over") << 1e300;
        QTest::newRow("rounds under the bottom") << -99999.005;
        QTest::newRow("far under") << -123456.789;
    }

    void held_value_matches_the_value_box()
    {
        QFETCH(double, value);
        auto row = row_with(1, FilterOperation::GreaterThan, value);
        // held_filter_value() has to give, without a widget, the number a value box would keep
        // after rounding to two decimals and limiting to 99999 either way. For 1e300 that is
        // 99999.
        const double held = held_filter_value(value);
        QCOMPARE(row->value(), held);
        // Minus zero and zero compare equal, so the sign bit is checked apart; -0.001 rounds to a
        // zero that may carry a minus sign.
        QCOMPARE(std::signbit(row->value()), std::signbit(held));
    }

    void typed_values_are_read_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("value");
        const QLocale c = QLocale::c();
        const QLocale us(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("C: plain") << c << "1234.5" << 1234.5;
        QTest::newRow("C: negative") << c << "-60.25" << -60.25;
        QTest::newRow("C: grouped") << c << "12,345.5" << 12345.5;
        QTest::newRow("US: plain") << us << "1234.5" << 1234.5;
        QTest::newRow("US: grouped") << us << "12,345.5" << 12345.5;
    }

    void typed_values_are_read()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, typed);
        QFETCH(double, value);
        // Set before the row is built, because a widget without a parent takes the default locale
        // when it is created.
        QLocale::setDefault(locale);
        auto row = row_with(1, FilterOperation::LessThan, 0);
        type_value(*row, typed);
        QCOMPARE(row->value(), value);
        QCOMPARE(row->rule().value, value);
        // The rule is less than, so the typed number itself must be rejected and one below it
        // accepted. QString::number writes six significant digits by default; 12345.5 uses all
        // six, and a longer test value would be rounded in the record.
        QVERIFY(row->accepts(record_of({"0", QString::number(value - 1), "0", "0", "0"})));
        QVERIFY(!row->accepts(record_of({"0", QString::number(value), "0", "0", "0"})));
    }

    void shown_value_reads_back_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("C") << QLocale::c();
        QTest::newRow("US") << QLocale(QLocale::English, QLocale::UnitedStates);
    }

    void shown_value_reads_back()
    {
        // Editing the shown text, group separators and all, must give the edited number.
        QFETCH(QLocale, locale);
        QLocale::setDefault(locale);
        auto row = row_with(1, FilterOperation::LessThan, 12345.67);
        QDoubleSpinBox *box = value_box(*row);
        // Moves the cursor to the end without selecting, so Backspace takes off just the last
        // digit: 12345.67 becomes 12345.6, then 12345.68. A group separator, where the locale
        // shows one, stays in the text being edited.
        box->findChild<QLineEdit *>()->end(false);
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, QStringLiteral("8"));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(row->value(), 12345.68);
    }
};

// Supplies main() with a QApplication, which widgets need. The moc output is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestFilterWidgets)
#include "test_filter_widgets.moc"
