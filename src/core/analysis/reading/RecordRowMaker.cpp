/*
 * Turns one split record into a row, working out only the fields the run's options read. The cells
 * are bound to `numbers` first, then the filters give their verdict, and that verdict steers the
 * rest: trims are made only for records that passed, while knock and wideband fields are filled
 * for rejected ones too. The helpers read through the shared `numbers`, so they work on the record
 * make_row() started last.
 */
#include "core/analysis/reading/RecordRowMaker.h"

#include "core/analysis/correction/MixtureArithmetic.h"
#include "core/analysis/reading/RecordArithmetic.h"
#include "core/mapping/CsvRecord.h"
#include "core/mapping/LoadAxis.h"

#include <limits>

// Members are initialised in the order the class declares them, so `steady_state` must stay
// declared ahead of `steady_state_active`, which asks it. The dictionary is held by reference and
// must outlive the maker.
RecordRowMaker::RecordRowMaker(const ProcessingSetup &setup, const ParameterDictionary &dictionary,
                               QChar decimal_point)
    : columns(setup.columns)
    , options(setup.options)
    , trim_format(setup.trim_format)
    , tune(setup.tune)
    , map_conversion(setup.map_conversion)
    , maf_conversion(setup.maf_conversion)
    , load_per_revolution(setup.load_per_revolution)
    , numbers(decimal_point)
    , filters(setup.filters, dictionary)
    , steady_state(setup.steady_state, setup.tune)
    , steady_state_active(steady_state.is_active())
    , dictionary(dictionary)
    , correction(setup.correction)
    , averaged_column(setup.averaged_column)
{
}

void RecordRowMaker::make_row(const CsvRecord &record, RecordRow &row)
{
    // Has to come first: the filters, the steady-state reading and the helpers below take their
    // cells from `numbers`.
    numbers.start(record);
    row.passed_filters = filters.passes_filters(record, numbers);
    if (steady_state_active)
        row.reading = steady_state.read(numbers);
    const bool makes_vector = row.passed_filters && options.makes_vectors();
    // The knock options need RPM and load even from a record the filters rejected, so the verdict
    // alone does not decide here.
    if (makes_vector || options.knock_analysis || options.knock_from_retard) {
        const double rpm = number(columns.rpm);
        const double load = map_conversion.apply(number(columns.map));
        // RPM and load stay doubles up to this point, so the air per revolution is worked out from
        // unrounded inputs.
        row.vector.rpm = to_float(rpm);
        row.vector.map = to_float(load_per_revolution ? milligrams_per_revolution(load, rpm) : load);
    }
    const bool corrects_by_wideband = options.correction != CorrectionSource::Trims;
    // The fuel trim serves the record's vector and the wideband alike: worked out once.
    const float trim = options.blm_analysis && (makes_vector || (corrects_by_wideband && row.passed_filters))
        ? fuel_trim()
        : 1.0f;
    if (makes_vector) {
        fill_trim(row, trim);
        if (averaged_column >= 0)
            row.averaged = averaged_reading();
    }
    if (corrects_by_wideband)
        fill_mixture(row, trim);
    // The stage picks its knock rule in the same order, retard ahead of counter, so the field
    // filled here is the one it reads.
    if (options.knock_from_retard)
        row.knock_retard = to_float(number(columns.knock_retard));
    else if (options.knock_analysis)
        row.knock_count = knock_counter_value(number(columns.knock_counter));
}

float RecordRowMaker::fuel_trim()
{
    // Banks are averaged before the integrator is judged, so one bank outside the limits can be
    // balanced by the other: 1.10 and 0.98 average to 1.04, which is tested as 104 percent.
    float blm = multiplier(columns.blm_bank_a);
    if (options.dual_bank)
        blm = average_banks(blm, multiplier(columns.blm_bank_b));
    if (options.int_analysis) {
        float integrator = multiplier(columns.int_bank_a);
        if (options.dual_bank)
            integrator = average_banks(integrator, multiplier(columns.int_bank_b));
        // With limits of 95 and 105 and a reduction of 0.5, a BLM of 1.10 and an integrator of
        // 1.04 give 1.10 * (1 + 0.04 * 0.5) = 1.122.
        blm = combine_integrator(blm, integrator, tune.integrator_min, tune.integrator_max,
                                 tune.integrator_reduction);
    }
    return blm;
}

