/*
 * Checks how a table pasted as text comes back with its cells corrected, and which pastes are
 * turned away. The rewrite helper drives rewrite_pasted_table with known trims: fixed shown trims
 * for a paste without axes, and a callback that makes trims for the layout built from pasted axes.
 * The callback also records that layout, so a test can compare the answer text, the message and
 * the breakpoints. The last tests go one level down, calling read_pasted_table and then
 * pasted_grid on the table it read.
 */
#include "core/analysis/paste/PastedGrid.h"
#include "core/analysis/paste/PastedRewrite.h"
#include "core/analysis/paste/PastedTable.h"

#include <QTest>

namespace {

// Matched character for character at the start of the message, the two blanks between the
// sentences included.
const QString success = QStringLiteral(
    "The table in the clipboard has been modified.  Go to your tuning software and paste the changes.");
const QString on_the_pasted_axes = QStringLiteral("\nCorrected on the pasted breakpoints: 2 RPM x 2 load.");

// The trims of the selected layout as shown, for pastes without axes: 103.5 and "---" over 97.0 and 100.0.
TrimTableTexts shown_trims()
{
    // Trims are percentages: 50 and 60 over 70 and 80 become 51.75, 60, 67.9 and 80 before
    // rounding. "---" leaves its cell as pasted.
    return {2, 2, {"103.5", "---", "97.0", "100.0"}};
}

// The trims on the pasted breakpoints: 110.0 everywhere but at 2000 RPM and 60 kPa, 90.0. Every paste with
// axes below has RPM 1000 and 2000 and load 40 and 60 kPa, in whatever order and unit it writes them.
TrimTableTexts grid_trims(const TableLayout &layout)
{
    // The texts go RPM by RPM, the loads within each, so RPM index r and load index m sit at r *
    // map_axis.size() + m. For 1000, 2000 and 40, 60 the list is 110.0, 110.0, 110.0, 90.0,
    // whichever way the paste ran.
    TrimTableTexts trims{int(layout.rpm_axis.size()), int(layout.map_axis.size()), {}};
    for (const qint32 rpm : layout.rpm_axis) {
        for (const qint32 map : layout.map_axis)
            trims.texts.append(rpm == 2000 && map == 60 ? "90.0" : "110.0");
    }
    return trims;
}

struct Rewrite {
    ClipboardRewrite outcome;
    TableLayout grid; // the layout the trims were computed on
};

// A limit of 0 holds nothing back: 50 at 110.0 becomes 55.
Rewrite rewrite(const QString &pasted, double limit = 0)
{
    Rewrite done;
    // The lambda writes to the local result by reference, so it may only be called while this
    // function runs. If it is not called, grid keeps its default value.
    const TrimTextsOf trims_on = [&done](const TableLayout &layout) {
        done.grid = layout;
        return grid_trims(layout);
    };
    done.outcome = rewrite_pasted_table(pasted, shown_trims(), trims_on, limit);
    return done;
}

} // namespace

