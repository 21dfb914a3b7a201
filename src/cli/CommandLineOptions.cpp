#include "cli/CommandLineOptions.h"

#include "core/analysis/trim/TrimTable.h"
#include "core/mapping/TrimFormatName.h"
#include "core/mapping/ReadNumber.h"
#include "core/tuning/TuneSettings.h"

#include <QRegularExpression>

#include <optional>

namespace {

std::optional<TrimMethod> method_named(const QString &name)
{
    if (name == QLatin1String("geometric"))
        return TrimMethod::Geometric;
    if (name == QLatin1String("strict"))
        return TrimMethod::StrictCell;
    if (name == QLatin1String("loose"))
        return TrimMethod::LooseCell;
    return std::nullopt;
}

bool is_tune_key(const QString &key)
{
    for (const TuneSetting &setting : tune_setting_table()) {
        if (setting.key == key)
            return true;
    }
    return false;
}

// "COLUMN OP [VALUE]": a column name may hold blanks and even operator words; the shortest column that leaves
// an operator and at most one value wins.
QString read_filter(const QString &text, CommandLineOptions::FilterChoice &filter)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(.*?)\\s+(<=|>=|!=|<|>|=|TRUE|FALSE)(?:\\s+(\\S+))?\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return QStringLiteral("--filter needs \"COLUMN OP [VALUE]\" with OP one of < <= > >= = != TRUE FALSE: ") + text;
    filter.column = match.captured(1);
    filter.operation = match.captured(2);
    filter.value = match.captured(3);
    const bool truth_test = filter.operation == QLatin1String("TRUE") || filter.operation == QLatin1String("FALSE");
    if (truth_test && !filter.value.isEmpty())
        return QStringLiteral("--filter ") + filter.operation + QStringLiteral(" takes no value: ") + text;
    if (!truth_test) {
        bool ok = false;
        read_number(filter.value, &ok);
        if (!ok)
            return QStringLiteral("--filter ") + filter.operation + QStringLiteral(" needs a number: ") + text;
    }
    return QString();
}

// Splits "NAME=VALUE" at the first '='.
bool split_assignment(const QString &text, QString &name, QString &value)
{
    const int equals = text.indexOf(QLatin1Char('='));
    if (equals <= 0)
        return false;
    name = text.left(equals);
    value = text.mid(equals + 1);
    return true;
}

} // namespace

