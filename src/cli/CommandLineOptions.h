#pragma once

#include "core/analysis/correction/CorrectionSource.h"
#include "core/analysis/trim/TrimMethod.h"
#include "core/mapping/LoadAxis.h"
#include "core/mapping/ReadingPolicy.h"
#include "core/mapping/TrimFormat.h"

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

// What korvane-cli was asked to do, as read from its arguments. Parsing checks only what can be checked
// without the logs; column names are resolved against the header once the logs are loaded.
struct CommandLineOptions {
    enum class Output { Table, Records, Cells, Knock, ApplyTo, Columns, Compare, Average };
    enum class Format { Text, Csv, Json };

    struct ColumnChoice {
        QString parameter; // canonical name of a mapping row, e.g. "BLM Bank B"
        QString column;    // exact header name, or "--NONE--"
    };

    struct FilterChoice {
        QString column;
        QString operation; // one of < <= > >= = != TRUE FALSE
        QString value;     // empty for TRUE and FALSE
    };

    QStringList log_paths;
    TrimFormat trim_format = TrimFormat::Raw;
    bool trim_format_chosen = false; // else the format recognised from the log, or raw
    ReadingPolicy reading; // the classic one with --classic
    CorrectionSource source = CorrectionSource::Automatic;
    std::optional<LoadAxis> load_axis; // none: as found in the log
    QString layout_name = QStringLiteral("$Generic : Default");
    bool layout_chosen = false; // else the layout made for the load axis
    TrimMethod method = TrimMethod::Geometric;
    QVector<ColumnChoice> column_choices;
    bool automatic_filters = true;
    bool steady_state = true;
    QVector<FilterChoice> filter_choices;
    QVector<QPair<QString, double>> setting_overrides; // key, value as read (not yet held)
    Output output = Output::Table;
    Format format = Format::Text;
    QString apply_to_path;
    bool change_low_confidence = false; // --apply-to changes the cells of low confidence too
    QString save_result_path;           // where the run's result is saved, or empty
    QString compare_path;               // the earlier result --compare reads
    QString averaged_column; // the header name --average gives
    bool list_layouts = false;
    bool quiet = false;
    bool help = false;
    bool version = false;
};

// The outcome of reading the arguments: the options, or the reason they make no sense.
struct ParsedCommandLine {
    CommandLineOptions options;
    QString error; // empty when the arguments are usable
};

// Reads the arguments (without the program name).
ParsedCommandLine parse_command_line(const QStringList &arguments);

QString command_line_usage();
