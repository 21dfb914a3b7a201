#include "cli/CommandLineAnalysis.h"

#include "core/analysis/AnalysisLogText.h"
#include "core/analysis/AnalysisOptions.h"
#include "core/analysis/CellGeometry.h"
#include "core/analysis/CellPresentation.h"
#include "core/analysis/ClipboardRewrite.h"
#include "core/analysis/LogProcessor.h"
#include "core/analysis/TableLayoutList.h"
#include "core/analysis/TrimTable.h"
#include "core/filtering/AutomaticFilters.h"
#include "core/filtering/FilterRule.h"
#include "core/mapping/LogFile.h"
#include "core/mapping/ParameterDictionary.h"
#include "core/mapping/ReadNumber.h"
#include "core/tuning/SettingsStore.h"
#include "core/tuning/TuneSettings.h"

#include <QFile>

#include <cstdio>
#include <map>
#include <memory>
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
    out << "rpm\tmap\tcount\n";
    for (const KnockPoint &point : points)
        out << c_format("%.9g", point.rpm) << '\t' << c_format("%.9g", point.map) << '\t' << point.count << '\n';
}

// The table as the window shows it: the column labels, then each row's label and cell texts.
void print_table(QTextStream &out, const TrimTableView &view)
{
    const TableShape &shape = view.shape;
    out << '\t' << shape.column_labels.join(QLatin1Char('\t')) << '\n';
    for (int row = 0; row < shape.rows; ++row) {
        out << shape.row_labels.at(row);
        for (int column = 0; column < shape.columns; ++column)
            out << '\t' << view.at(row, column).text;
        out << '\n';
    }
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

// A VE table file read as the clipboard would hold it: UTF-8, a byte-order mark skipped.
QString clipboard_text(const QByteArray &bytes)
{
    QString text = QString::fromUtf8(bytes.constData(), bytes.size()); // NUL bytes included: junk is bad data
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

TrimTableTexts trim_texts(const TrimTableView &view)
{
    TrimTableTexts trims;
    trims.rows = view.shape.rows;
    trims.columns = view.shape.columns;
    for (const CellView &cell : view.cells)
        trims.texts.append(cell.text);
    return trims;
}

// The logs as "Add..." loads them; keyed by path, which is also the order they are processed in.
class LoadedLogs final {
public:
    // Loads every path; returns the load messages of the ones that failed, in the order given.
    QStringList load(const QStringList &paths)
    {
        QStringList failures;
        for (const QString &path : paths) {
            if (owned.count(path) != 0) {
                failures.append(QStringLiteral("The log at ") + path + QStringLiteral(" is already loaded."));
                continue;
            }
            auto log = std::make_unique<LogFile>(path, reference);
            if (!log->is_valid()) {
                failures.append(log->error_message());
                continue;
            }
            if (!reference)
                reference = log.get();
            table.insert(path, log.get());
            owned.emplace(path, std::move(log));
        }
        return failures;
    }

    const LogFile *reference_log() const { return reference; }
    const QMap<QString, LogFile *> &logs() const { return table; }

private:
    std::map<QString, std::unique_ptr<LogFile>> owned;
    QMap<QString, LogFile *> table;
    const LogFile *reference = nullptr;
};

// Turns what the options name into what the processing reads, reporting the first name that does not exist.
class SetupBuilder final {
public:
    SetupBuilder(const CommandLineOptions &options, const ParameterDictionary &dictionary)
        : options(options), dictionary(dictionary) {}

    QString error;

    AnalysisColumns columns()
    {
        AnalysisColumns columns = detected_columns(dictionary);
        for (const auto &choice : options.column_choices) {
            const auto id = mapping_row_named(choice.parameter);
            if (!id) {
                fail(QStringLiteral("unknown parameter ") + choice.parameter);
                break;
            }
            const int column = choice.column == none_column ? -1 : dictionary.header_index(choice.column);
            if (column == -1 && choice.column != none_column) {
                fail(QStringLiteral("no column named ") + choice.column);
                break;
            }
            columns.set_column(*id, column);
        }
        return columns;
    }

    QVector<FilterRule> filters()
    {
        QVector<FilterRule> rules;
        if (options.automatic_filters)
            rules = automatic_filters(dictionary);
        for (const auto &choice : options.filter_choices) {
            FilterRule rule;
            rule.column = dictionary.header_index(choice.column);
            if (rule.column == -1) {
                fail(QStringLiteral("no column named ") + choice.column);
                break;
            }
            rule.operation = *operation_named(choice.operation);
            if (!choice.value.isEmpty())
                rule.value = held_filter_value(read_number(choice.value));
            rules.append(rule);
        }
        return rules;
    }

    TuneValues tune(const QSettings &store) const
    {
        TuneValues values = stored_tune_values_with_defaults(store);
        for (const auto &override_value : options.setting_overrides) {
            for (const TuneSetting &setting : tune_setting_table()) {
                if (setting.key == override_value.first)
                    values.*setting.member = held_setting_value(override_value.second);
            }
        }
        return values;
    }

private:
    void fail(const QString &message)
    {
        if (error.isEmpty())
            error = message;
    }

    const CommandLineOptions &options;
    const ParameterDictionary &dictionary;
};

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

    LoadedLogs loaded;
    const QStringList failures = loaded.load(options.log_paths);
    if (!failures.isEmpty()) {
        for (const QString &failure : failures)
            err << failure << '\n';
        return UsageError;
    }

    ParameterDictionary dictionary;
    dictionary.set_header(loaded.reference_log()->header());
    dictionary.set_trim_format(options.trim_format);

    SetupBuilder builder(options, dictionary);
    ProcessingSetup setup;
    setup.columns = builder.columns();
    setup.filters = builder.filters();
    setup.trim_format = options.trim_format;
    setup.tune = builder.tune(*store);
    if (!builder.error.isEmpty())
        return usage_error(builder.error);

    const auto log_line = [this, &options](const QString &line) {
        if (!options.quiet)
            err << line << '\n';
    };
    const OptionDecision decision = decide_options(setup.columns, false);
    for (const QString &line : decision.log_lines)
        log_line(line);
    err.flush();
    if (!decision.ok)
        return CouldNotRun;
    setup.options = decision.options;
    const TuneValues tune = setup.tune;

    LogProcessor processor(std::move(setup), dictionary);
    processor.process_logs(loaded.logs(), log_line);
    const RunResults results = processor.take_results();
    for (const QString &line : analysis_log::summary_lines(results))
        log_line(line);
    err.flush();

    if (options.output == CommandLineOptions::Output::Knock) {
        print_knock_points(out, results.knock_points);
        return Done;
    }
    const TrimCells cells = compute_trim_cells(options.method, results.trim_vectors, *layout, tune);
    const TrimTableView view = trim_table_view(*layout, cells, tune);
    if (options.output == CommandLineOptions::Output::Cells) {
        print_cells(out, *layout, cells, view);
        return Done;
    }
    if (options.output == CommandLineOptions::Output::Table) {
        print_table(out, view);
        return Done;
    }

    QFile file(options.apply_to_path);
    if (!file.open(QIODevice::ReadOnly))
        return usage_error(QStringLiteral("cannot read ") + options.apply_to_path + QStringLiteral(": ") + file.errorString());
    const ClipboardRewrite rewrite = rewrite_clipboard_table(clipboard_text(file.readAll()), trim_texts(view));
    if (!rewrite.ok) {
        err << rewrite.message << '\n';
        return CouldNotRun;
    }
    out << rewrite.text;
    return Done;
}
