/*
 * Drives a ParameterSelector as a user would, with keys and mouse clicks sent to child widgets
 * found by object name, and checks the listed columns, the dialog result and the returned name.
 * Each test builds a fresh dialog over one shared dictionary, whose header is set again before
 * every test because one of them empties it. Messages gathered while a dialog is built go into a
 * shared list that must still be empty when the test ends.
 */
#include "gui/mapping/ParameterSelector.h"

#include "core/mapping/ParameterDictionary.h"
#include "support/ModalAnswerer.h"
#include "support/WarningCollector.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// Holds the awkward cases that the search rows rely on: an empty name, the same name twice, and
// names with parentheses, a star or a backslash. Changing an entry changes the expected lists
// below.
const QStringList header{"Time", "Engine RPM", "RPM (x25)", "", "Throttle Position", "BLM", "Left BLM",
                         "Engine RPM", "Coolant temp (*F)", "C:\\temp", "MAP"};

// Reads the rows from top to bottom, so a comparison checks order and duplicates as well as
// content.
QStringList listed(const ParameterSelector &dialog)
{
    const auto *list = dialog.findChild<QListWidget *>("column_list");
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts.append(list->item(row)->text());
    return texts;
}

} // namespace

class TestParameterSelector : public QObject {
    Q_OBJECT

    ParameterDictionary dictionary;
    QStringList build_warnings;

    std::unique_ptr<ParameterSelector> make_dialog(const QString &purpose = QStringLiteral("RPM"))
    {
        return build_form<ParameterSelector>(build_warnings, &dictionary, purpose, nullptr);
    }

    // Replaces the whole term: the old text is selected first, so the first key overwrites it. An
    // empty term needs Backspace, because keyClicks with an empty string would send no key and
    // leave the old text.
    static void search(ParameterSelector &dialog, const QString &term)
    {
        auto *box = dialog.findChild<QLineEdit *>("search_field");
        box->selectAll();
        if (term.isEmpty())
            QTest::keyClick(box, Qt::Key_Backspace);
        else
            QTest::keyClicks(box, term);
    }

private slots:
    void init()
    {
        dictionary.set_header(header);
        build_warnings.clear();
    }

    void cleanup() { QCOMPARE(build_warnings, QStringList()); }

    void form_texts()
    {
        auto dialog = make_dialog(QStringLiteral("BLM Bank A"));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Parameter Selector"));
        QCOMPARE(dialog->windowModality(), Qt::ApplicationModal);
        QVERIFY(dialog->isSizeGripEnabled());
        QCOMPARE(dialog->findChild<QLabel *>("purpose_label")->text(),
                 QStringLiteral("Select parameter matching BLM Bank A"));
        QCOMPARE(dialog->findChild<QLineEdit *>("search_field")->placeholderText(),
                 QStringLiteral("Enter Search Term Here"));
        QCOMPARE(dialog->findChild<QPushButton *>("cancel_button")->text(), QStringLiteral("Cancel"));
        QCOMPARE(dialog->findChild<QPushButton *>("select_button")->text(), QStringLiteral("SELECT"));
        QCOMPARE(dialog->findChild<QListWidget *>("column_list")->selectedItems().size(), 0);
    }

    void search_narrows_the_list_data()
    {
        QTest::addColumn<QString>("term");
        QTest::addColumn<QStringList>("names");
        // The empty name is dropped, both "Engine RPM" columns stay and --NONE-- comes first. The
        // rows below all keep --NONE--, even when no column matches.
        const QStringList all{"--NONE--", "Time", "Engine RPM", "RPM (x25)", "Throttle Position", "BLM",
                              "Left BLM", "Engine RPM", "Coolant temp (*F)", "C:\\temp", "MAP"};
        QTest::newRow("initial list") << QString() << all;
        QTest::newRow("star lists every non-empty name") << "*" << all;
        QTest::newRow("a word is searched inside names, any case")
            << "rpm" << QStringList{"--NONE--", "Engine RPM", "RPM (x25)", "Engine RPM"};
        QTest::newRow("question mark is one character")
            << "r?m" << QStringList{"--NONE--", "Engine RPM", "RPM (x25)", "Engine RPM"};
        QTest::newRow("single letter") << "b" << QStringList{"--NONE--", "BLM", "Left BLM"};
        QTest::newRow("bracket set") << "[xy]2" << QStringList{"--NONE--", "RPM (x25)"};
        QTest::newRow("star inside") << "ant*(" << QStringList{"--NONE--", "Coolant temp (*F)"};
        QTest::newRow("parentheses are plain") << "(x" << QStringList{"--NONE--", "RPM (x25)"};
        QTest::newRow("backslash is plain") << "c:\\t" << QStringList{"--NONE--", "C:\\temp"};
        // The term is [x\]t, where the backslash is a member of the set and does not escape the
        // bracket, so the backslash and t in C:\temp match.
        QTest::newRow("backslash inside a set") << "[x\\]t" << QStringList{"--NONE--", "C:\\temp"};
        // A closing bracket right after the opening one is a member, so the set is ] or : and the
        // term finds the colon and backslash in C:\temp.
        QTest::newRow("closing bracket first in a set") << "[]:]\\" << QStringList{"--NONE--", "C:\\temp"};
        // The set must use up one character. "Po" and "p " fit, the PM in RPM is excluded whatever
        // its case, and MAP and C:\temp end at their p with nothing left to match.
        QTest::newRow("negated set, any case")
            << "p[^m]" << QStringList{"--NONE--", "Throttle Position", "Coolant temp (*F)"};
        QTest::newRow("unclosed bracket matches nothing") << "[" << QStringList{"--NONE--"};
        QTest::newRow("no match") << "knock" << QStringList{"--NONE--"};
    }

