#pragma once

#include "core/analysis/reading/ProcessingSetup.h"
#include "core/analysis/reading/RecordRowMaker.h"
#include "core/analysis/reading/RecordStage.h"
#include "core/analysis/reading/RunResults.h"

class CsvRecord;
class ParameterDictionary;

// Turns the records of one stream, in record order, into trim vectors and knock points: each record becomes a
// row, and the row goes through the in-order stage at once. Each record is read once, in place, and only the
// fields the options need are converted to numbers.
class LogProcessor final {
public:
    // `decimal_point` is the log's, for the numbers its cells hold.
    LogProcessor(const ProcessingSetup &setup, const ParameterDictionary &dictionary,
                 QChar decimal_point = QLatin1Char('.'));
    Q_DISABLE_COPY_MOVE(LogProcessor)

    // A new log starts: the rules forget the records before.
    void start_log() { stage.start_log(); }
    void process_record(const CsvRecord &record)
    {
        maker.make_row(record, row);
        stage.take_row(row);
    }

    // The results with the filter counts so far; the processor starts afresh.
    RunResults take_results();

private:
    RecordRowMaker maker;
    RecordStage stage;
    RecordRow row;
};