// QTest runs the private slots as tests; a slot ending in _data fills the rows for the slot of the
// same name.
class TestPastedTable : public QObject {
    Q_OBJECT

private slots:
    // Each paste is answered in its own form: only the cells change, each with its own decimals.
    void answered_in_its_own_form_data()
    {
        // The values streamed into each row must follow this order and these types, or QFETCH
        // fails.
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("axes");
        // 50.25 has two decimals, so 55.275 is written as 55.28, while 50 and 50.0 in the row
        // above give 55 and 55.0. The last cell is 2000 RPM at 60 kPa: 50 at 90.0 is 45.
        QTest::newRow("axes, tabs") << "\t40\t60\n1000\t50\t50.0\n2000\t50.25\t50\n"
                                    << "\t40\t60\n1000\t55\t55.0\n2000\t55.28\t45\n" << true;
        QTest::newRow("RPM across") << "\t1000\t2000\n40\t50\t50\n60\t50\t50\n"
                                    << "\t1000\t2000\n40\t55\t55\n60\t55\t45\n" << true;
        // The number of decimals is taken per cell: 50,5 gives 55,55, written 55,6, while 50,00
        // gives 45,00. The comma and the CR LF line ends come back as pasted.
        QTest::newRow("decimal comma, CR LF") << "\t40\t60\r\n1000\t50,0\t50,5\r\n2000\t50\t50,00\r\n"
                                              << "\t40\t60\r\n1000\t55,0\t55,6\r\n2000\t55\t45,00\r\n" << true;
        QTest::newRow("title line") << "[Table3D]\n\t40\t60\n1000\t50\t50\n2000\t50\t50\n"
                                    << "[Table3D]\n\t40\t60\n1000\t55\t55\n2000\t55\t45\n" << true;
        QTest::newRow("title in the corner") << "[Table3D]\t40\t60\n1000\t50\t50\n2000\t50\t50"
                                             << "[Table3D]\t40\t60\n1000\t55\t55\n2000\t55\t45" << true;
        // With semicolons between the fields, the comma is free to be the decimal sign. The word
        // in the corner is no breakpoint and is kept.
        QTest::newRow("semicolons, decimal comma") << "RPM;40;60\n1000;50,5;50\n2000;50;50\n"
                                                   << "RPM;40;60\n1000;55,6;55\n2000;55;45\n" << true;
        // The comma closing the last row adds an empty field, which is accepted there and kept in
        // the answer.
        QTest::newRow("commas, decimal point") << ",40,60\n1000,50.5,50\n2000,50,50,\n"
                                               << ",40,60\n1000,55.6,55\n2000,55,45,\n" << true;
        QTest::newRow("commas and blanks") << " , 40, 60\n1000, 50.5, 50\n2000, 50, 50\n"
                                           << " , 40, 60\n1000, 55.6, 55\n2000, 55, 45\n" << true;
        // Runs of blanks count as one separator but come back at their pasted width, so the
        // columns stay aligned.
        QTest::newRow("blanks, decimal comma") << "  40  60\n1000 50,5 50\n2000  50   50\n"
                                               << "  40  60\n1000 55,6 55\n2000  55   45\n" << true;
        // With the loads falling, the 90.0 trim has to follow 60 kPa up into the first row;
        // applying trims by position would put 45 in the last row.
        QTest::newRow("load falling down the rows") << "\t1000\t2000\n60\t50\t50\n40\t50\t50\n"
                                                    << "\t1000\t2000\n60\t55\t45\n40\t55\t55\n" << true;
        QTest::newRow("RPM falling across") << "\t40\t60\n2000\t50\t50\n1000\t50\t50\n"
                                            << "\t40\t60\n2000\t55\t45\n1000\t55\t55\n" << true;
        // Load in bar is matched to kPa times 100, so 0.4 and 0.6 become 40 and 60. The header
        // text itself is not rewritten.
        QTest::newRow("load in bar") << "\t0.4\t0.6\n1000\t50\t50\n2000\t50\t50"
                                     << "\t0.4\t0.6\n1000\t55\t55\n2000\t55\t45" << true;
        QTest::newRow("load in bar, decimal comma") << "\t0,40\t0,60\n1000\t50\t50\n2000\t50\t50\n"
                                                    << "\t0,40\t0,60\n1000\t55\t55\n2000\t55\t45\n" << true;
        // Fractions round to the nearest whole kPa for the layout: 39.6 gives 40 and 60.4 gives
        // 60.
        QTest::newRow("load with fractions") << "\t39.6\t60.4\n1000\t50\t50\n2000\t50\t50\n"
                                             << "\t39.6\t60.4\n1000\t55\t55\n2000\t55\t45\n" << true;
        // Without axes the selected layout's shown trims apply, cell for cell.
        QTest::newRow("no axes") << "50\t60\n70\t80\n" << "52\t60\n68\t80\n" << false;
        // 50,5 at 103.5 is 52,2675, written 52,3; 80,00 at 100.0 keeps its value and both
        // decimals.
        QTest::newRow("no axes, decimal comma, CR LF") << "50,5\t60\r\n70\t80,00\r\n"
                                                       << "52,3\t60\r\n68\t80,00\r\n" << false;
        QTest::newRow("no axes, title line") << "[Table3D]\r\n50.25\t60\r\n70.0\t80\r\n\r\n"
                                             << "[Table3D]\r\n52.01\t60\r\n67.9\t80\r\n\r\n" << false;
        // Blank lines, trailing tabs and the blank after 70 hold no cells, so they must not shift
        // the trims, and they return in place.
        QTest::newRow("no axes, trailing tabs and blank lines") << "\n50\t60\t\n\n70 \t80\t"
                                                                << "\n52\t60\t\n\n68 \t80\t" << false;
        QTest::newRow("no axes, commas") << "50,60\n70.5,80\n" << "52,60\n68.4,80\n" << false;
    }