void RecordRowMaker::fill_trim(RecordRow &row, float fuel_trim)
{
    // Written as 0 without MAF mode, so a reused row does not carry an earlier record's air flow.
    row.vector.maf = options.maf_mode ? to_float(maf_conversion.apply(number(columns.maf))) : 0.0f;
    if (options.blm_analysis) {
        // The multiplier becomes a percentage, 1.05 giving 105, which is the scale the EGO
        // correction is taken in below.
        row.vector.trim = to_float(double(fuel_trim) * 100);
        row.logged_trim = number(columns.blm_bank_a);
    } else if (options.ego_trim) {
        row.vector.trim = to_float(number(columns.ego_correction));
    }
}

double RecordRowMaker::lambda(int column)
{
    bool ok = false;
    // The flag travels with the number, so lambda_of() can tell an unreadable cell from a reading.
    const double reading = numbers.value(column, &ok);
    return mixture::lambda_of(reading, ok, tune.stoichiometric_afr);
}

void RecordRowMaker::fill_mixture(RecordRow &row, float fuel_trim)
{
    // Each field is set in place on every path (a row may be made again): a fresh MixtureRow copied over the
    // row made the copy wait on the stores just made, at every record.
    MixtureRow &mixture = row.mixture;
    mixture.time = 0;
    mixture.has_time = false;
    const TimeColumn &time = correction.time;
    if (time.exists()) {
        if (time.format == TimeFormat::Number) {
            mixture.time = numbers.value(time.column, &mixture.has_time) * time.seconds_per_unit;
        } else {
            mixture.has_time = time.seconds_of_text(numbers.text(time.column), mixture.time);
        }
    }
    mixture.measured = to_float(lambda(columns.measured_mixture));
    // NaN stands for no command. An integrator column takes precedence by existing at all: where
    // its cell cannot be read the command stays NaN, and the EGO column is not tried.
    mixture.command = std::numeric_limits<float>::quiet_NaN();
    bool ok = false;
    if (columns.int_bank_a >= 0) {
        const double value = numbers.value(columns.int_bank_a, &ok);
        if (ok)
            mixture.command = trim_multiplier(value, trim_format);
    } else if (columns.ego_correction >= 0) {
        const double value = numbers.value(columns.ego_correction, &ok);
        if (ok)
            mixture.command = to_float(value / 100);
    }
    // A rejected record leaves with these values, so they must be set before the return below.
    mixture.target = 0;
    mixture.trim = 1;
    mixture.has_trim = false;
    mixture.closed_loop = true;
    mixture.throttle_closed = false;
    // A record the filters rejected only lends its reading to the records before it, and to the delay.
    if (!row.passed_filters)
        return;
    if (correction.closed_loop_column >= 0)
        mixture.closed_loop = closed_loop_state.truth_of(numbers.text(correction.closed_loop_column),
                                                         correction.closed_loop_states, dictionary);
    // The tuned lambda stands in only without a target column, in closed loop and when above 0, so
    // `closed_loop` must be settled before this.
    const double target = lambda(columns.target_mixture);
    if (columns.target_mixture < 0 && mixture.closed_loop && tune.closed_loop_target_lambda > 0)
        mixture.target = to_float(tune.closed_loop_target_lambda);
    else
        mixture.target = to_float(target);
    if (options.blm_analysis) {
        mixture.trim = fuel_trim;
        mixture.has_trim = true;
    } else if (columns.ego_correction >= 0) {
        mixture.trim = to_float(number(columns.ego_correction) / 100);
        mixture.has_trim = true;
    }
    // An unreadable throttle cell counts as not closed; the limit itself counts as closed.
    if (correction.throttle_column >= 0) {
        const double throttle = numbers.value(correction.throttle_column, &ok);
        mixture.throttle_closed = ok && throttle <= mixture::closed_throttle_percent;
    }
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
    // Copied before the counts are cleared, so no rejection is handed out twice.
    QVector<quint64> taken = filters.rejections();
    filters.reset_counts();
    return taken;
}