ParsedCommandLine parse_command_line(const QStringList &arguments)
{
    ParsedCommandLine parsed;
    CommandLineOptions &options = parsed.options;
    int outputs_chosen = 0;
    bool options_ended = false;

    for (int i = 0; i < arguments.size() && parsed.error.isEmpty(); ++i) {
        const QString &argument = arguments.at(i);
        if (!options_ended && argument == QLatin1String("--")) {
            options_ended = true;
            continue;
        }
        if (options_ended || !argument.startsWith(QLatin1String("--"))) {
            options.log_paths.append(argument);
            continue;
        }

        const auto value_of = [&](QString &value) {
            if (i + 1 >= arguments.size()) {
                parsed.error = argument + QStringLiteral(" needs a value");
                return false;
            }
            value = arguments.at(++i);
            return true;
        };
        QString value;

        if (argument == QLatin1String("--trim-format")) {
            if (!value_of(value))
                break;
            const auto format = trim_format_from_name(value);
            if (!format)
                parsed.error = QStringLiteral("--trim-format must be raw, signed or percent, not ") + value;
            else
                options.trim_format = *format;
            options.trim_format_chosen = true;
        } else if (argument == QLatin1String("--layout")) {
            if (value_of(value))
                options.layout_name = value;
        } else if (argument == QLatin1String("--method")) {
            if (!value_of(value))
                break;
            const auto method = method_named(value);
            if (!method)
                parsed.error = QStringLiteral("--method must be geometric, strict or loose, not ") + value;
            else
                options.method = *method;
        } else if (argument == QLatin1String("--map")) {
            if (!value_of(value))
                break;
            CommandLineOptions::ColumnChoice choice;
            if (!split_assignment(value, choice.parameter, choice.column))
                parsed.error = QStringLiteral("--map needs \"PARAMETER=COLUMN\": ") + value;
            else
                options.column_choices.append(choice);
        } else if (argument == QLatin1String("--no-auto-filters")) {
            options.automatic_filters = false;
        } else if (argument == QLatin1String("--no-steady-state")) {
            options.steady_state = false;
        } else if (argument == QLatin1String("--filter")) {
            if (!value_of(value))
                break;
            CommandLineOptions::FilterChoice filter;
            parsed.error = read_filter(value, filter);
            options.filter_choices.append(filter);
        } else if (argument == QLatin1String("--set")) {
            if (!value_of(value))
                break;
            QString key;
            QString number;
            if (!split_assignment(value, key, number))
                parsed.error = QStringLiteral("--set needs \"KEY=VALUE\": ") + value;
            else if (!is_tune_key(key))
                parsed.error = QStringLiteral("--set: unknown setting ") + key;
            else
                options.setting_overrides.append({key, read_number(number)});
        } else if (argument == QLatin1String("--cells")) {
            options.output = CommandLineOptions::Output::Cells;
            ++outputs_chosen;
        } else if (argument == QLatin1String("--records")) {
            options.output = CommandLineOptions::Output::Records;
            ++outputs_chosen;
        } else if (argument == QLatin1String("--knock")) {
            options.output = CommandLineOptions::Output::Knock;
            ++outputs_chosen;
        } else if (argument == QLatin1String("--apply-to")) {
            if (!value_of(value))
                break;
            options.output = CommandLineOptions::Output::ApplyTo;
            options.apply_to_path = value;
            ++outputs_chosen;
        } else if (argument == QLatin1String("--columns")) {
            options.output = CommandLineOptions::Output::Columns;
            ++outputs_chosen;
        } else if (argument == QLatin1String("--classic")) {
            options.classic = true;
        } else if (argument == QLatin1String("--list-layouts")) {
            options.list_layouts = true;
        } else if (argument == QLatin1String("--quiet")) {
            options.quiet = true;
        } else if (argument == QLatin1String("--help")) {
            options.help = true;
        } else if (argument == QLatin1String("--version")) {
            options.version = true;
        } else {
            parsed.error = QStringLiteral("unknown option ") + argument;
        }
    }

    if (parsed.error.isEmpty() && outputs_chosen > 1)
        parsed.error = QStringLiteral("choose at most one of --cells, --records, --knock, --apply-to and --columns");
    if (parsed.error.isEmpty() && options.log_paths.isEmpty() && !options.list_layouts && !options.help
        && !options.version)
        parsed.error = QStringLiteral("no log given");
    return parsed;
}

QString command_line_usage()
{
    return QStringLiteral(
        "Usage: korvane-cli [OPTIONS] LOG.csv [LOG.csv ...]\n"
        "Analyses engine datalogs as Korvane's analysis window does and prints the fuel trim table.\n"
        "\n"
        "  --trim-format FORMAT    raw (0-255), signed (Percent +/-) or percent (Percent); default raw, or\n"
        "                          signed where the trims are recognised as OBD-II fuel trims\n"
        "  --layout NAME           a table layout by its listed name; default \"$Generic : Default\"\n"
        "  --method METHOD         geometric, strict or loose; default geometric\n"
        "  --map PARAMETER=COLUMN  map a parameter (e.g. \"BLM Bank B\") to the header column named COLUMN,\n"
        "                          or to --NONE-- to leave it unmapped; repeatable\n"
        "  --no-auto-filters       start without the automatic filters\n"
        "  --no-steady-state       keep records of throttle and MAP transients (no steady-state rule)\n"
        "  --filter \"COLUMN OP [VALUE]\"  add a filter, OP one of < <= > >= = != TRUE FALSE; repeatable\n"
        "  --set KEY=VALUE         override a TUNE_* setting for this run only; repeatable\n"
        "  --cells                 print one line per cell instead of the table\n"
        "  --records               print the records behind each cell instead of the table\n"
        "  --knock                 print the knock points instead of the table\n"
        "  --columns               print which column carries each parameter, its unit and how it was found\n"
        "  --apply-to FILE         rewrite the VE table in FILE by the trims and print it\n"
        "  --list-layouts          print the layout names and exit\n"
        "  --quiet                 no analysis log on stderr\n"
        "  --classic               read logs as version 0.2b did: the classic header rule, the dictionary's\n"
        "                          exact column names, no unit conversion and none of the newer defaults\n"
        "  --help, --version\n"
        "\n"
        "Exit status: 0 done, 1 the analysis could not run or --apply-to failed, 2 usage or load error.\n");
}
