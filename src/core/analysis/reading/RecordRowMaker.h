#pragma once

#include "core/analysis/reading/ProcessingSetup.h"
#include "core/analysis/reading/RecordArithmetic.h"
#include "core/analysis/reading/RecordRow.h"
#include "core/filtering/FilterChain.h"
#include "core/filtering/SteadyStateRule.h"
#include "core/mapping/RecordNumbers.h"

#include <QChar>

class CsvRecord;
class ParameterDictionary;

// The part of a record's processing that needs no earlier record: reads the numbers the run needs, applies the
// filters and turns the record into a row. Rows may be made on any thread, in any order; each thread keeps a
// maker of its own.
class RecordRowMaker final {
public:
    // `decimal_point` is the log's, for the numbers its cells hold.
    RecordRowMaker(const ProcessingSetup &setup, const ParameterDictionary &dictionary,
                   QChar decimal_point = QLatin1Char('.'));
    Q_DISABLE_COPY_MOVE(RecordRowMaker)

    void make_row(const CsvRecord &record, RecordRow &row);
    // Per filter, in evaluation order: the records it was the first to reject since the last take.
    QVector<quint64> take_rejections();

private:
    float multiplier(int column) { return trim_multiplier(number(column), trim_format); }
    double number(int column) { return numbers.value(column); }
    // `fuel_trim` as fuel_trim() gives it, where the BLM is analysed.
    void fill_trim(RecordRow &row, float fuel_trim);
    // The BLM with the integrator weighed in, both banks averaged where two are logged.
    float fuel_trim();
    void fill_mixture(RecordRow &row, float fuel_trim);
    double lambda(int column);
    float averaged_reading();

    AnalysisColumns columns;
    AnalysisOptions options;
    TrimFormat trim_format = TrimFormat::Raw;
    TuneValues tune;
    UnitConversion map_conversion;
    UnitConversion maf_conversion;
    bool load_per_revolution = false;
    RecordNumbers numbers;
    FilterChain filters;
    SteadyStateRule steady_state; // only to read its cells
    bool steady_state_active = false;
    const ParameterDictionary &dictionary;
    CorrectionSetup correction;
    RememberedState closed_loop_state;
    int averaged_column = -1;
};
