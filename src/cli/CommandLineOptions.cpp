/*
 * Turns the korvane-cli arguments into a CommandLineOptions, or into a message saying what is
 * wrong with them, and writes the help text. Both jobs start from one option table. Parsing goes
 * in three steps: Qt splits the arguments, a loop reads each option in the order given, and a last
 * group of checks looks at combinations. The first error found is kept and stops the later steps.
 * Names of columns, parameters and layouts are not looked up here, as no log is open yet;
 * CommandLineAnalysis does that.
 */
#include "cli/CommandLineOptions.h"

#include "core/analysis/trim/TrimTable.h"
#include "core/mapping/TrimFormatName.h"
#include "core/mapping/ReadNumber.h"
#include "core/tuning/TuneSettings.h"

#include <QCommandLineParser>
#include <QHash>
#include <QRegularExpression>

#include <optional>

namespace {

// Every option korvane-cli knows: the parser and the help text are both made from this table.
struct OptionEntry {
    QString name;       // without the leading "--"
    QString value_name; // empty for a switch
    QString help;       // lines after the first are continued under it
};

// Built once, on the first call, and listed in the help in this order. Each name must also have
// its branch in parse_command_line(): an entry without one would be accepted and then do nothing.
// An empty value name makes Qt treat the option as a switch.
const QVector<OptionEntry> &option_table()
{
    static const QVector<OptionEntry> table{
        {"trim-format", "FORMAT", "raw (0-255), signed (Percent +/-), percent (Percent) or multiplier\n"
                                  "(Multiplier, 1.0 = none); default: told from the trims' values, else\n"
                                  "signed where the trims are recognised as OBD-II fuel trims, else raw"},
        {"source", "SOURCE", "where the corrections come from: trims (the fuel trims, or the EGO correction),\n"
                             "wideband (measured / target mixture, times the trims in closed loop), both\n"
                             "(the wideband where it can speak for a record, the trims elsewhere);\n"
                             "default: the wideband where the log holds a measured and a target mixture"},
        {"load-axis", "AXIS", "the table's load axis: map (manifold pressure, kPa), load (the engine load,\n"
                              "percent) or maf (the MAF with RPM, mg of air per revolution); default map,\n"
                              "else load where the log holds no manifold pressure, else maf"},
        {"layout", "NAME", "a table layout by its listed name; default \"$Generic : Default\", or the\n"
                           "layout made for the load axis where it is not map"},
        {"method", "METHOD", "geometric, strict or loose; default geometric"},
        {"map", "PARAMETER=COLUMN", "map a parameter (e.g. \"BLM Bank B\") to the header column named COLUMN,\n"
                                    "or to --NONE-- to leave it unmapped; repeatable"},
        {"no-auto-filters", "", "start without the automatic filters"},
        {"no-steady-state", "", "keep records of throttle and MAP transients (no steady-state rule)"},
        {"filter", "\"COLUMN OP [VALUE]\"", "add a filter, OP one of < <= > >= = != TRUE FALSE; repeatable"},
        {"set", "KEY=VALUE", "override a TUNE_* setting for this run only; repeatable"},
        {"cells", "", "print one line per cell instead of the table"},
        {"records", "", "print the records behind each cell instead of the table"},
        {"knock", "", "print the knock points instead of the table"},
        {"columns", "", "print which column carries each parameter, its unit and how it was found"},
        {"format", "FORMAT", "how the table, --records, --cells, --knock and --columns are written: text\n"
                             "(tab-separated), csv or json (see the README); default text"},
        {"apply-to", "FILE", "rewrite the VE table in FILE by the trims and print it"},
        {"change-low-confidence", "", "--apply-to changes the cells of low confidence too"},
        {"save-result", "FILE", "also save the run's result (axes, corrections, records, confidence, logs,\n"
                                "settings) as JSON, to compare a later pass with"},
        {"compare", "OLD.json", "print how far each cell was from 100 in a saved result and is now,\n"
                                "then a summary line"},
        {"average", "COLUMN", "print the average of the log column named COLUMN (e.g. a knock retard or an\n"
                              "intake temperature) on the table's grid, for the records the filters kept"},
        {"list-layouts", "", "print the layout names and exit"},
        {"quiet", "", "no analysis log on stderr"},
        {"classic", "", "read logs as version 0.2b did: the classic header rule, the dictionary's\n"
                        "exact column names, no unit conversion and none of the newer defaults"},
        {"help", "", "print this help and exit"},
        {"version", "", "print the version and exit"},
    };
    return table;
}

// Matches the exact lower-case word; anything else, "CSV" included, gives no value, and the caller
// words the error.
std::optional<CommandLineOptions::Format> format_named(const QString &name)
{
    if (name == QLatin1String("text"))
        return CommandLineOptions::Format::Text;
    if (name == QLatin1String("csv"))
        return CommandLineOptions::Format::Csv;
    if (name == QLatin1String("json"))
        return CommandLineOptions::Format::Json;
    return std::nullopt;
}

// Case counts here too: "Strict" is not a method.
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
    // The operator needs a blank before it, and so does the value, so "RPM>=3000" does not match.
    // The column part is lazy and grows only until the rest fits up to the end of the text: in "A
    // < B < 5" the column "A" would leave "< 5" over, so the column becomes "A < B" with "<" and
    // "5".
    static const QRegularExpression pattern(
        QStringLiteral("^(.*?)\\s+(<=|>=|!=|<|>|=|TRUE|FALSE)(?:\\s+(\\S+))?\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return QStringLiteral("--filter needs \"COLUMN OP [VALUE]\" with OP one of < <= > >= = != TRUE FALSE: ") + text;
    // An empty return means success, but the parts are filled in before they are checked, so a
    // caller must look at the returned text before using them.
    filter.column = match.captured(1);
    filter.operation = match.captured(2);
    filter.value = match.captured(3);
    const bool truth_test = filter.operation == QLatin1String("TRUE") || filter.operation == QLatin1String("FALSE");
    if (truth_test && !filter.value.isEmpty())
        return QStringLiteral("--filter ") + filter.operation + QStringLiteral(" takes no value: ") + text;
    if (!truth_test) {
        bool ok = false;
        // Only the ok flag matters here. The value is kept as text, and apply_choices() reads it
        // again when it builds the filter rule.
        read_number(filter.value, &ok);
        if (!ok)
            return QStringLiteral("--filter ") + filter.operation + QStringLiteral(" needs a number: ") + text;
    }
    return QString();
}

// Splits "NAME=VALUE" at the first '='.
bool split_assignment(const QString &text, QString &name, QString &value)
{
    // Zero is refused as well as -1, since the name must not be empty. The value may be empty or
    // hold more signs: "A=B=C" gives "A" and "B=C", so a column name with '=' in it can still be
    // mapped.
    const int equals = text.indexOf(QLatin1Char('='));
    if (equals <= 0)
        return false;
    name = text.left(equals);
    value = text.mid(equals + 1);
    return true;
}

} // namespace

