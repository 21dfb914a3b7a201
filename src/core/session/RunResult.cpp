/*
 * Carries the trim table of an analysis into a result, saves and reads it as JSON, and sets an
 * earlier result against the current one. run_result gathers the cells and settings, and
 * result_json writes them out. read_result_file hands a file's bytes to read_result_json, which
 * gives either a result or a message. compare_results then matches the two results by breakpoint,
 * and its counts feed comparison_summary while its cells go to show_progress. A cell without a
 * correction is NaN in memory and null in JSON, and both directions must keep to that.
 */
#include "core/session/RunResult.h"

#include "core/analysis/layouts/TableLayout.h"
#include "core/analysis/trim/CellConfidence.h"
#include "core/mapping/TrimFormatName.h"
#include "core/tuning/TuneSettings.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

// The format of result files: a reader refuses a later one rather than misread it.
constexpr int result_format = 1;
const QString format_key = QStringLiteral("korvane_result");

// Finds the word by asking trim_format_from_name about each name in turn, so a word written here
// is one that function reads back as the same format. A format reached by none of the four names
// gives an empty string.
QString trim_format_word(TrimFormat format)
{
    for (const char *name : {"raw", "signed", "percent", "multiplier"}) {
        if (trim_format_from_name(QString::fromLatin1(name)) == format)
            return QString::fromLatin1(name);
    }
    return QString();
}

// JSON has no NaN or infinity, so such a number is written as null.
QJsonValue finite_or_null(double value)
{
    return std::isfinite(value) ? QJsonValue(value) : QJsonValue();
}

QJsonArray axis_json(const QVector<qint32> &axis)
{
    QJsonArray values;
    for (const qint32 value : axis)
        values.append(value);
    return values;
}

// A whole number that fits a breakpoint.
std::optional<qint32> breakpoint(const QJsonValue &value)
{
    const double number = value.toDouble(std::nan(""));
    // The bound of 2e9 lies inside the range of qint32 (about 2.147e9), so the cast below cannot
    // overflow. 2000 passes; 2000.5, 3e9 and the string "2000" do not.
    if (!value.isDouble() || !std::isfinite(number) || number != std::trunc(number) || std::fabs(number) > 2e9)
        return std::nullopt;
    return qint32(number);
}

// One bad entry refuses the whole axis, since leaving it out would shift the breakpoints after it.
// A missing key is no array and is refused too, while an empty array gives an empty axis.
std::optional<QVector<qint32>> axis_from(const QJsonValue &value)
{
    if (!value.isArray())
        return std::nullopt;
    QVector<qint32> axis;
    for (const QJsonValue &entry : value.toArray()) {
        const std::optional<qint32> point = breakpoint(entry);
        if (!point)
            return std::nullopt;
        axis.append(*point);
    }
    return axis;
}

// `why` has to end with its own full stop, because another sentence is put after it. The empty
// optional is what tells the caller that there is no result.
ResultReading refusal(const QString &name, const QString &why)
{
    return ResultReading{std::nullopt, QStringLiteral("Cannot compare with ") + name + QStringLiteral(": ") + why
                                           + QStringLiteral(" Nothing was compared.")};
}

} // namespace

QJsonObject analysis_settings_json(const AnalysisSession &session, const TableLayout &layout, TrimMethod method)
{
    QJsonObject tune;
    const TuneValues values = session.tune_values();
    // Each setting in the table names a member of TuneValues through a member pointer, so a
    // setting added to the table is written here without further code.
    for (const TuneSetting &setting : tune_setting_table())
        tune.insert(setting.key, finite_or_null(values.*(setting.member)));
    QJsonArray filters;
    const QStringList &header = session.dictionary().header();
    for (const FilterRule &rule : session.filters()) {
        // These two operations compare with no number, so their value is written as null rather
        // than as a number that played no part. A column index outside the header likewise gives a
        // null column.
        const bool truth_test = rule.operation == FilterOperation::IsTrue || rule.operation == FilterOperation::IsFalse;
        filters.append(QJsonObject{
            {"column", rule.column >= 0 && rule.column < header.size() ? QJsonValue(header.at(rule.column)) : QJsonValue()},
            {"operation", operation_text(rule.operation)},
            {"value", truth_test ? QJsonValue() : finite_or_null(rule.value)}});
    }
    return QJsonObject{{"layout", layout.name},
                       {"method", trim_method_name(method)},
                       {"trim_format", trim_format_word(session.trim_format())},
                       {"steady_state", session.steady_state()},
                       {"filters", filters},
                       {"tune", tune}};
}

