/*
 * Words the lines of the analysis log. Each function returns text without line ends and keeps no
 * state, so writing the lines, and their order outside the summary, is up to the caller.
 */
#include "core/analysis/AnalysisLogText.h"

#include "core/analysis/LogProcessor.h"

namespace analysis_log {

QString separator_line()
{
    return QStringLiteral("-----------------------------");
}

QString error_line(const QString &text)
{
    return QStringLiteral("ERROR: ") + text;
}

QString option_line(const QString &name, bool enabled)
{
    return QStringLiteral("Option '") + name
        + (enabled ? QStringLiteral("' is ENABLED") : QStringLiteral("' is DISABLED"));
}

QString steady_state_counts_records_line()
{
    return QStringLiteral("Steady state: no time column, so the hold-off counts records and rates are per record.");
}

QString parsing_line(const QString &path)
{
    return QStringLiteral("Parsing file ") + path + QStringLiteral("...");
}

QString completed_line(qint64 milliseconds)
{
    return QStringLiteral("Completed processing log in ") + QString::number(milliseconds)
        + QStringLiteral(" msec.");
}

QString malformed_line(quint64 malformed_count)
{
    return QStringLiteral("Rejected ") + QString::number(malformed_count) + QStringLiteral(" malformed lines.");
}

QString cancelled_line()
{
    return QStringLiteral("Run cancelled.");
}

QStringList summary_lines(const RunResults &results)
{
    // The count of rejected records already includes the unsteady ones, because
    // LogProcessor::take_results adds them in. With 30 records rejected by filters and 12 by the
    // steady-state rule, this line says 42 and the indented one below says 12 as a part of it, not
    // on top of it.
    QStringList lines{
        separator_line(),
        QStringLiteral("Rejected ") + QString::number(results.records_rejected)
            + QStringLiteral(" records due to filtering."),
    };
    // Left out when the rule rejected nothing, so the summary has either five or six lines.
    if (results.records_unsteady != 0)
        lines << QStringLiteral("  Steady state: ") + QString::number(results.records_unsteady)
                + QStringLiteral(" rejected");
    return lines + QStringList{
        QStringLiteral("Created ") + QString::number(results.trim_vectors.size()) + QStringLiteral(" trim vectors."),
        QStringLiteral("Created ") + QString::number(results.knock_points.size()) + QStringLiteral(" knock points."),
        separator_line(),
        QStringLiteral("Data is ready for processing."),
    };
}

} // namespace analysis_log
