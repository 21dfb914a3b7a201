#pragma once

#include "core/analysis/AnalysisColumns.h"
#include "core/analysis/AnalysisOptions.h"
#include "core/analysis/KnockPoint.h"
#include "core/analysis/TrimVector.h"
#include "core/filtering/FilterChain.h"
#include "core/filtering/FilterRule.h"
#include "core/mapping/TrimFormat.h"
#include "core/tuning/TuneValues.h"

#include <QMap>
#include <QString>
#include <QVector>

#include <functional>

class CsvRecord;
class LogFile;
class ParameterDictionary;

// Everything a run reads besides the logs, taken once when it starts.
struct ProcessingSetup {
    AnalysisColumns columns;
    AnalysisOptions options;
    TrimFormat trim_format = TrimFormat::Raw;
    TuneValues tune; // the integrator limits and reduction are used here
    QVector<FilterRule> filters;
};

// What a run leaves for the trim table and the knock map.
struct RunResults {
    QVector<TrimVector> trim_vectors;
    QVector<KnockPoint> knock_points;
    quint64 records_accepted = 0;
    quint64 records_rejected = 0;
};

// Turns the records of the loaded logs into trim vectors and knock points. Each record is read once, in
// place, and only the fields the options need are converted to numbers.
class LogProcessor final {
public:
    // Receives every analysis log line as it is written. It may let other work run (the window repaints):
    // process_logs looks every log up again afterwards, so a log removed meanwhile is never touched.
    using LineWriter = std::function<void(const QString &line)>;

    LogProcessor(ProcessingSetup setup, const ParameterDictionary &dictionary);
    Q_DISABLE_COPY_MOVE(LogProcessor)

    // Every log of `logs` in key order. A log that is no longer in `logs` after its "Parsing file" line is
    // skipped without further lines.
    void process_logs(const QMap<QString, LogFile *> &logs, const LineWriter &log_line);
    // One log; `log_line` must leave the log alive.
    void process_log(LogFile &log, const LineWriter &log_line);
    // The per-record pipeline: count it through the filters, then make a trim vector and a knock point.
    void process_record(const CsvRecord &record);

    // The results with the filter counts, once every log is processed.
    RunResults take_results();

private:
    void process_log_found_by(const QString &path, const std::function<LogFile *()> &find_log,
                              const LineWriter &log_line);
    void make_trim_vector(const CsvRecord &record);
    void make_knock_point(const CsvRecord &record);
    float multiplier(const CsvRecord &record, int column) const;

    AnalysisColumns columns;
    AnalysisOptions options;
    TrimFormat trim_format = TrimFormat::Raw;
    TuneValues tune;
    FilterChain filters;
    RunResults results;
    quint32 last_knock_count = 0;
};
