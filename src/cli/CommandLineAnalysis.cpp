#include "cli/CommandLineAnalysis.h"

#include "core/analysis/trim/CellGeometry.h"
#include "core/analysis/reading/RunControl.h"
#include "core/analysis/layouts/TableLayoutList.h"
#include "core/mapping/ReadNumber.h"
#include "core/session/AnalysisSession.h"
#include "core/tuning/SettingsStore.h"

#include <QFile>
#include <QThread>

#include <cstdio>
#include <optional>

namespace {

const QString none_column = QStringLiteral("--NONE--");

std::optional<ParameterId> mapping_row_named(const QString &name)
{
    for (const ParameterId id : analysis_parameters()) {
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

QString colour_text(const std::optional<CellColour> &colour)
{
    if (!colour)
        return QStringLiteral("-");
    return QStringLiteral("#%1%2%3")
        .arg(colour->red, 2, 16, QLatin1Char('0'))
        .arg(colour->green, 2, 16, QLatin1Char('0'))
        .arg(colour->blue, 2, 16, QLatin1Char('0'));
}

void print_knock_points(QTextStream &out, const QVector<KnockPoint> &points)
{
    // A run's knock points come from one source: the counter, or the retard (in degrees) without one.
    const bool from_retard = !points.isEmpty() && points.first().source == KnockSource::Retard;
    out << (from_retard ? "rpm\tmap\tretard\n" : "rpm\tmap\tcount\n");
    for (const KnockPoint &point : points) {
        out << c_format("%.9g", point.rpm) << '\t' << c_format("%.9g", point.map) << '\t';
        if (from_retard)
            out << c_format("%.9g", point.retard) << '\n';
        else
            out << point.count << '\n';
    }
}

// The table as the window shows it in a view: the column labels, then each row's label and cell texts.
void print_table(QTextStream &out, const TrimTableView &view, TableView shown)
{
    out << table_text(view, shown, QLatin1Char('\t'));
}

void print_cells(QTextStream &out, const TableLayout &layout, const TrimCells &cells, const TrimTableView &view)
{
    const int columns = view.shape.columns;
    QVector<double> weights(view.shape.rows * columns);
    for (int r = 0; r < cells.rpm_count(); ++r) {
        for (int m = 0; m < cells.map_count(); ++m) {
            const CellPosition position = cell_position(layout, r, m);
            weights[position.row * columns + position.column] = cells.at(r, m).weight;
        }
    }
    out << "row\tcolumn\ttext\tweight\tcolour\ttooltip\n";
    for (int row = 0; row < view.shape.rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const CellView &cell = view.at(row, column);
            out << row << '\t' << column << '\t' << cell.text << '\t' << c_format("%.17g", weights[row * columns + column])
                << '\t' << colour_text(cell.colour) << '\t' << cell.tooltip << '\n';
        }
    }
}

QString found_text(ColumnSource source)
{
    switch (source) {
    case ColumnSource::Dictionary: return QStringLiteral("dictionary");
    case ColumnSource::CloseName: return QStringLiteral("close name");
    case ColumnSource::Remembered: return QStringLiteral("remembered");
    case ColumnSource::ChosenByHand: break;
    }
    return QStringLiteral("--map");
}

// Which column carries each parameter, its unit as the log writes it and how the column was found.
void print_columns(QTextStream &out, const AnalysisSession &session)
{
    out << "parameter\tcolumn\tunit\tfound\n";
    const QStringList &header = session.dictionary().header();
    for (int number = first_detectable_parameter; number <= last_detectable_parameter; ++number) {
        const auto id = static_cast<ParameterId>(number);
        const RecognisedColumn details = session.column_details(id);
        const bool mapped = details.column >= 0 && details.column < header.size();
        out << ParameterDictionary::parameter_name(id) << '\t' << (mapped ? header.at(details.column) : none_column)
            << '\t' << (mapped && !details.unit.isEmpty() ? details.unit : QStringLiteral("-")) << '\t'
            << (mapped || details.source == ColumnSource::ChosenByHand ? found_text(details.source)
                                                                        : QStringLiteral("-"))
            << '\n';
    }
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
QString apply_choices(const CommandLineOptions &options, AnalysisSession &session)
{
    const ParameterDictionary &dictionary = session.dictionary();
    for (const auto &choice : options.column_choices) {
        const auto id = mapping_row_named(choice.parameter);
        if (!id)
            return QStringLiteral("unknown parameter ") + choice.parameter;
        const int column = choice.column == none_column ? -1 : dictionary.header_index(choice.column);
        if (column == -1 && choice.column != none_column)
            return QStringLiteral("no column named ") + choice.column;
        session.set_column(*id, column);
    }
    QVector<FilterRule> rules = options.automatic_filters ? session.filters() : QVector<FilterRule>();
    for (const auto &choice : options.filter_choices) {
        FilterRule rule;
        rule.column = dictionary.header_index(choice.column);
        if (rule.column == -1)
            return QStringLiteral("no column named ") + choice.column;
        rule.operation = *operation_named(choice.operation);
        if (!choice.value.isEmpty())
            rule.value = held_filter_value(read_number(choice.value));
        rules.append(rule);
    }
    session.set_filters(rules);
    session.set_steady_state(options.steady_state && !options.classic);
    for (const auto &override_value : options.setting_overrides)
        session.override_tune_value(override_value.first, override_value.second);
    return QString();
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
        out << "korvane-cli " << KORVANE_VERSION << '\n';
        return Done;
    }

    const auto store = SettingsStore::open();
    TableLayoutList layouts(*store);
    layouts.rebuild();
    if (options.list_layouts) {
        for (int i = 0; i < layouts.size(); ++i)
            out << layouts.at(i)->name << '\n';
        return Done;
    }
    const TableLayout *layout = layouts.find_name(options.layout_name);
    if (!layout)
        return usage_error(QStringLiteral("no table layout named ") + options.layout_name);

    AnalysisSession session(*store, options.classic ? AnalysisSession::Reading::Classic
                                                    : AnalysisSession::Reading::Recognising);
    QStringList failures;
    for (const QString &path : options.log_paths) {
        const QString failure = session.add_log(path);
        if (!failure.isEmpty())
            failures.append(failure);
    }
    if (!failures.isEmpty()) {
        for (const QString &failure : failures)
            err << failure << '\n';
        return UsageError;
    }
    if (options.trim_format_chosen || options.classic)
        session.set_trim_format(options.trim_format);
    const QString choice_error = apply_choices(options, session);
    if (!choice_error.isEmpty())
        return usage_error(choice_error);
    if (options.output == CommandLineOptions::Output::Columns) {
        print_columns(out, session);
        return Done;
    }

    const auto log_line = [this, &options](const QString &line) {
        if (!options.quiet)
            err << line << '\n';
    };
    RunInputs inputs = session.run_inputs(QThread::idealThreadCount());
    // Only --knock and the analysis log show knock points: a quiet run for anything else reads no knock counter.
    inputs.knock_points_wanted = !options.quiet || options.output == CommandLineOptions::Output::Knock;
    RunControl control;
    const RunOutcome outcome = run_analysis(inputs, control, log_line);
    err.flush();
    if (outcome.end != RunOutcome::End::Done)
        return CouldNotRun;
    session.adopt(outcome);

    if (options.output == CommandLineOptions::Output::Knock) {
        print_knock_points(out, session.results().knock_points);
        return Done;
    }
    const TrimTableResult table = session.trim_table(*layout, options.method);
    if (options.output == CommandLineOptions::Output::Cells) {
        print_cells(out, *layout, table.cells, table.view);
        return Done;
    }
    if (options.output == CommandLineOptions::Output::Table) {
        print_table(out, table.view, TableView::Trim);
        return Done;
    }
    if (options.output == CommandLineOptions::Output::Records) {
        print_table(out, table.view, TableView::Records);
        return Done;
    }

    QFile file(options.apply_to_path);
    if (!file.open(QIODevice::ReadOnly))
        return usage_error(QStringLiteral("cannot read ") + options.apply_to_path + QStringLiteral(": ") + file.errorString());
    const ClipboardRewrite rewrite =
        session.rewrite_clipboard(clipboard_text(file.readAll()), *layout, options.method);
    if (!rewrite.ok) {
        err << rewrite.message << '\n';
        return CouldNotRun;
    }
    out << rewrite.text;
    return Done;
}
