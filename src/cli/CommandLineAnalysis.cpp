#include "cli/CommandLineAnalysis.h"

#include "cli/DelimitedRows.h"
#include "cli/JsonReport.h"
#include "cli/ShownCells.h"
#include "core/analysis/knock/KnockRule.h"
#include "core/analysis/layouts/TableLayoutList.h"
#include "core/analysis/output/TextFile.h"
#include "core/analysis/reading/RunControl.h"
#include "core/analysis/trim/CellGeometry.h"
#include "core/common/ApplicationIdentity.h"
#include "core/mapping/ClosestNames.h"
#include "core/mapping/ReadNumber.h"
#include "core/session/AnalysisSession.h"
#include "core/session/RunResult.h"
#include "core/tuning/SettingsStore.h"
#include "core/tuning/SettingsStoreCheck.h"

#include <QFile>
#include <QJsonDocument>
#include <QThread>

#include <cstdio>
#include <functional>
#include <optional>

namespace {

const QString none_column = QStringLiteral("--NONE--");

std::optional<ParameterId> mapping_row_named(const QString &name)
{
    for (int number = first_detectable_parameter; number <= last_detectable_parameter; ++number) {
        const auto id = static_cast<ParameterId>(number);
        if (ParameterDictionary::parameter_name(id) == name)
            return id;
    }
    return std::nullopt;
}

std::optional<FilterOperation> operation_named(const QString &text)
{
    for (int code = int(FilterOperation::LessThan); code <= int(FilterOperation::IsFalse); ++code) {
        const auto operation = static_cast<FilterOperation>(code);
        if (operation_text(operation) == text)
            return operation;
    }
    return std::nullopt;
}

// C's own conversions, as scripts reading the cells expect them.
QString c_format(const char *format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return QString::fromLatin1(text);
}

// `with_rules` adds the rule that found each point; the classic run prints the first version's columns.
DelimitedRows knock_point_rows(const QVector<KnockPoint> &points, bool with_rules)
{
    // A run's knock points come from one source: the counter, or the retard (in degrees) without one.
    const bool from_retard = !points.isEmpty() && points.first().is_retard();
    DelimitedRows rows{{"rpm", "map", from_retard ? "retard" : "count"}};
    if (with_rules)
        rows.first().append(QStringLiteral("rule"));
    for (const KnockPoint &point : points) {
        rows.append({c_format("%.9g", point.rpm), c_format("%.9g", point.map),
                     from_retard ? c_format("%.9g", point.retard) : QString::number(point.count)});
        if (with_rules)
            rows.last().append(knock_rule_name(point.source));
    }
    return rows;
}

// The table as the window shows it in a view: the column labels, then each row's label and cell texts.
DelimitedRows table_rows(const TrimTableView &view, TableView shown)
{
    const TableShape &shape = view.shape;
    DelimitedRows rows{QStringList{QString()} + shape.column_labels};
    for (int row = 0; row < shape.rows; ++row) {
        QStringList fields{shape.row_labels.at(row)};
        for (int column = 0; column < shape.columns; ++column)
            fields.append(view.shown(shown, row, column).text);
        rows.append(fields);
    }
    return rows;
}

// `with_confidence` adds each cell's spread and confidence; the classic run prints the first version's columns.
// The same as numbers, RPM and MAP breakpoint by breakpoint; null where a cell was not compared.
QJsonArray json_progress(const TableLayout &layout, const ResultComparison &comparison)
{
    QJsonArray cells;
    for (int r = 0; r < layout.rpm_axis.size(); ++r) {
        for (int m = 0; m < layout.map_axis.size(); ++m) {
            const CellProgress progress = comparison.cells.value(r * layout.map_axis.size() + m);
            cells.append(QJsonObject{{"rpm", layout.rpm_axis[r]},
                                     {"map", layout.map_axis[m]},
                                     {"before", progress.compared ? QJsonValue(progress.before) : QJsonValue()},
                                     {"now", progress.compared ? QJsonValue(progress.now) : QJsonValue()}});
        }
    }
    return cells;
}

DelimitedRows cell_rows(const TableLayout &layout, const TrimCells &cells, const TrimTableView &view,
                        bool with_confidence)
{
    const QVector<CellResult> shown = cells_as_shown(layout, cells, view.shape);
    DelimitedRows rows{{"row", "column", "text", "weight", "colour", "tooltip"}};
    if (with_confidence)
        rows.first() << QStringLiteral("spread") << QStringLiteral("confidence");
    for (int row = 0; row < view.shape.rows; ++row) {
        for (int column = 0; column < view.shape.columns; ++column) {
            const int index = row * view.shape.columns + column;
            const CellView &cell = view.at(row, column);
            rows.append({QString::number(row), QString::number(column), cell.text,
                         c_format("%.17g", shown[index].weight), cell_colour_text(cell.colour), cell.tooltip});
            if (with_confidence)
                rows.last() << view.spreads.at(index) << confidence_name(view.confidence.at(index));
        }
    }
    return rows;
}

QString found_text(ColumnSource source)
{
    switch (source) {
    case ColumnSource::Dictionary: return QStringLiteral("dictionary");
    case ColumnSource::CloseName: return QStringLiteral("close name");
    case ColumnSource::Remembered: return QStringLiteral("remembered");
    case ColumnSource::EngineLoad: return QStringLiteral("engine load");
    case ColumnSource::MafPerRevolution: return QStringLiteral("maf per revolution");
    case ColumnSource::ChosenByHand: break;
    }
    return QStringLiteral("--map");
}

// For an unmapped parameter, the column that came closest and why it was not taken.
QString closest_text(const ClosestColumn &closest, const QStringList &header)
{
    if (closest.column < 0 || closest.column >= header.size())
        return QStringLiteral("-");
    return header.at(closest.column) + QStringLiteral(": ") + closest.reason;
}

// Which column carries each parameter, its unit as the log writes it and how the column was found; for an
// unmapped one, the column that came closest. The classic listing keeps its four fields.
DelimitedRows column_rows(const AnalysisSession &session, std::optional<LoadAxis> chosen_axis)
{
    const ReadingPolicy &reading = session.reading_policy();
    DelimitedRows rows{{"parameter", "column", "unit", "found"}};
    if (reading.writes_added_details())
        rows.first().append(QStringLiteral("closest"));
    const QStringList &header = session.dictionary().header();
    const int last = reading.reads_wideband() ? last_detectable_parameter : last_classic_parameter;
    for (int number = first_detectable_parameter; number <= last; ++number) {
        const auto id = static_cast<ParameterId>(number);
        const RecognisedColumn details = session.column_details(id);
        const bool mapped = details.column >= 0 && details.column < header.size();
        QString found = mapped || details.source == ColumnSource::ChosenByHand ? found_text(details.source)
                                                                               : QStringLiteral("-");
        // A load axis other than MAP is there because the log holds no manifold pressure, or as asked.
        if (id == ParameterId::Map && chosen_axis && *chosen_axis != LoadAxis::ManifoldPressure)
            found = QStringLiteral("--load-axis ") + load_axis_option(*chosen_axis);
        rows.append({ParameterDictionary::parameter_name(id), mapped ? header.at(details.column) : none_column,
                     mapped && !details.unit.isEmpty() ? details.shown_unit() : QStringLiteral("-"), found});
        if (reading.writes_added_details())
            rows.last().append(closest_text(session.closest_column(id), header));
    }
    return rows;
}

QString output_name(CommandLineOptions::Output output)
{
    switch (output) {
    case CommandLineOptions::Output::Records: return QStringLiteral("records");
    case CommandLineOptions::Output::Cells: return QStringLiteral("cells");
    case CommandLineOptions::Output::Knock: return QStringLiteral("knock");
    case CommandLineOptions::Output::Columns: return QStringLiteral("columns");
    case CommandLineOptions::Output::ApplyTo: return QStringLiteral("apply-to");
    case CommandLineOptions::Output::Compare: return QStringLiteral("compare");
    case CommandLineOptions::Output::Average: return QStringLiteral("average");
    case CommandLineOptions::Output::Table: break;
    }
    return QStringLiteral("table");
}

// A VE table file read as the clipboard would hold it: UTF-8, a byte-order mark skipped.
QString clipboard_text(const QByteArray &bytes)
{
    QString text = QString::fromUtf8(bytes.constData(), bytes.size()); // NUL bytes included: junk is bad data
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

// Applies the column and filter choices of the options to the session, reporting the first name that does
// not exist.
Outcome apply_choices(const CommandLineOptions &options, AnalysisSession &session)
{
    const ParameterDictionary &dictionary = session.dictionary();
    for (const auto &choice : options.column_choices) {
        const auto id = mapping_row_named(choice.parameter);
        if (!id)
            return Failure{Failure::Kind::UnknownName, QStringLiteral("unknown parameter ") + choice.parameter};
        const int column = choice.column == none_column ? -1 : dictionary.header_index(choice.column);
        if (column == -1 && choice.column != none_column)
            return Failure{Failure::Kind::UnknownName, QStringLiteral("no column named ") + choice.column};
        session.set_column(*id, column);
    }
    if (options.load_axis) {
        if (Outcome refused = session.choose_load_axis(*options.load_axis)) {
            refused->message.prepend(QStringLiteral("--load-axis ") + load_axis_option(*options.load_axis)
                                     + QStringLiteral(": "));
            return refused;
        }
    }
    for (const auto &override_value : options.setting_overrides)
        session.override_tune_value(override_value.first, override_value.second);
    session.set_correction_source(options.source);
    // The automatic filters follow the columns as mapped here and the correction source; the first version set
    // them once, as the log loaded.
    QVector<FilterRule> rules;
    if (options.automatic_filters)
        rules = options.reading.automatic_filters_follow_choices() ? session.automatic_filters() : session.filters();
    for (const auto &choice : options.filter_choices) {
        FilterRule rule;
        rule.column = dictionary.header_index(choice.column);
        if (rule.column == -1)
            return Failure{Failure::Kind::UnknownName, QStringLiteral("no column named ") + choice.column};
        rule.operation = *operation_named(choice.operation);
        if (!choice.value.isEmpty())
            rule.value = held_filter_value(read_number(choice.value));
        rules.append(rule);
    }
    session.set_filters(rules);
    session.set_steady_state(options.steady_state && options.reading.applies_steady_state_rule());
    if (options.output == CommandLineOptions::Output::Average) {
        const int column = dictionary.header_index(options.averaged_column);
        if (column == -1)
            return Failure{Failure::Kind::UnknownName,
                           QStringLiteral("no column named ") + options.averaged_column + QStringLiteral("; the closest: ")
                               + closest_names(dictionary.header(), options.averaged_column).join(QStringLiteral(", "))};
        session.set_averaged_column(column);
    }
    return std::nullopt;
}

} // namespace

int CommandLineAnalysis::run(const CommandLineOptions &options)
{
    const auto usage_error = [this](const QString &message) {
        err << "korvane-cli: " << message << '\n';
        return int(UsageError);
    };
    if (options.help) {
        out << command_line_usage();
        return Done;
    }
    if (options.version) {
        out << "korvane-cli " << ApplicationIdentity::version() << '\n';
        return Done;
    }

    const auto store = SettingsStore::open();
    for (const QString &message : check_settings_store(*store))
        err << message << '\n';
    TableLayoutList layouts(*store);
    layouts.rebuild();
    for (const QString &note : layouts.notes())
        err << note << '\n';
    if (options.list_layouts) {
        for (int i = 0; i < layouts.size(); ++i) {
            // The classic reading knows MAP alone, and lists the layouts it knew.
            if (options.reading.offers_load_axes() || !is_load_axis_layout(layouts.at(i)->name))
                out << layouts.at(i)->name << '\n';
        }
        return Done;
    }
    const TableLayout *layout = layouts.find_name(options.layout_name);
    if (!layout)
        return usage_error(QStringLiteral("no table layout named ") + options.layout_name);

    AnalysisSession session(*store, options.reading);
    QStringList failures;
    for (const QString &path : options.log_paths) {
        if (const Outcome failure = session.add_log(path))
            failures.append(failure->message);
    }
    if (!failures.isEmpty()) {
        for (const QString &failure : failures)
            err << failure << '\n';
        return UsageError;
    }
    if (options.trim_format_chosen || !options.reading.reads_trim_format())
        session.set_trim_format(options.trim_format);
    if (const Outcome choice_error = apply_choices(options, session))
        return usage_error(choice_error->message);
    // Breakpoints in kPa make no table of a load in percent or of the air per revolution.
    const TableLayout *axis_layout = layouts.find_name(load_axis_layout_name(session.load_axis()));
    const bool layout_for_axis = !options.layout_chosen && axis_layout && axis_layout != layout;
    if (layout_for_axis)
        layout = axis_layout;
    // The results as asked: rows as text or CSV, or a JSON document that `add_json` fills in.
    QStringList notes;
    const auto write = [&](const DelimitedRows &rows, const std::function<void(QJsonObject &)> &add_json) {
        if (options.format == CommandLineOptions::Format::Json) {
            QJsonObject document = json_report(output_name(options.output), session, *layout, options.method, notes);
            add_json(document);
            out << QString::fromUtf8(QJsonDocument(document).toJson(QJsonDocument::Indented));
        } else {
            out << (options.format == CommandLineOptions::Format::Csv ? comma_separated(rows) : tab_separated(rows));
        }
        return int(Done);
    };
    if (options.output == CommandLineOptions::Output::Columns) {
        const DelimitedRows rows = column_rows(session, options.load_axis);
        return write(rows, [&](QJsonObject &document) { document.insert(QStringLiteral("columns"), json_columns(rows)); });
    }

    const auto log_line = [this, &options, &notes](const QString &line) {
        notes.append(line);
        if (!options.quiet)
            err << line << '\n';
    };
    RunInputs inputs = session.run_inputs(QThread::idealThreadCount());
    if (layout_for_axis)
        inputs.notes.append(load_axis_layout_note(layout->name, session.load_axis()));
    // A quiet run writes no analysis log, but a setting the run could not use as given is still named.
    if (options.quiet) {
        QStringList setting_notes;
        session.tune_values(&setting_notes);
        for (const QString &note : setting_notes)
            err << note << '\n';
    }
    // Only --knock and the analysis log show knock points: a quiet run for anything else reads no knock counter.
    inputs.knock_points_wanted = !options.quiet || options.output == CommandLineOptions::Output::Knock;
    RunControl control;
    const RunOutcome outcome = run_analysis(inputs, control, log_line);
    err.flush();
    if (outcome.end != RunOutcome::End::Done)
        return CouldNotRun;
    session.adopt(outcome);

    if (options.output == CommandLineOptions::Output::Knock) {
        const QVector<KnockPoint> &points = session.results().knock_points;
        return write(knock_point_rows(points, options.reading.writes_added_details()), [&](QJsonObject &document) {
            document.insert(QStringLiteral("knock"), json_knock_points(points));
        });
    }
    const TrimTableResult table = session.trim_table(*layout, options.method);
    const RunResult result = run_result(session, *layout, options.method, table);
    // Read before anything is saved: the earlier result may be the very file this run saves to.
    std::optional<ResultReading> earlier;
    if (options.output == CommandLineOptions::Output::Compare) {
        earlier = read_result_file(options.compare_path);
        if (!earlier->result) {
            err << earlier->message << '\n';
            return CouldNotRun;
        }
    }
    if (!options.save_result_path.isEmpty()) {
        if (const Outcome failure = write_file(options.save_result_path, result_json(result))) {
            err << failure->message << '\n';
            return CouldNotRun;
        }
    }
    const auto add_table = [&](QJsonObject &document) {
        document.insert(QStringLiteral("table"), json_table(*layout, table.cells, table.view));
    };
    if (earlier) {
        const ResultComparison comparison = compare_results(*earlier->result, result);
        const QString summary = comparison_summary(comparison);
        TrimTableView progress = table.view;
        show_progress(progress, *layout, comparison);
        const int status = write(table_rows(progress, TableView::Progress), [&](QJsonObject &document) {
            add_table(document);
            document.insert(QStringLiteral("progress"), json_progress(*layout, comparison));
            document.insert(QStringLiteral("summary"), summary);
        });
        if (options.format != CommandLineOptions::Format::Json)
            out << summary << '\n';
        return status;
    }
    if (options.output == CommandLineOptions::Output::Cells) {
        const bool with_confidence = options.reading.writes_added_details();
        return write(cell_rows(*layout, table.cells, table.view, with_confidence), [&](QJsonObject &document) {
            add_table(document);
            document.insert(QStringLiteral("cells"), json_cells(*layout, table.cells, table.view, with_confidence));
        });
    }
    if (options.output == CommandLineOptions::Output::Table)
        return write(table_rows(table.view, TableView::Trim), add_table);
    if (options.output == CommandLineOptions::Output::Records)
        return write(table_rows(table.view, TableView::Records), add_table);
    if (options.output == CommandLineOptions::Output::Average) {
        const std::optional<TrimTableResult> average = session.average_table(*layout, options.method);
        if (!average)
            return CouldNotRun;
        return write(table_rows(average->view, TableView::Trim), [&](QJsonObject &document) {
            document.insert(QStringLiteral("averaged_column"), options.averaged_column);
            document.insert(QStringLiteral("table"), json_table(*layout, average->cells, average->view));
        });
    }

    QFile file(options.apply_to_path);
    if (!file.open(QIODevice::ReadOnly))
        return usage_error(QStringLiteral("cannot read ") + options.apply_to_path + QStringLiteral(": ") + file.errorString());
    // The classic run answers as the first version did, changing every cell; otherwise the table is answered
    // in its own form.
    const QByteArray bytes = file.readAll();
    const QString pasted = clipboard_text(bytes);
    const ClipboardRewrite rewrite = options.reading.rewrites_tables_in_their_form()
        ? session.rewrite_pasted(pasted, *layout, options.method, {}, options.change_low_confidence)
        : session.rewrite_clipboard(pasted, *layout, options.method, {}, true);
    if (!rewrite.ok) {
        err << rewrite.message << '\n';
        return CouldNotRun;
    }
    // A file that starts with a byte-order mark is answered with one.
    if (options.reading.rewrites_tables_in_their_form() && bytes.startsWith("\xEF\xBB\xBF"))
        out << QChar(0xFEFF);
    out << rewrite.text;
    return Done;
}
