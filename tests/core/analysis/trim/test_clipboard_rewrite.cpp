/*
 * Checks rewrite_clipboard_table, which multiplies each number of a copied table by its trim in
 * percent and returns the new table as text with a message for the user. Slots ending in _data
 * supply the rows for the test of the same name. Accepted input covers separators, line ends and
 * number formats; other groups cover low-confidence cells, the change limit and refusals. Results
 * and messages are mostly compared as whole strings, so a change in wording or in the number of
 * decimals fails here.
 */
#include "core/analysis/trim/ClipboardRewrite.h"

#include <QTest>

namespace {

const QString rows_message = QStringLiteral(
    "The number of rows in the clipboard data doesn't match the current layout.\nNo modifications were made.");
const QString columns_message = QStringLiteral(
    "The number of columns in the clipboard data doesn't match the current layout.\nNo modifications were made.");
const QString bad_data_message = QStringLiteral("There is bad data in the clipboard.\nNo modifications were made.");
const QString success_message = QStringLiteral(
    "The table in the clipboard has been modified.  Go to your tuning software and paste the changes.");

// The trim table of the worked example: 103.5 and "---" over 97.0 and 100.0.
const QStringList example_trims = {"103.5", "---", "97.0", "100.0"};
const QString example_result = QStringLiteral("51.750\t60.000\n67.900\t80.000\n");

// The texts run row by row, so in a 2 x 2 table index 2 is the first cell of the second row. No
// cell is marked as low confidence unless the caller sets that list afterwards.
TrimTableTexts table(int rows, int columns, const QStringList &texts)
{
    return {rows, columns, texts.toVector()};
}

} // namespace

