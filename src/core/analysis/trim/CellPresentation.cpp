/*
 * Turns computed trim cells into the texts, colours and tooltips a table shows. trim_table_view
 * fills parallel row-major arrays with one entry per cell; present_cell settles the trim text
 * first, and the change, the held flag and the spread are then worked out with that text in hand.
 * TrimTableView::shown picks from these arrays for one view, and table_text joins the picked texts
 * into lines. The text "---" doubles as the marker of a cell without a trim, so later steps
 * compare against it instead of keeping a flag.
 */
#include "core/analysis/trim/CellPresentation.h"

#include "core/analysis/trim/ClipboardRewrite.h"
#include "core/mapping/ReadNumber.h"

#include <cmath>

namespace {

constexpr CellColour rich_colour{180, 75, 75};
constexpr CellColour lean_colour{75, 180, 75};
constexpr CellColour neutral_colour{180, 180, 220};
// Cells with too few records behind them, greyed out in the Records view.
constexpr CellColour thin_colour{215, 215, 215};
// Cells whose change the change limit holds, in the Change view.
constexpr CellColour held_colour{235, 190, 90};
// Cells nearer 100 than in the earlier result, and farther from it, in the Progress view.
constexpr CellColour converging_colour{150, 210, 150};
constexpr CellColour diverging_colour{225, 150, 150};

// Compared against as well as shown, so it must stay equal to the text present_cell writes for a
// cell without a trim.
const QString no_trim = QStringLiteral("---");

// Counts for the cell methods; the summed weight, with one decimal, for Geometric.
QString records_text(double weight, TrimMethod method)
{
    if (!std::isfinite(weight))
        return QStringLiteral("0");
    return QString::number(weight, 'f', method == TrimMethod::Geometric ? 1 : 0);
}

QString spread_text(const QString &trim, double spread)
{
    // The trim text is tested as well as the spread, because a cell below the record minimum can
    // have a finite spread.
    if (trim == no_trim || !std::isfinite(spread))
        return no_trim;
    return QString::number(spread, 'f', 1);
}

QString readings_text(const QString &trim, const QString &records, const QString &spread,
                      CellConfidence confidence, const QString &change, bool held)
{
    return QStringLiteral("Trim: ") + trim + QStringLiteral("\nRecords: ") + records + QStringLiteral("\nSpread: ")
        + spread + QStringLiteral("\nConfidence: ") + confidence_name(confidence) + QStringLiteral("\nChange: ")
        + (change == no_trim ? QStringLiteral("none") : change + QLatin1Char('%'))
        + (held ? QStringLiteral(" (held by the change limit)") : QString());
}

} // namespace

CellColour cell_colour(double value, const TuneValues &tune)
{
    // A NaN value would fail both comparisons and come out neutral; present_cell filters such
    // values out before it asks for a colour.
    if (value <= tune.visual_rich_trim)
        return rich_colour;
    if (value >= tune.visual_lean_trim)
        return lean_colour;
    return neutral_colour;
}

CellView present_cell(double value, double weight, const TuneValues &tune)
{
    const bool finite = std::isfinite(value) && std::isfinite(weight);
    // The test for 0 matters when minimum_records is 0 or less: the last comparison alone would
    // then let a cell of weight 0 through.
    if (!finite || weight == 0 || weight < tune.minimum_records) {
        const QString shown_weight = std::isfinite(weight) ? QString::number(weight, 'g', 6) : QStringLiteral("0");
        return CellView{QStringLiteral("---"),
                        QStringLiteral("Not enough records (") + shown_weight + QStringLiteral(") for accurate result"),
                        std::nullopt};
    }
    // The colour also tells that a value is shown: TrimTableView::shown greys the cells without
    // one in the Records view.
    return CellView{QString::number(value, 'f', 1),
                    QStringLiteral("Based on ") + QString::number(weight, 'f', 2) + QStringLiteral(" records..."),
                    cell_colour(value, tune)};
}

const QVector<TableView> &table_views()
{
    static const QVector<TableView> views{TableView::Trim, TableView::Records, TableView::Change,
                                          TableView::Confidence, TableView::Progress};
    return views;
}

QString table_view_name(TableView view)
{
    // Trim leaves the switch for the shared return at the end, which also gives a value outside
    // the enum a name.
    switch (view) {
    case TableView::Records:
        return QStringLiteral("Records");
    case TableView::Change:
        return QStringLiteral("Change");
    case TableView::Confidence:
        return QStringLiteral("Confidence");
    case TableView::Progress:
        return QStringLiteral("Progress");
    case TableView::Trim:
        break;
    }
    return QStringLiteral("Trim");
}

bool change_held(const QString &trim_text, double max_change_percent)
{
    bool ok = false;
    const double trim = read_number(trim_text, &ok);
    return ok && limited_trim(trim, max_change_percent).held;
}