// On failure the error text is set and the options may be half filled, so the error has to be
// checked before they are used.
ParsedCommandLine parse_command_line(const QStringList &arguments)
{
    ParsedCommandLine parsed;
    CommandLineOptions &options = parsed.options;

    QCommandLineParser parser;
    for (const OptionEntry &entry : option_table())
        parser.addOption(QCommandLineOption(entry.name, entry.help, entry.value_name));
    // The parser takes the first argument for the program's name.
    if (!parser.parse(QStringList{QStringLiteral("korvane-cli")} + arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        // Without an unknown name the fault is of another kind, such as a missing value, and Qt's
        // own text is given. A name of one character is shown with one dash, longer ones with two.
        parsed.error = unknown.isEmpty() ? parser.errorText()
                                         : QStringLiteral("unknown option ")
                + QLatin1String(unknown.first().size() == 1 ? "-" : "--") + unknown.first();
        return parsed;
    }
    options.log_paths = parser.positionalArguments();

    // Each option in the order given, so the first faulty one is the one reported.
    int outputs_chosen = 0;
    // Qt lists a repeated option once per use but keeps its values in a list of their own, so this
    // counts how many were already taken. With --map A=1 --filter "B < 2" --map C=3 the second
    // "map" finds the count at 1 and takes "C=3". A switch has no values, and value() then gives
    // an empty string.
    QHash<QString, int> occurrences;
    const QStringList names = parser.optionNames();
    for (int i = 0; i < names.size() && parsed.error.isEmpty(); ++i) {
        const QString &option = names.at(i);
        const QString value = parser.values(option).value(occurrences[option]++);
        // Counts uses, not different outputs, so --cells given twice is refused after the loop
        // like --cells with --knock.
        const auto output = [&](CommandLineOptions::Output chosen) {
            options.output = chosen;
            ++outputs_chosen;
        };

        if (option == QLatin1String("trim-format")) {
            const auto format = trim_format_from_name(value);
            if (!format)
                parsed.error = QStringLiteral("--trim-format must be raw, signed, percent or multiplier, not ") + value;
            else
                options.trim_format = *format;
            // Tells a chosen format from the default one: the run sets the session's format when
            // this is true, and otherwise may leave it to be told from the log.
            options.trim_format_chosen = true;
        } else if (option == QLatin1String("source")) {
            const auto source = correction_source_from_word(value);
            // Automatic is refused even if the word is known, because the --classic check below
            // takes any other source as one asked for.
            if (!source || *source == CorrectionSource::Automatic)
                parsed.error = QStringLiteral("--source must be trims, wideband or both, not ") + value;
            else
                options.source = *source;
        } else if (option == QLatin1String("load-axis")) {
            // An empty optional stands for no choice, so it doubles as the sign of a bad word here
            // and of an option not given later.
            options.load_axis = load_axis_named(value);
            if (!options.load_axis)
                parsed.error = QStringLiteral("--load-axis must be map, load or maf, not ") + value;
        } else if (option == QLatin1String("layout")) {
            options.layout_name = value;
            // Without this flag the run may swap the layout for the one made for the load axis; a
            // layout named by the user is kept.
            options.layout_chosen = true;
        } else if (option == QLatin1String("method")) {
            const auto method = method_named(value);
            if (!method)
                parsed.error = QStringLiteral("--method must be geometric, strict or loose, not ") + value;
            else
                options.method = *method;
        } else if (option == QLatin1String("map")) {
            CommandLineOptions::ColumnChoice choice;
            // Only the form is checked; apply_choices() reports a parameter or column that does
            // not exist.
            if (!split_assignment(value, choice.parameter, choice.column))
                parsed.error = QStringLiteral("--map needs \"PARAMETER=COLUMN\": ") + value;
            else
                options.column_choices.append(choice);
        } else if (option == QLatin1String("no-auto-filters")) {
            options.automatic_filters = false;
        } else if (option == QLatin1String("no-steady-state")) {
            options.steady_state = false;
        } else if (option == QLatin1String("filter")) {
            CommandLineOptions::FilterChoice filter;
            // The error is empty whenever the loop gets here, so assigning the result loses
            // nothing. A faulty filter is still appended, but the error ends the loop and the
            // parse fails.
            parsed.error = read_filter(value, filter);
            options.filter_choices.append(filter);
        } else if (option == QLatin1String("set")) {
            QString key;
            QString number;
            // The text is split and its number read first, then the faults are tested from the
            // outside in: the form, the key, the number. So an unknown key with a bad number is
            // reported for its key, and the number read from a text without '=' is never used.
            const bool assignment = split_assignment(value, key, number);
            bool is_number = false;
            const double setting_value = read_number(number, &is_number);
            if (!assignment)
                parsed.error = QStringLiteral("--set needs \"KEY=VALUE\": ") + value;
            else if (!is_tune_key(key))
                parsed.error = QStringLiteral("--set: unknown setting ") + key;
            else if (!is_number)
                parsed.error = QStringLiteral("--set: ") + key + QStringLiteral(" needs a finite number: ") + number;
            else
                options.setting_overrides.append({key, setting_value});
        } else if (option == QLatin1String("cells")) {
            output(CommandLineOptions::Output::Cells);
        } else if (option == QLatin1String("records")) {
            output(CommandLineOptions::Output::Records);
        } else if (option == QLatin1String("knock")) {
            output(CommandLineOptions::Output::Knock);
        } else if (option == QLatin1String("apply-to")) {
            output(CommandLineOptions::Output::ApplyTo);
            // Just the path is kept; the file is opened at the end of the run, after the trims are
            // worked out.
            options.apply_to_path = value;
        } else if (option == QLatin1String("columns")) {
            output(CommandLineOptions::Output::Columns);
        } else if (option == QLatin1String("average")) {
            output(CommandLineOptions::Output::Average);
            options.averaged_column = value;
        } else if (option == QLatin1String("format")) {
            const auto format = format_named(value);
            if (!format)
                parsed.error = QStringLiteral("--format must be text, csv or json, not ") + value;
            else
                options.format = *format;
        } else if (option == QLatin1String("save-result")) {
            options.save_result_path = value;
        } else if (option == QLatin1String("compare")) {
            output(CommandLineOptions::Output::Compare);
            options.compare_path = value;
        } else if (option == QLatin1String("change-low-confidence")) {
            options.change_low_confidence = true;
        } else if (option == QLatin1String("classic")) {
            // Replaces the whole reading policy. Options that clash with it may stand before or
            // after it, so they are checked once the loop is done.
            options.reading = ReadingPolicy::classic();
        } else if (option == QLatin1String("list-layouts")) {
            options.list_layouts = true;
        } else if (option == QLatin1String("quiet")) {
            options.quiet = true;
        } else if (option == QLatin1String("help")) {
            options.help = true;
        } else if (option == QLatin1String("version")) {
            options.version = true;
        }
    }

    // Zero is fine: the table is printed when no other output is chosen. Each check from here on
    // runs only while there is no error, so their order decides which message a line with several
    // faults gets.
    if (parsed.error.isEmpty() && outputs_chosen > 1)
        parsed.error = QStringLiteral("choose at most one of --cells, --records, --knock, --apply-to, --columns, --compare and --average");
    if (parsed.error.isEmpty() && options.output == CommandLineOptions::Output::ApplyTo
        && options.format != CommandLineOptions::Format::Text)
        parsed.error = QStringLiteral("--apply-to writes the VE table as text: --format csv and json do not apply");
    // Asks the policy what it can read rather than whether --classic was given, as the next check
    // does for load axes.
    if (parsed.error.isEmpty() && !options.reading.reads_wideband() && options.source != CorrectionSource::Automatic)
        parsed.error = QStringLiteral("--classic reads the fuel trims alone: --source does not apply");
    if (parsed.error.isEmpty() && !options.reading.offers_load_axes() && options.load_axis)
        parsed.error = QStringLiteral("--classic takes MAP as the load axis: --load-axis does not apply");
    // The run returns for these two outputs before it reaches the saving step, so the file would
    // silently not be written.
    if (parsed.error.isEmpty() && !options.save_result_path.isEmpty()
        && (options.output == CommandLineOptions::Output::Knock || options.output == CommandLineOptions::Output::Columns))
        parsed.error = QStringLiteral("--save-result saves the trim table: not with --knock or --columns");
    // These three switches end the run before any log is opened, so they need none. They do not
    // excuse the faults checked above: --help with both --cells and --knock is still an error.
    if (parsed.error.isEmpty() && options.log_paths.isEmpty() && !options.list_layouts && !options.help
        && !options.version)
        parsed.error = QStringLiteral("no log given");
    return parsed;
}

QString command_line_usage()
{
    // Each option's name and value in a column of this width, its help beside it.
    constexpr int option_width = 22;
    // The indent of continued help lines: 2 blanks, the 22 of the option column and 2 more, 26 in
    // all, which is where the first help line starts.
    const QString continued(2 + option_width + 2, QLatin1Char(' '));
    QString usage = QStringLiteral(
        "Usage: korvane-cli [OPTIONS] LOG.csv [LOG.csv ...]\n"
        "Analyses engine datalogs as Korvane's analysis window does and prints the fuel trim table.\n"
        "\n");
    for (const OptionEntry &entry : option_table()) {
        QString option = QStringLiteral("--") + entry.name;
        if (!entry.value_name.isEmpty())
            option += QLatin1Char(' ') + entry.value_name;
        usage += QStringLiteral("  ") + option.leftJustified(option_width) + QStringLiteral("  ")
            + QString(entry.help).replace(QLatin1Char('\n'), QLatin1Char('\n') + continued) + QLatin1Char('\n');
    }
    // These numbers have to agree with CommandLineAnalysis::ExitStatus, as scripts can rely on
    // them.
    usage += QStringLiteral(
        "\n"
        "Exit status: 0 done, 1 the analysis could not run or --apply-to failed, 2 usage or load error.\n");
    return usage;
}