class TestClipboardRewrite : public QObject {
    Q_OBJECT

private slots:
    void accepted_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QStringList>("trims");
        QTest::addColumn<QString>("result");
        QTest::newRow("worked example") << "50\t60\n70\t80" << example_trims << example_result;
        QTest::newRow("CR LF and blank lines") << "\r\n50\t60\r\n\r\n70\t80\r\n\r\n" << example_trims << example_result;
        QTest::newRow("CR alone ends a row") << "50\t60\r70\t80" << example_trims << example_result;
        QTest::newRow("trailing and leading tabs") << "\t50\t60\t\n70\t80\t\t" << example_trims << example_result;
        QTest::newRow("two tabs are one separator") << "50\t\t60\n70\t80" << example_trims << example_result;
        QTest::newRow("runs of blanks") << "50   60\n 70 \t 80 " << example_trims << example_result;
        QTest::newRow("non-breaking space") << QString::fromUtf8("50\u00a060\n70\u00a0\u00a080") << example_trims
                                            << example_result;
        QTest::newRow("exponent") << "1e2\t0.6e2\n70\t80" << example_trims << "103.500\t60.000\n67.900\t80.000\n";
        // -80.0004 keeps its value under a trim of 100 and loses the last digit only in the
        // rounding to three decimals.
        QTest::newRow("negative and zero") << "-50\t0\n0\t-80.0004" << example_trims
                                           << "-51.750\t0.000\n0.000\t-80.000\n";
        // Six trims over three rows: the first five fall back to 100 and keep 10, while " 50 " is
        // read despite its blanks and halves the last cell to 5.
        QTest::newRow("trims that are not numbers count as 100")
            << "10\t10\n10\t10\n10\t10" << QStringList{"nan", "inf", "", QString(), "1,5", " 50 "}
            << "10.000\t10.000\n10.000\t10.000\n10.000\t5.000\n";
        QTest::newRow("empty table, empty clipboard") << "" << QStringList() << "";
        QTest::newRow("empty table, only line breaks") << "\r\n\n\r" << QStringList() << "";
    }

    void accepted()
    {
        QFETCH(QString, clipboard);
        QFETCH(QStringList, trims);
        QFETCH(QString, result);
        // The table size is worked out from the expected text, where every row ends in a line
        // feed: three line feeds and six trims give 3 x 2. An empty result means a table of 0 x 0
        // and must not reach the division.
        const int rows = result.count(QLatin1Char('\n'));
        const int columns = rows ? trims.size() / rows : 0;
        const ClipboardRewrite rewrite = rewrite_clipboard_table(clipboard, table(rows, columns, trims), 0);
        QVERIFY(rewrite.ok);
        QCOMPARE(rewrite.text, result);
        // Only the start is checked, because the counts that follow differ from row to row.
        QVERIFY2(rewrite.message.startsWith(success_message + QLatin1Char('\n')), qPrintable(rewrite.message));
    }

    // A cell of low confidence keeps its value, whatever its trim and the limit; the message counts the cells
    // changed (held ones too) and those left.
    void low_confidence_cells_are_left_data()
    {
        QTest::addColumn<QVector<bool>>("low");
        QTest::addColumn<double>("limit");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("note");
        // An empty list marks no cell. Just 103.5 and 97.0 count as changed; the cells with "---"
        // and 100.0 appear in neither count.
        QTest::newRow("none marked") << QVector<bool>() << 0.0 << example_result
                                     << "\n2 cells changed, 0 left unchanged for low confidence.";
        QTest::newRow("first left") << QVector<bool>{true, false, false, false} << 0.0
                                    << "50.000\t60.000\n67.900\t80.000\n"
                                    << "\n1 cell changed, 1 left unchanged for low confidence.";
        // Both cells that the 2% limit would hold are marked, so they count as left and not as
        // held.
        QTest::newRow("left, not held") << QVector<bool>{true, false, true, false} << 2.0
                                        << "50.000\t60.000\n70.000\t80.000\n"
                                        << "\nThe change limit of +/- 2% held 0 cells."
                                           "\n0 cells changed, 2 left unchanged for low confidence.";
        // 103.5 is held to 102, giving 50 x 1.02 = 51, and counts as held and as changed. The
        // marked 70 stays and counts only as left.
        QTest::newRow("held and changed") << QVector<bool>{false, false, true, false} << 2.0
                                          << "51.000\t60.000\n70.000\t80.000\n"
                                          << "\nThe change limit of +/- 2% held 1 cell."
                                             "\n1 cell changed, 1 left unchanged for low confidence.";
    }

    void low_confidence_cells_are_left()
    {
        QFETCH(QVector<bool>, low);
        QFETCH(double, limit);
        QFETCH(QString, result);
        QFETCH(QString, note);
        TrimTableTexts trims = table(2, 2, example_trims);
        trims.low_confidence = low;
        const ClipboardRewrite rewrite = rewrite_clipboard_table("50\t60\n70\t80", trims, limit);
        QVERIFY(rewrite.ok);
        QCOMPARE(rewrite.text, result);
        QCOMPARE(rewrite.message, success_message + note);
    }

    // The first failure met is the one reported: the row count first, then row by row, cell by cell.
    void refused_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("message");
        QTest::newRow("header row included") << "10\t20\n50\t60\n70\t80" << rows_message;
        // Blank lines are not rows, so the extra line feed does not make up for the missing one.
        QTest::newRow("one row short") << "50\t60\n\n" << rows_message;
        // The row count fits here, so the check gets as far as the three cells in the first row.
        QTest::newRow("header column included") << "500\t50\t60\n1000\t70\t80" << columns_message;
        QTest::newRow("second row short") << "50\t60\n70" << columns_message;
        QTest::newRow("decimal comma") << "12,5\t60\n70\t80" << bad_data_message;
        QTest::newRow("word") << "50\t60\n70\tx" << bad_data_message;
        QTest::newRow("nan") << "nan\t60\n70\t80" << bad_data_message;
        QTest::newRow("inf") << "50\tinf\n70\t80" << bad_data_message;
        QTest::newRow("-inf") << "50\t60\n-inf\t80" << bad_data_message;
        // 1e308 is a valid double by itself, but the trim of 200 in refused() doubles it past the
        // largest one, about 1.8e308.
        QTest::newRow("product too large") << "50\t60\n1e308\t80" << bad_data_message;
        // The first row has the right width, so its bad cell is met before the second row is found
        // short. The next row turns this round: there the short row comes first.
        QTest::newRow("bad data before a short row") << "x\t60\n70" << bad_data_message;
        QTest::newRow("short row before bad data") << "50\n70\tx" << columns_message;
        QTest::newRow("row count before bad data") << "x\t60" << rows_message;
    }

    void refused()
    {
        QFETCH(QString, clipboard);
        QFETCH(QString, message);
        // The third trim is 200 instead of the example's 97.0 for the sake of the "product too
        // large" row; the other rows fail whatever the trims are.
        const ClipboardRewrite rewrite = rewrite_clipboard_table(
            clipboard, table(2, 2, {"103.5", "---", "200", "100.0"}), 0);
        QVERIFY(!rewrite.ok);
        QCOMPARE(rewrite.message, message);
        // A refusal returns no text at all, not even the rows that were fine before the failure.
        QVERIFY(rewrite.text.isEmpty());
    }

    // Each trim is held within the limit either way; the message counts the cells it held. A limit of 0 or
    // less holds nothing and says nothing.
    void change_limit_data()
    {
        QTest::addColumn<double>("limit");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("note");
        // Held cells still change, so this count stays at 2 whatever the limit; the note on the
        // limit comes before it in the message.
        const QString counts = QStringLiteral("\n2 cells changed, 0 left unchanged for low confidence.");
        QTest::newRow("no limit") << 0.0 << example_result << counts;
        QTest::newRow("negative: no limit") << -1.0 << example_result << counts;
        // 103.5 is held to 102 and 97 to 98, which gives 50 x 1.02 = 51 and 70 x 0.98 = 68.6.
        QTest::newRow("holds both ways") << 2.0 << "51.000\t60.000\n68.600\t80.000\n"
                                         << "\nThe change limit of +/- 2% held 2 cells." + counts;
        // Only 103.5 is more than 3.25 away from 100: it becomes 103.25 and the cell 51.625, while
        // 97 is just 3 away and passes as it is.
        QTest::newRow("holds one") << 3.25 << "51.625\t60.000\n67.900\t80.000\n"
                                   << "\nThe change limit of +/- 3.25% held 1 cell." + counts;
        // Nothing is held, yet the note still appears with a count of 0; it is left out only when
        // there is no limit.
        QTest::newRow("holds none") << 5.0 << example_result << "\nThe change limit of +/- 5% held 0 cells." + counts;
    }

    void change_limit()
    {
        QFETCH(double, limit);
        QFETCH(QString, result);
        QFETCH(QString, note);
        const ClipboardRewrite rewrite = rewrite_clipboard_table("50\t60\n70\t80", table(2, 2, example_trims), limit);
        QVERIFY(rewrite.ok);
        QCOMPARE(rewrite.text, result);
        QCOMPARE(rewrite.message, success_message + note);
    }

    // Two tabs separate like one, so a row copied with an empty cell in the middle is one cell short.
    void empty_middle_cell_leaves_the_row_short()
    {
        // The table has three columns but the text yields two cells, 50 and 60. Refusing it keeps
        // 60 from being taken for the second column.
        const ClipboardRewrite rewrite = rewrite_clipboard_table("50\t\t60", table(1, 3, {"100", "100", "100"}), 0);
        QVERIFY(!rewrite.ok);
        QCOMPARE(rewrite.message, columns_message);
    }
};

QTEST_GUILESS_MAIN(TestClipboardRewrite)
#include "test_clipboard_rewrite.moc"