RunResult run_result(const AnalysisSession &session, const TableLayout &layout, TrimMethod method,
                     const TrimTableResult &table)
{
    RunResult result;
    result.layout = layout.name;
    result.rpm_axis = layout.rpm_axis;
    result.map_axis = layout.map_axis;
    const TuneValues tune = session.tune_values();
    for (int r = 0; r < table.cells.rpm_count(); ++r) {
        for (int m = 0; m < table.cells.map_count(); ++m) {
            const CellResult &cell = table.cells.at(r, m);
            const CellPosition at = cell_position(layout, r, m);
            // Whether a cell has a correction is taken from the text of the view, so the saved
            // result agrees with what the table shows: a cell shown as dashes is saved without its
            // value even if it holds one. The view may place cells differently from the layout,
            // hence the lookup through cell_position.
            const bool shown = table.view.at(at.row, at.column).text != QLatin1String("---");
            result.cells.append(ResultCell{layout.rpm_axis[r], layout.map_axis[m],
                                           shown ? cell.value : std::nan(""),
                                           std::isfinite(cell.weight) ? cell.weight : 0,
                                           confidence_name(cell_confidence(cell, tune))});
        }
    }
    result.source = session.correction_source_text();
    for (const QString &path : session.log_paths())
        result.logs.append(QFileInfo(path).fileName());
    result.settings = analysis_settings_json(session, layout, method);
    return result;
}

QByteArray result_json(const RunResult &result)
{
    QJsonArray cells;
    for (const ResultCell &cell : result.cells) {
        cells.append(QJsonObject{{"rpm", cell.rpm},
                                 {"map", cell.map},
                                 {"correction", finite_or_null(cell.correction)},
                                 {"records", finite_or_null(cell.records)},
                                 {"confidence", cell.confidence}});
    }
    const QJsonObject document{{format_key, result_format},
                               {"layout", result.layout},
                               {"rpm_axis", axis_json(result.rpm_axis)},
                               {"map_axis", axis_json(result.map_axis)},
                               {"cells", cells},
                               {"source", result.source},
                               {"logs", QJsonArray::fromStringList(result.logs)},
                               {"settings", result.settings}};
    return QJsonDocument(document).toJson(QJsonDocument::Indented);
}

ResultReading read_result_file(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refusal(path, file.errorString() + QLatin1Char('.'));
    return read_result_json(file.readAll(), path);
}

ResultReading read_result_json(const QByteArray &bytes, const QString &name)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return refusal(name, QStringLiteral("it is not a result saved by \"Save Result...\" (not JSON)."));
    const QJsonObject object = document.object();
    // A missing key reads as undefined, which is no number, so other JSON objects are turned away
    // here before the format number is looked at.
    if (!object.value(format_key).isDouble())
        return refusal(name, QStringLiteral("it is not a result saved by \"Save Result...\"."));
    // Any number other than result_format is refused, lower ones included.
    if (object.value(format_key).toDouble() != result_format)
        return refusal(name, QStringLiteral("it was saved by another version of Korvane, in a format this one "
                                            "does not read."));
    RunResult result;
    result.layout = object.value("layout").toString();
    const std::optional<QVector<qint32>> rpm_axis = axis_from(object.value("rpm_axis"));
    const std::optional<QVector<qint32>> map_axis = axis_from(object.value("map_axis"));
    if (!rpm_axis || !map_axis)
        return refusal(name, QStringLiteral("its axes are damaged."));
    result.rpm_axis = *rpm_axis;
    result.map_axis = *map_axis;
    // An entry that is no object reads as an empty one and fails on its missing breakpoints. A
    // missing list of cells reads as an empty list and is accepted.
    for (const QJsonValue &entry : object.value("cells").toArray()) {
        const QJsonObject cell = entry.toObject();
        const std::optional<qint32> rpm = breakpoint(cell.value("rpm"));
        const std::optional<qint32> map = breakpoint(cell.value("map"));
        const QJsonValue correction = cell.value("correction");
        // Null means that the table showed no correction, while a missing correction reads as
        // undefined and counts as damage. Missing records or confidence are let through as 0 and
        // an empty string.
        const bool correction_usable = correction.isNull() || (correction.isDouble() && std::isfinite(correction.toDouble()));
        if (!rpm || !map || !correction_usable)
            return refusal(name, QStringLiteral("a cell is damaged."));
        result.cells.append(ResultCell{*rpm, *map, correction.isNull() ? std::nan("") : correction.toDouble(),
                                       cell.value("records").toDouble(), cell.value("confidence").toString()});
    }
    result.source = object.value("source").toString();
    for (const QJsonValue &log : object.value("logs").toArray())
        result.logs.append(log.toString());
    result.settings = object.value("settings").toObject();
    return ResultReading{result, QString()};
}