    void search_narrows_the_list()
    {
        QFETCH(QString, term);
        QFETCH(QStringList, names);
        auto dialog = make_dialog();
        // The row with an empty term leaves the box untouched, so it checks the list as the
        // constructor fills it.
        if (!term.isEmpty())
            search(*dialog, term);
        QCOMPARE(listed(*dialog), names);
    }

    void clearing_the_term_lists_everything_again()
    {
        auto dialog = make_dialog();
        search(*dialog, QStringLiteral("["));
        QCOMPARE(listed(*dialog).size(), 1);
        search(*dialog, QString());
        QCOMPARE(listed(*dialog).size(), header.size()); // the empty name is left out, --NONE-- added
    }

    void empty_header_lists_none_alone()
    {
        dictionary.reset_header();
        auto dialog = make_dialog();
        QCOMPARE(listed(*dialog), QStringList{"--NONE--"});
    }

    void select_returns_the_selected_name()
    {
        auto dialog = make_dialog();
        dialog->show();
        search(*dialog, QStringLiteral("left"));
        auto *list = dialog->findChild<QListWidget *>("column_list");
        // Row 0 is --NONE--, so row 1 is the one match for "left".
        list->item(1)->setSelected(true);
        QTest::mouseClick(dialog->findChild<QPushButton *>("select_button"), Qt::LeftButton);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(dialog->selected_name(), QStringLiteral("Left BLM"));
    }

    void select_with_nothing_selected_accepts_empty()
    {
        auto dialog = make_dialog();
        ModalAnswerer answerer;
        // exec() blocks until the dialog closes, so the click has to be arranged beforehand.
        answerer.answer_next([](QWidget *modal) {
            QTest::mouseClick(modal->findChild<QPushButton *>("select_button"), Qt::LeftButton);
        });
        QCOMPARE(dialog->exec(), int(QDialog::Accepted));
        QCOMPARE(answerer.answered(), 1);
        // Accepting with no selection gives an empty string, which differs from choosing --NONE--,
        // where that text itself is returned.
        QCOMPARE(dialog->selected_name(), QString());
    }

    void double_click_accepts_the_item()
    {
        auto dialog = make_dialog();
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        auto *list = dialog->findChild<QListWidget *>("column_list");
        // Forces the row layout now, so that the item rectangle is valid. That rectangle is in
        // viewport coordinates, which is why the clicks go to the viewport and not to the list.
        list->doItemsLayout();
        const QPoint centre = list->visualItemRect(list->item(0)).center();
        // A real double click starts with a press, which the view must see before the double click.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(dialog->selected_name(), QStringLiteral("--NONE--"));
    }

    void cancel_and_escape_reject()
    {
        auto dialog = make_dialog();
        dialog->show();
        // A row is selected first, so the empty name after Cancel shows that the selection is
        // discarded.
        dialog->findChild<QListWidget *>("column_list")->item(2)->setSelected(true);
        QTest::mouseClick(dialog->findChild<QPushButton *>("cancel_button"), Qt::LeftButton);
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QCOMPARE(dialog->selected_name(), QString());

        dialog->show();
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
        // Rejected is 0, which is also the result of a dialog nobody has answered, so visibility
        // is what shows that Escape closed it.
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
    }
};

QTEST_MAIN(TestParameterSelector)
#include "test_parameter_selector.moc"
