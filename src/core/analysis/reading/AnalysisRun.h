#pragma once

#include "core/analysis/reading/AnalysisOptions.h"
#include "core/analysis/reading/LogProcessor.h"
#include "core/mapping/ParameterDictionary.h"
#include "core/mapping/ReadingPolicy.h"

#include <QString>
#include <QVector>

#include <functional>
#include <memory>

class LogFile;
class RunControl;

// One loaded log as a run reads it. The run shares the log with its owner, so a log removed meanwhile stays
// readable to the end of the run.
struct RunLog {
    QString path;
    std::shared_ptr<LogFile> log;
};

// Everything one run reads, copied when it starts: nothing changed afterwards reaches it.
struct RunInputs {
    QVector<RunLog> logs; // in the order they are read
    ProcessingSetup setup; // its options are decided by the run
    ParameterDictionary dictionary;
    bool maf_mode = false; // the option as the last run left it
    int threads = 1;
    // Lines written before the options are decided: why a parameter the analysis needs has no column.
    QStringList notes;
    ReadingPolicy reading; // where the corrections may come from, and which lines the analysis log writes
    // False when nobody will see the knock points, nor the analysis log that counts them: the run then reads no
    // knock counter or retard and makes none.
    bool knock_points_wanted = true;
};

// How a run ended and what it made.
struct RunOutcome {
    enum class End { Done, CouldNotRun, Cancelled };

    End end = End::CouldNotRun;
    OptionDecision decision;
    RunResults results;
};

using LineWriter = std::function<void(const QString &line)>;

// What reading the logs of a run made.
struct LogsReading {
    RunResults results;
    bool cancelled = false;
};

// Reads every log in turn through the processing with the options as set, writing each log's lines of the
// analysis log. A cancelled reading writes "Run cancelled." and stops at once; its results are not to be used.
LogsReading read_logs(const QVector<RunLog> &logs, const ProcessingSetup &setup, const ParameterDictionary &dictionary,
                      int threads, RunControl &control, const LineWriter &log_line);

// The whole run: decides the options from the mapping, reads every log and writes the analysis log line by
// line through `log_line`, on whatever thread calls it. A cancelled run writes "Run cancelled." and makes no
// results.
RunOutcome run_analysis(const RunInputs &inputs, RunControl &control, const LineWriter &log_line);