QString change_text(const QString &trim_text, double max_change_percent)
{
    bool ok = false;
    // The limit is applied before ok is looked at; if the text was not a number, the result is
    // dropped by the next test.
    const double trim = limited_trim(read_number(trim_text, &ok), max_change_percent).trim;
    if (!ok)
        return no_trim;
    // With a limit of 10, a trim text of "112.0" is held at 110 and gives "+10.0", while "97.5"
    // gives "-2.5".
    const QString change = QString::number(trim - 100.0, 'f', 1);
    // A tiny fall rounds to a signed zero: a limit of 0.04 holds "98.0" at 99.96, and -0.04 has no
    // digit left at one decimal. The return below likewise leaves the plus sign off a rise that
    // rounds to "0.0".
    if (change == QLatin1String("-0.0"))
        return QStringLiteral("0.0");
    return trim > 100.0 && change != QLatin1String("0.0") ? QLatin1Char('+') + change : change;
}

CellView TrimTableView::shown(TableView view, int row, int column) const
{
    // Neither row nor column is checked, so both must lie within the shape.
    const int index = row * shape.columns + column;
    // A copy, so that what a view changes below never reaches the stored trims.
    CellView cell = cells[index];
    cell.tooltip = readings[index];
    cell.hatched = view != TableView::Records && low_confidence_trim(index);
    if (view == TableView::Records) {
        cell.text = records[index];
        // Turns the colours round: a cell that shows a trim loses its background, and one without
        // a trim becomes grey.
        cell.colour = cells[index].colour ? std::nullopt : std::optional<CellColour>(thin_colour);
    } else if (view == TableView::Change) {
        // A cell the limit does not hold keeps the rich, lean or neutral background of its trim.
        cell.text = changes[index];
        if (held[index])
            cell.colour = held_colour;
    } else if (view == TableView::Confidence && cell.text != no_trim) {
        cell.text = confidence_name(confidence[index]);
    } else if (view == TableView::Progress) {
        // value() gives a default CellProgress where the list is empty, which counts as not
        // compared: the cell then shows "---" without a colour.
        const CellProgress compared = progress.value(index);
        cell.text = progress_text(compared);
        // The text is now a pair of distances from 100 and not a trim, so the hatching set above
        // is taken back.
        cell.hatched = false;
        cell.colour = compared.converging() ? std::optional<CellColour>(converging_colour)
            : compared.diverging()          ? std::optional<CellColour>(diverging_colour)
                                            : std::nullopt;
    }
    return cell;
}

bool TrimTableView::low_confidence_trim(int index) const
{
    // Cells without a trim have an entry in confidence too; the text test keeps them from being
    // hatched or reported as low.
    return cells[index].text != no_trim && confidence[index] == CellConfidence::Low;
}

TrimTableView trim_table_view(const TableLayout &layout, const TrimCells &cells, const TuneValues &tune,
                              TrimMethod method)
{
    TrimTableView view;
    view.shape = table_shape(layout);
    // Every array filled below gets this size, since one index serves them all; progress stays
    // empty here.
    const int size = view.shape.rows * view.shape.columns;
    view.cells.resize(size);
    view.records.resize(size);
    view.changes.resize(size);
    view.held.resize(size);
    view.confidence.resize(size);
    view.spreads.resize(size);
    view.readings.resize(size);
    for (int m = 0; m < cells.map_count(); ++m) {
        for (int r = 0; r < cells.rpm_count(); ++r) {
            // The layout decides where a pair of axis indexes lands in the table, so the cells
            // must have been computed for this same layout. In a table of 16 columns, row 2 and
            // column 3 give index 35.
            const CellPosition at = cell_position(layout, r, m);
            const int index = at.row * view.shape.columns + at.column;
            const CellResult &result = cells.at(r, m);
            // Must come before the lines below, which read the text it writes.
            view.cells[index] = present_cell(result.value, result.weight, tune);
            view.records[index] = records_text(result.weight, method);
            // Works from the rounded text, not from result.value, so that the change agrees with
            // the trim on show: 103.46 is shown as "103.5" and its change as "+3.5".
            view.changes[index] = change_text(view.cells[index].text, tune.max_change_percent);
            view.held[index] = change_held(view.cells[index].text, tune.max_change_percent);
            view.confidence[index] = cell_confidence(result, tune);
            view.spreads[index] = spread_text(view.cells[index].text, result.spread);
            view.readings[index] = readings_text(view.cells[index].text, view.records[index], view.spreads[index],
                                                 view.confidence[index], view.changes[index], view.held[index]);
        }
    }
    return view;
}

QString table_text(const TrimTableView &view, TableView shown, QChar separator)
{
    const TableShape &shape = view.shape;
    // The leading separator leaves the first field empty, which puts each column label above its
    // cells, as every later line starts with a row label.
    QString text = separator + shape.column_labels.join(separator) + QLatin1Char('\n');
    for (int row = 0; row < shape.rows; ++row) {
        text += shape.row_labels.at(row);
        for (int column = 0; column < shape.columns; ++column)
            text += separator + view.shown(shown, row, column).text;
        text += QLatin1Char('\n');
    }
    return text;
}