    void answered_in_its_own_form()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, answer);
        QFETCH(bool, axes);
        const Rewrite done = rewrite(pasted);
        QVERIFY2(done.outcome.ok, qPrintable(done.outcome.message));
        QCOMPARE(done.outcome.text, answer);
        // The shown trims carry no confidence here: every cell may change.
        QVERIFY2(done.outcome.message.startsWith(success + (axes ? on_the_pasted_axes : QString()) + QLatin1Char('\n')),
                 qPrintable(done.outcome.message));
        // Only the end is compared, because the number of changed cells differs from row to row. A
        // "---" trim does not count as low confidence either: the pastes without axes contain one
        // and still expect 0.
        QVERIFY2(done.outcome.message.endsWith(QStringLiteral(" changed, 0 left unchanged for low confidence.")),
                 qPrintable(done.outcome.message));
        // The axes must rise whatever order was pasted. The layout given to the callback is not
        // flipped even for RPM across, although pasted_grid returns a flipped one for such a
        // paste.
        if (axes) {
            QCOMPARE(done.grid.rpm_axis, (QVector<qint32>{1000, 2000}));
            QCOMPARE(done.grid.map_axis, (QVector<qint32>{40, 60}));
            QVERIFY(!done.grid.flipped);
        }
    }

    // The change limit holds the trims on the pasted grid as on the shown table, and the message counts them.
    void change_limit_holds_the_trims_on_the_pasted_grid()
    {
        // At 5 % the trims 110.0 and 90.0 are held to 105 and 95, so 50.0 becomes 52.5 or 47.5 and
        // all four cells count as held.
        const Rewrite done = rewrite("\t40\t60\n1000\t50.0\t50.0\n2000\t50.0\t50.0\n", 5);
        QCOMPARE(done.outcome.text, QStringLiteral("\t40\t60\n1000\t52.5\t52.5\n2000\t52.5\t47.5\n"));
        QCOMPARE(done.outcome.message,
                 success + on_the_pasted_axes
                     + QStringLiteral("\nThe change limit of +/- 5% held 4 cells.\n4 cells changed, 0 left unchanged "
                                      "for low confidence."));
    }

    // What cannot be understood changes nothing, and the message says what was expected.
    void refused_data()
    {
        // The message column holds only a part of the expected message, long enough to tell the
        // reasons apart.
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("message");
        QTest::newRow("no numbers") << "hello\nworld" << "The clipboard holds no table of numbers.";
        QTest::newRow("empty") << "" << "The clipboard holds no table of numbers.";
        // Rows are counted from 1 with the breakpoint row included, so the short 2000 RPM row is
        // row 3.
        QTest::newRow("row short") << "\t40\t60\n1000\t50\t50\n2000\t50\n"
                                   << "Row 3 of the pasted table has 2 fields; expected a breakpoint and 2 cells";
        QTest::newRow("word in a cell") << "\t40\t60\n1000\t50\tabc\n2000\t50\t50"
                                        << "Row 2 of the pasted table holds \"abc\" where a number was expected "
                                           "(read with a decimal point).";
        // The earlier 50,5 settles the comma as decimal sign for the whole paste, so 50.5 is then
        // no number.
        QTest::newRow("decimal point among decimal commas")
            << "\t40\t60\n1000\t50,5\t50.5\n2000\t50\t50"
            << "Row 2 of the pasted table holds \"50.5\" where a number was expected (read with a decimal comma).";
        QTest::newRow("digit grouping") << "\t40\t60\n1000\t1.050,5\t50\n2000\t50\t50" << "\"1.050,5\"";
        QTest::newRow("word among the breakpoints") << "\t40\tx\t60\n1000\t50\t50\t50\n"
                                                    << "The first row of the pasted table holds \"x\"";
        // Both axes lie in the range of loads, and in the next case both in the range of RPM;
        // either way there is no telling which is which.
        QTest::newRow("two load axes") << "\t40\t60\n10\t50\t50\n20\t50\t50\n" << "could not be told apart";
        QTest::newRow("two RPM axes") << "\t1000\t2000\n1000\t50\t50\n2000\t50\t50\n" << "could not be told apart";
        QTest::newRow("negative load") << "\t-0.4\t0.6\n1000\t50\t50\n2000\t50\t50\n" << "could not be told apart";
        QTest::newRow("RPM back and forth") << "\t40\t60\n1000\t50\t50\n3000\t50\t50\n2000\t50\t50\n"
                                            << "The breakpoints of the pasted first column neither rise nor fall";
        // 40.2 and 40.4 both round to 40, which would give the layout the same breakpoint twice.
        QTest::newRow("same whole number") << "\t40.2\t40.4\n1000\t50\t50\n2000\t50\t50\n"
                                           << "Two pasted load breakpoints fall on the same whole number.";
        // Read as cells without axes, this has three columns against the two of the shown trims.
        QTest::newRow("cells of another layout") << "50\t60\t70\n70\t80\t90\n"
                                                 << "The number of columns in the clipboard data doesn't match";
        // 1.7e308 at 110.0 would be 1.87e308, beyond the largest double of about 1.8e308, so the
        // product is not finite.
        QTest::newRow("product too large") << "\t40\t60\n1000\t1.7e308\t50\n2000\t50\t50\n"
                                           << "There is bad data in the clipboard.";
    }

    void refused()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, message);
        const ClipboardRewrite outcome = rewrite(pasted).outcome;
        QVERIFY(!outcome.ok);
        QVERIFY2(outcome.message.contains(message), qPrintable(outcome.message));
        QVERIFY(outcome.message.endsWith(QStringLiteral("No modifications were made.")));
        // A refusal hands back no text at all, so a caller has nothing half corrected to put on
        // the clipboard.
        QVERIFY(outcome.text.isEmpty());
    }

    // A layout holds a few hundred breakpoints per axis; pasted axes are held to the same limit.
    void pasted_axes_are_held_to_the_layout_size_limit()
    {
        // Loads 0 to 300 inclusive are 301 breakpoints, one more than allowed. The tab before the
        // first one leaves the corner empty.
        QString pasted;
        for (int load = 0; load <= 300; ++load)
            pasted += QLatin1Char('\t') + QString::number(load);
        pasted += QStringLiteral("\n1000") + QStringLiteral("\t50").repeated(301);
        // Reading succeeds here: the limit is applied by pasted_grid, and rewrite_pasted_table
        // passes its problem text on at the start of the message.
        const PastedTableReading reading = read_pasted_table(pasted);
        QVERIFY(reading.problem.isEmpty());
        QCOMPARE(pasted_grid(reading.table).problem,
                 QStringLiteral("The pasted table has 1 RPM and 301 load breakpoints; a table layout holds at most "
                                "300 per axis."));
        QVERIFY(rewrite(pasted).outcome.message.startsWith(pasted_grid(reading.table).problem));
    }

    // Pasted RPM across and load falling make a layout that shows RPM across, each axis rising.
    void grid_of_a_transposed_paste()
    {
        const PastedTableReading reading = read_pasted_table("\t1000\t2000\t3000\n0.8\t1\t1\t1\n0.4\t1\t1\t1\n");
        QVERIFY(reading.problem.isEmpty());
        QVERIFY(!reading.table.rpm_down);
        const PastedGrid grid = pasted_grid(reading.table);
        QVERIFY(grid.problem.isEmpty());
        QCOMPARE(grid.layout.rpm_axis, (QVector<qint32>{1000, 2000, 3000}));
        QCOMPARE(grid.layout.map_axis, (QVector<qint32>{40, 80}));
        QVERIFY(grid.layout.flipped);
        // The index maps a pasted position to its place on the rising axis: 0.8 bar was pasted
        // first but is 80, at index 1, and 0.4 bar is 40, at index 0.
        QCOMPARE(grid.map_index, (QVector<int>{1, 0}));
        // The arguments are the pasted row and column, counted from 0 over the cells. Row 1,
        // column 2 is 0.4 bar at 3000 RPM, so RPM index 2 and load index 0.
        QCOMPARE(grid.rpm_of(reading.table, 1, 2), 2);
        QCOMPARE(grid.map_of(reading.table, 1, 2), 0);
    }
};

QTEST_GUILESS_MAIN(TestPastedTable)
#include "test_pasted_table.moc"
