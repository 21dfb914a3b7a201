/*
 * Builds the text of the analysis log and writes none of it: each function returns its line or
 * lines, and the caller decides where they go. The closing summary is put together from a run's
 * results and reuses the single-line functions, so its rejections share one form.
 */
#include "core/analysis/reading/AnalysisLogText.h"

#include "core/analysis/reading/RunResults.h"

namespace analysis_log {

QString separator_line()
{
    return QStringLiteral("-----------------------------");
}

QString error_line(const QString &text)
{
    return QStringLiteral("ERROR: ") + text;
}

// The name is put in quotes as given: "MAF Mode" with true reads "Option 'MAF Mode' is ENABLED".
QString option_line(const QString &name, bool enabled)
{
    return QStringLiteral("Option '") + name
        + (enabled ? QStringLiteral("' is ENABLED") : QStringLiteral("' is DISABLED"));
}

QString steady_state_counts_records_line()
{
    return QStringLiteral(
        "Steady state: no time column, so each record is compared with the one before and the hold-off counts records.");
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

QString filter_rejection_line(const QString &filter, quint64 rejected)
{
    return QStringLiteral("  ") + filter + QStringLiteral(": ") + QString::number(rejected)
        + QStringLiteral(" rejected");
}

QStringList summary_lines(const RunResults &results, const QStringList &filters, bool by_filter)
{
    // The totals of rejected records, trim vectors and knock points are written even when they are
    // 0; the detail lines between them appear only for counts above 0.
    QStringList lines{
        separator_line(),
        QStringLiteral("Rejected ") + QString::number(results.records_rejected)
            + QStringLiteral(" records due to filtering."),
    };
    // Counts and names are paired by index, so `filters` must be in the order in which the counts
    // were kept. If the lists differ in length, the surplus of the longer one is left out.
    for (int filter = 0; by_filter && filter < results.rejected_by_filter.size() && filter < filters.size(); ++filter) {
        if (results.rejected_by_filter[filter] != 0)
            lines.append(filter_rejection_line(filters[filter], results.rejected_by_filter[filter]));
    }
    // The steady state and wideband lines do not depend on by_filter.
    if (results.records_unsteady != 0)
        lines.append(filter_rejection_line(QStringLiteral("Steady state"), results.records_unsteady));
    // The position of each text is the index of its count in wideband_rejected, so reordering the
    // texts would put counts under the wrong reason.
    const QString wideband_reasons[] = {QStringLiteral("Wideband: sensor not ready or out of range"),
                                        QStringLiteral("Wideband: deceleration fuel cut"),
                                        QStringLiteral("Wideband: no target")};
    // The 3 is the number of texts above and keeps the index inside that array; it has to grow
    // when a reason is added.
    for (int reason = 0; reason < results.wideband_rejected.size() && reason < 3; ++reason) {
        if (results.wideband_rejected[reason] != 0)
            lines.append(filter_rejection_line(wideband_reasons[reason], results.wideband_rejected[reason]));
    }
    if (results.readings_not_finite != 0) {
        lines.append(QStringLiteral("Skipped ") + QString::number(results.readings_not_finite)
                     + QStringLiteral(" trim vectors and knock points with readings beyond any finite number."));
    }
    lines += {
        QStringLiteral("Created ") + QString::number(results.trim_vectors.size()) + QStringLiteral(" trim vectors."),
        QStringLiteral("Created ") + QString::number(results.knock_points.size()) + QStringLiteral(" knock points."),
        separator_line(),
        QStringLiteral("Data is ready for processing."),
    };
    return lines;
}

} // namespace analysis_log