// Looks the earlier corrections up by RPM and MAP breakpoint rather than by index, so the two
// results may have different axes. Where the earlier result holds a breakpoint pair twice, the
// later cell wins.
ResultComparison compare_results(const RunResult &before, const RunResult &now)
{
    QHash<QPair<qint32, qint32>, double> earlier;
    for (const ResultCell &cell : before.cells)
        earlier.insert(qMakePair(cell.rpm, cell.map), cell.correction);
    ResultComparison comparison;
    comparison.total = now.cells.size();
    for (const ResultCell &cell : now.cells) {
        CellProgress progress;
        const auto found = earlier.constFind(qMakePair(cell.rpm, cell.map));
        // NaN has to be kept out here: every comparison with it is false, so such a cell would be
        // counted as compared yet as neither converging nor diverging.
        if (found != earlier.cend() && std::isfinite(*found) && std::isfinite(cell.correction)) {
            // Progress is the distance from 100 on either side. A cell that went from 106 to 101.5
            // has distances 6 and 1.5: outside the band before, within it now, and converging. One
            // that went from 97 to 103 stays at 3 and counts as neither converging nor diverging.
            progress = CellProgress{true, std::fabs(*found - 100), std::fabs(cell.correction - 100)};
            ++comparison.compared;
            comparison.within_before += progress.before <= settled_band ? 1 : 0;
            comparison.within_now += progress.now <= settled_band ? 1 : 0;
            comparison.converging += progress.now < progress.before ? 1 : 0;
            comparison.diverging += progress.now > progress.before ? 1 : 0;
        }
        // A cell that was not compared is appended with default progress, so that the list stays
        // in step with the cells of `now`, as show_progress needs.
        comparison.cells.append(progress);
    }
    return comparison;
}

QString comparison_summary(const ResultComparison &comparison)
{
    // The band is written out in this text, so a change of settled_band needs a change here as
    // well.
    return QStringLiteral("%1 of %2 cells compared; within +-2 %: %3 before, %4 now; %5 converging, %6 diverging.")
        .arg(comparison.compared)
        .arg(comparison.total)
        .arg(comparison.within_before)
        .arg(comparison.within_now)
        .arg(comparison.converging)
        .arg(comparison.diverging);
}

void show_progress(TrimTableView &view, const TableLayout &layout, const ResultComparison &comparison)
{
    // Starts again with default progress for the whole view, so nothing of an earlier comparison
    // stays and places that hold no cell of the layout keep the default.
    view.progress = QVector<CellProgress>(view.shape.rows * view.shape.columns);
    for (int r = 0; r < layout.rpm_axis.size(); ++r) {
        for (int m = 0; m < layout.map_axis.size(); ++m) {
            const CellPosition at = cell_position(layout, r, m);
            // Two index orders meet here: the view's, row by row, and the comparison's, RPM by
            // RPM. With 8 MAP breakpoints, r = 2 and m = 3 read entry 19. An index past the end
            // gives default progress, so an empty comparison clears the view.
            view.progress[at.row * view.shape.columns + at.column] =
                comparison.cells.value(r * layout.map_axis.size() + m);
        }
    }
}
