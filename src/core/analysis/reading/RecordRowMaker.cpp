#include "core/analysis/reading/RecordRowMaker.h"

#include "core/analysis/reading/RecordArithmetic.h"
#include "core/mapping/CsvRecord.h"

#include <limits>

RecordRowMaker::RecordRowMaker(const ProcessingSetup &setup, const ParameterDictionary &dictionary,
                               QChar decimal_point)
    : columns(setup.columns)
    , options(setup.options)
    , trim_format(setup.trim_format)
    , tune(setup.tune)
    , map_conversion(setup.map_conversion)
    , maf_conversion(setup.maf_conversion)
    , numbers(decimal_point)
    , filters(setup.filters, dictionary)
    , steady_state(setup.steady_state, setup.tune)
    , steady_state_active(steady_state.is_active())
    , averaged_column(setup.averaged_column)
{
}

void RecordRowMaker::make_row(const CsvRecord &record, RecordRow &row)
{
    numbers.start(record);
    row.passed_filters = filters.passes_filters(record, numbers);
    if (steady_state_active)
        row.reading = steady_state.read(numbers);
    const bool makes_vector = row.passed_filters && options.blm_analysis;
    if (makes_vector || options.knock_analysis || options.knock_from_retard) {
        row.vector.rpm = to_float(number(columns.rpm));
        row.vector.map = to_float(map_conversion.apply(number(columns.map)));
    }
    if (makes_vector) {
        fill_trim(row);
        if (averaged_column >= 0)
            row.averaged = averaged_reading();
    }
    if (options.knock_from_retard)
        row.knock_retard = to_float(number(columns.knock_retard));
    else if (options.knock_analysis)
        row.knock_count = knock_counter_value(number(columns.knock_counter));
}

void RecordRowMaker::fill_trim(RecordRow &row)
{
    float blm = multiplier(columns.blm_bank_a);
    if (options.dual_bank)
        blm = average_banks(blm, multiplier(columns.blm_bank_b));
    if (options.int_analysis) {
        float integrator = multiplier(columns.int_bank_a);
        if (options.dual_bank)
            integrator = average_banks(integrator, multiplier(columns.int_bank_b));
        blm = combine_integrator(blm, integrator, tune.integrator_min, tune.integrator_max,
                                 tune.integrator_reduction);
    }
    row.vector.maf = options.maf_mode ? to_float(maf_conversion.apply(number(columns.maf))) : 0.0f;
    row.vector.trim = to_float(double(blm) * 100);
    row.logged_trim = number(columns.blm_bank_a);
}

float RecordRowMaker::averaged_reading()
{
    bool ok = false;
    const double reading = numbers.value(averaged_column, &ok);
    // An empty or unreadable cell is no reading: it must not be averaged as a 0.
    return ok ? to_float(reading) : std::numeric_limits<float>::quiet_NaN();
}

QVector<quint64> RecordRowMaker::take_rejections()
{
    QVector<quint64> taken = filters.rejections();
    filters.reset_counts();
    return taken;
}
