#include "core/analysis/LogProcessor.h"

#include "core/analysis/RecordArithmetic.h"
#include "core/mapping/CsvRecord.h"
#include "core/mapping/ReadNumber.h"

#include <utility>

namespace {

constexpr int reserved_results = 10000;
} // namespace

LogProcessor::LogProcessor(const ProcessingSetup &setup, const ParameterDictionary &dictionary, QChar decimal_point)
    : columns(setup.columns)
    , options(setup.options)
    , trim_format(setup.trim_format)
    , tune(setup.tune)
    , map_conversion(setup.map_conversion)
    , maf_conversion(setup.maf_conversion)
    , decimal_point(decimal_point)
    , filters(setup.filters, dictionary, decimal_point)
{
    results.trim_vectors.reserve(reserved_results);
    results.knock_points.reserve(reserved_results);
}

void LogProcessor::start_log()
{
    last_knock_count = knock_baseline;
    first_count_pending = false;
}

void LogProcessor::start_piece()
{
    first_count_pending = true;
    edge = KnockEdge();
}

void LogProcessor::process_record(const CsvRecord &record)
{
    const bool accepted = filters.passes_filters(record);
    if (accepted && options.blm_analysis)
        make_trim_vector(record);
    if (options.knock_analysis)
        make_knock_point(record);
}

// A column outside the record reads as a text that is not a number.
double LogProcessor::number(const CsvRecord &record, int column) const
{
    if (column < 0 || column >= record.size())
        return 0;
    return read_number(record.field(column), nullptr, decimal_point);
}

float LogProcessor::multiplier(const CsvRecord &record, int column) const
{
    return trim_multiplier(number(record, column), trim_format);
}

void LogProcessor::make_trim_vector(const CsvRecord &record)
{
    float blm = multiplier(record, columns.blm_bank_a);
    if (options.dual_bank)
        blm = average_banks(blm, multiplier(record, columns.blm_bank_b));
    if (options.int_analysis) {
        float integrator = multiplier(record, columns.int_bank_a);
        if (options.dual_bank)
            integrator = average_banks(integrator, multiplier(record, columns.int_bank_b));
        blm = combine_integrator(blm, integrator, tune.integrator_min, tune.integrator_max,
                                 tune.integrator_reduction);
    }
    TrimVector vector;
    vector.maf = options.maf_mode ? to_float(maf_conversion.apply(number(record, columns.maf))) : 0.0f;
    vector.map = to_float(map_conversion.apply(number(record, columns.map)));
    vector.rpm = to_float(number(record, columns.rpm));
    vector.trim = to_float(double(blm) * 100);
    results.trim_vectors.append(vector);
}

void LogProcessor::make_knock_point(const CsvRecord &record)
{
    const quint32 counter = knock_counter_value(number(record, columns.knock_counter));
    if (first_count_pending) {
        edge.seen = true;
        edge.first_count = counter;
        edge.first_rpm = to_float(number(record, columns.rpm));
        edge.first_map = to_float(map_conversion.apply(number(record, columns.map)));
        first_count_pending = false;
        last_knock_count = edge.last_count = counter;
        return;
    }
    edge.last_count = counter;
    if (counter == last_knock_count)
        return;
    if (counter > last_knock_count) {
        KnockPoint point;
        point.rpm = to_float(number(record, columns.rpm));
        point.map = to_float(map_conversion.apply(number(record, columns.map)));
        point.count = knock_rise(counter, last_knock_count);
        results.knock_points.append(point);
    }
    // A drop is a reset or a wrap of the counter: it only sets the new baseline.
    last_knock_count = counter;
}

RunResults LogProcessor::take_results()
{
    results.records_accepted = filters.records_accepted();
    results.records_rejected = filters.records_rejected();
    results.rejected_by_filter = filters.rejections();
    filters.reset_counts();
    return std::exchange(results, RunResults());
}
