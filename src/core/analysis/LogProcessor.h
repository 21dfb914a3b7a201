#pragma once

#include "core/analysis/AnalysisColumns.h"
#include "core/analysis/AnalysisOptions.h"
#include "core/analysis/KnockPoint.h"
#include "core/analysis/TrimVector.h"
#include "core/filtering/FilterChain.h"
#include "core/filtering/FilterRule.h"
#include "core/mapping/TrimFormat.h"
#include "core/mapping/UnitConversion.h"
#include "core/tuning/TuneValues.h"

#include <QString>
#include <QVector>


class CsvRecord;
class ParameterDictionary;

// Everything a run reads besides the logs, taken once when it starts.
struct ProcessingSetup {
    AnalysisColumns columns;
    AnalysisOptions options;
    TrimFormat trim_format = TrimFormat::Raw;
    TuneValues tune; // the integrator limits and reduction are used here
    QVector<FilterRule> filters;
    // MAP to kPa and MAF to g/s for the trim vectors and knock points; filters compare the logged values.
    UnitConversion map_conversion;
    UnitConversion maf_conversion;
};

// What a run leaves for the trim table and the knock map.
struct RunResults {
    QVector<TrimVector> trim_vectors;
    QVector<KnockPoint> knock_points;
    quint64 records_accepted = 0;
    quint64 records_rejected = 0;
    QVector<quint64> rejected_by_filter; // per filter, in evaluation order
};

// The knock counter where a piece of a log begins and ends. Whether the first record's counter is a rise
// depends on the record before it, which another piece holds: it is judged when the pieces are joined.
struct KnockEdge {
    bool seen = false;          // the piece holds a record
    quint32 first_count = 0;
    float first_rpm = 0;
    float first_map = 0;
    quint32 last_count = 0;
};

// Turns records into trim vectors and knock points. Each record is read once, in place, and only the fields
// the options need are converted to numbers. One processor reads one stream of records: a whole log, or one
// piece of it when a log is read on several threads.
class LogProcessor final {
public:
    // `decimal_point` is the log's, for the numbers its cells hold.
    LogProcessor(const ProcessingSetup &setup, const ParameterDictionary &dictionary,
                 QChar decimal_point = QLatin1Char('.'));
    Q_DISABLE_COPY_MOVE(LogProcessor)

    // A new log starts: its first record sets the knock counter's baseline rather than rising from zero.
    void start_log();
    // A piece of a log starts: the first record's counter is kept in the edge instead of judged.
    void start_piece();
    // The per-record pipeline: count it through the filters, then make a trim vector and a knock point.
    void process_record(const CsvRecord &record);

    // The results with the filter counts so far; the processor starts afresh.
    RunResults take_results();
    const KnockEdge &knock_edge() const { return edge; }

private:
    void make_trim_vector(const CsvRecord &record);
    void make_knock_point(const CsvRecord &record);
    float multiplier(const CsvRecord &record, int column) const;
    double number(const CsvRecord &record, int column) const;

    AnalysisColumns columns;
    AnalysisOptions options;
    TrimFormat trim_format = TrimFormat::Raw;
    TuneValues tune;
    UnitConversion map_conversion;
    UnitConversion maf_conversion;
    QChar decimal_point;
    FilterChain filters;
    RunResults results;
    quint32 last_knock_count = 0;
    bool first_count_pending = false;
    KnockEdge edge;
};

// The knock counter's value before the first record of a log: chosen so that a log's first record sets the
// baseline rather than counting as a rise from zero.
constexpr quint32 knock_baseline = 0xFFFF;
