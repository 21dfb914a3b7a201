/*
 * Builds the JSON values of korvane-cli's reports from a session, a trim table, knock points or
 * delimited rows. For tables and cells the numbers come from TrimCells, put in shown order by
 * cells_as_shown, while the texts in TrimTableView decide whether a trim appears at all. The cells
 * and the view handed in therefore have to belong to the same layout. Numbers held as floating
 * point go through json_number on their way into a document.
 */
#include "cli/JsonReport.h"

#include "cli/ShownCells.h"
#include "core/analysis/trim/CellPresentation.h"
#include "core/analysis/knock/KnockRule.h"
#include "core/session/AnalysisSession.h"
#include "core/session/RunResult.h"

#include <cmath>

namespace {

// Has to equal the text the view gives a cell without a usable trim; if the two differed, the
// number held for such a cell would be printed in place of null.
const QString no_data = QStringLiteral("---");

QJsonObject json_axis(const QString &parameter, const QStringList &labels, const QVector<qint32> &values)
{
    QJsonArray numbers;
    for (const qint32 value : values)
        numbers.append(value);
    return QJsonObject{{"parameter", parameter}, {"labels", QJsonArray::fromStringList(labels)}, {"values", numbers}};
}

} // namespace

QJsonValue json_number(double value)
{
    // A default-built QJsonValue is null.
    return std::isfinite(value) ? QJsonValue(value) : QJsonValue();
}

QJsonObject json_report(const QString &output, const AnalysisSession &session, const TableLayout &layout,
                        TrimMethod method, const QStringList &notes)
{
    return QJsonObject{{"output", output},
                       {"logs", QJsonArray::fromStringList(session.log_paths())},
                       {"settings", analysis_settings_json(session, layout, method)},
                       {"correction_source", QStringLiteral("fuel trims")},
                       {"notes", QJsonArray::fromStringList(notes)}};
}

QJsonObject json_table(const TableLayout &layout, const TrimCells &cells, const TrimTableView &view)
{
    const TableShape &shape = view.shape;
    // Row-major with the view's own width, so one index serves both: with 3 columns, row 2, column
    // 1 is element 7.
    const QVector<CellResult> shown = cells_as_shown(layout, cells, shape);
    QJsonArray trims;
    QJsonArray records;
    for (int row = 0; row < shape.rows; ++row) {
        QJsonArray trim_row;
        QJsonArray record_row;
        for (int column = 0; column < shape.columns; ++column) {
            const CellResult &cell = shown[row * shape.columns + column];
            // The text is tested, not the value, because a cell with too few records can still
            // hold a finite value. Its weight is written all the same, so a reader can see how
            // little data lies behind the null.
            trim_row.append(view.at(row, column).text == no_data ? QJsonValue() : json_number(cell.value));
            record_row.append(json_number(cell.weight));
        }
        trims.append(trim_row);
        records.append(record_row);
    }
    // The labels belong to the sides of the shown table, the values to the engine axes. In a
    // flipped layout RPM runs along the columns, so it takes the column labels but keeps its own
    // values.
    const QJsonObject rpm = json_axis(QStringLiteral("RPM"), layout.flipped ? shape.column_labels : shape.row_labels,
                                      layout.rpm_axis);
    const QJsonObject map = json_axis(QStringLiteral("MAP"), layout.flipped ? shape.row_labels : shape.column_labels,
                                      layout.map_axis);
    return QJsonObject{{"rows", layout.flipped ? map : rpm},
                       {"columns", layout.flipped ? rpm : map},
                       {"cells", trims},
                       {"records", records}};
}

QJsonArray json_cells(const TableLayout &layout, const TrimCells &cells, const TrimTableView &view,
                      bool with_confidence)
{
    const TableShape &shape = view.shape;
    const QVector<CellResult> shown = cells_as_shown(layout, cells, shape);
    QJsonArray list;
    for (int row = 0; row < shape.rows; ++row) {
        for (int column = 0; column < shape.columns; ++column) {
            const CellView &cell = view.at(row, column);
            const CellResult &result = shown[row * shape.columns + column];
            list.append(QJsonObject{{"row", row},
                                    {"column", column},
                                    {"text", cell.text},
                                    {"value", cell.text == no_data ? QJsonValue() : json_number(result.value)},
                                    {"weight", json_number(result.weight)},
                                    {"colour", cell.colour ? QJsonValue(cell_colour_text(cell.colour)) : QJsonValue()},
                                    {"tooltip", cell.tooltip}});
            // QJsonArray hands out its elements as copies, so the object just appended is taken
            // out, extended and put back; without the replace the two added members would be lost.
            if (with_confidence) {
                QJsonObject object = list.last().toObject();
                object.insert(QStringLiteral("spread"),
                              cell.text == no_data ? QJsonValue() : json_number(result.spread));
                object.insert(QStringLiteral("confidence"),
                              confidence_name(view.confidence.at(row * shape.columns + column)));
                list.replace(list.size() - 1, object);
            }
        }
    }
    return list;
}

QJsonObject json_knock_points(const QVector<KnockPoint> &points)
{
    // The first point decides the member name and the source for the whole list, so the points
    // must share one source, as those of a single LogProcessor do.
    const bool from_retard = !points.isEmpty() && points.first().is_retard();
    QJsonArray list;
    for (const KnockPoint &point : points) {
        QJsonObject object{{"rpm", json_number(point.rpm)}, {"map", json_number(point.map)}};
        if (from_retard)
            object.insert(QStringLiteral("retard"), json_number(point.retard));
        else
            object.insert(QStringLiteral("count"), point.count);
        object.insert(QStringLiteral("rule"), knock_rule_name(point.source));
        list.append(object);
    }
    // With no points there is nothing to tell the source by, so it is null beside an empty list.
    return QJsonObject{{"source", points.isEmpty() ? QJsonValue() : QJsonValue(from_retard ? "retard" : "counter")},
                       {"points", list}};
}

QJsonArray json_columns(const DelimitedRows &rows)
{
    QJsonArray list;
    // Row 0 holds the names. The header is looked up only inside the loop, so an empty list of
    // rows never reaches first().
    for (int i = 1; i < rows.size(); ++i) {
        QJsonObject object;
        for (int field = 0; field < rows.first().size(); ++field) {
            // A row shorter than the header gives an empty string for its missing fields, which
            // stays an empty string and not null.
            const QString &text = rows.at(i).value(field);
            const bool nothing = text == QLatin1String("-") || text == QLatin1String("--NONE--");
            object.insert(rows.first().at(field), nothing ? QJsonValue() : QJsonValue(text));
        }
        list.append(object);
    }
    return list;
}
