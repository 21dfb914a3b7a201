#pragma once

#include <QString>
#include <QStringList>

#include <QtGlobal>

struct RunResults;

// The lines of the analysis log, the only report of a run. The window writes them one by one; a program
// without the window prints them the same way.
namespace analysis_log {

QString separator_line();
QString error_line(const QString &text);
QString option_line(const QString &name, bool enabled);

QString steady_state_counts_records_line();
QString parsing_line(const QString &path);
QString completed_line(qint64 milliseconds);
QString malformed_line(quint64 malformed_count);
QString cancelled_line();

// "  <filter>: N rejected", one line of the filters' rejections.
QString filter_rejection_line(const QString &filter, quint64 rejected);

// What a run writes once every log is processed: the totals, after the rejected records the filters that
// rejected any (`filters` says how each filter's row shows it, in evaluation order) where `by_filter`, and the
// closing line.
QStringList summary_lines(const RunResults &results, const QStringList &filters, bool by_filter);

} // namespace analysis_log
