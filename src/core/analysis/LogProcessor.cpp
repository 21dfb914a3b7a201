/*
 * Turns log records, one at a time, into trim vectors and knock points. start_log resets what
 * carries over between records; start_piece instead prepares for records whose predecessors are
 * not known here, so whatever depends on those is put aside in the knock edge and the unsettled
 * list. process_record filters, judges and converts each record, and the two take methods hand
 * over the results and reset the counts.
 */
#include "core/analysis/LogProcessor.h"

#include "core/analysis/RecordArithmetic.h"
#include "core/mapping/CsvRecord.h"
#include "core/mapping/ReadNumber.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

constexpr int reserved_results = 10000;

// Copies element by element into a new vector of just the needed length. A plain assignment would
// share the buffer, reserved room included.
template <typename T>
QVector<T> copy_of_length(const QVector<T> &list)
{
    QVector<T> copy(list.size());
    std::copy(list.cbegin(), list.cend(), copy.begin());
    return copy;
}

} // namespace

// steady_state_active is read from steady_state, so the class has to declare it after that member.
LogProcessor::LogProcessor(const ProcessingSetup &setup, const ParameterDictionary &dictionary, QChar decimal_point)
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
{
    results.trim_vectors.reserve(reserved_results);
    results.knock_points.reserve(reserved_results);
}

void LogProcessor::start_log()
{
    last_knock_count = knock_baseline;
    last_retard = knock_retard_baseline();
    first_count_pending = false;
    steady_state.start_log();
}

// The last count and retard need no reset here: while first_count_pending is set, the first knock
// reading overwrites them without being compared.
void LogProcessor::start_piece()
{
    first_count_pending = true;
    edge = KnockEdge();
    steady_state.start_piece();
    unsettled.clear();
}

void LogProcessor::process_record(const CsvRecord &record)
{
    // Comes first because the filters and the steady-state rule read this record through numbers.
    numbers.start(record);
    bool accepted = filters.passes_filters(record, numbers);
    if (steady_state_active)
        accepted = judge_steady_state(accepted);
    if (accepted && options.blm_analysis) {
        results.trim_check.add(number(columns.blm_bank_a));
        results.trim_vectors.append(trim_vector());
    }
    // Knock is looked for in rejected records too, so the baseline follows the log without gaps.
    // Retard wins when both options are on.
    if (options.knock_from_retard)
        make_retard_knock_point();
    else if (options.knock_analysis)
        make_knock_point();
}

bool LogProcessor::judge_steady_state(bool passed)
{
    // The rule sits after the filters: a record they reject is theirs to count, but its readings still
    // belong to the history.
    SteadyStateReading reading;
    switch (steady_state.judge(numbers, reading)) {
    case SteadyStateRule::Verdict::Steady:
        return passed;
    case SteadyStateRule::Verdict::Unsteady:
        // Adds 1 only for a record the filters passed; one they rejected is already in their count
        // and must not be counted twice.
        results.records_unsteady += passed;
        return false;
    case SteadyStateRule::Verdict::Unsettled:
        break;
    }
    UnsettledRecord waiting;
    waiting.reading = reading;
    waiting.passed_filters = passed;
    if (passed) {
        ++unsettled_passed;
        // The assignment is meant: it records whether a vector exists and tests it at once. The
        // vector is made now, while numbers still stands at this record.
        if ((waiting.has_vector = options.blm_analysis)) {
            waiting.vector = trim_vector();
            waiting.logged_trim = number(columns.blm_bank_a);
        }
    }
    unsettled.push_back(waiting);
    // Keeps the record out of the trim vectors while its verdict is open.
    return false;
}

TrimVector LogProcessor::trim_vector()
{
    // The banks are averaged before the integrator is combined in, and the result becomes a
    // percentage last: a multiplier of 1.05 ends as a trim of 105.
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
    TrimVector vector;
    vector.maf = options.maf_mode ? to_float(maf_conversion.apply(number(columns.maf))) : 0.0f;
    vector.map = to_float(map_conversion.apply(number(columns.map)));
    vector.rpm = to_float(number(columns.rpm));
    vector.trim = to_float(double(blm) * 100);
    return vector;
}

void LogProcessor::make_knock_point()
{
    const quint32 counter = knock_counter_value(number(columns.knock_counter));
    // The first count of a piece has nothing to be compared with, so it is kept with its RPM and
    // MAP until the count before it is known.
    if (first_count_pending) {
        edge.seen = true;
        edge.first_count = counter;
        edge.first_rpm = to_float(number(columns.rpm));
        edge.first_map = to_float(map_conversion.apply(number(columns.map)));
        first_count_pending = false;
        last_knock_count = edge.last_count = counter;
        return;
    }
    edge.last_count = counter;
    if (counter == last_knock_count)
        return;
    // After a count of 3, the counts 3, 5, 1, 2 give points at 5 and at 2.
    if (counter > last_knock_count) {
        KnockPoint point;
        point.rpm = to_float(number(columns.rpm));
        point.map = to_float(map_conversion.apply(number(columns.map)));
        point.count = knock_rise(counter, last_knock_count);
        results.knock_points.append(point);
    }
    // A drop is a reset or a wrap of the counter: it only sets the new baseline.
    last_knock_count = counter;
}

float knock_retard_baseline()
{
    return std::numeric_limits<float>::quiet_NaN();
}

// Each rise is a knock, while a steady or falling retard is not: from the NaN baseline, 0, 2, 4,
// 4, 1 gives points at 2 and 4.
std::optional<KnockPoint> knock_from_retard(float retard, float previous, float rpm, float map)
{
    // Nothing compares higher than NaN: neither a log's first record nor one after a blank retard is a knock.
    if (!(retard > previous))
        return std::nullopt;
    KnockPoint point;
    point.rpm = rpm;
    point.map = map;
    point.source = KnockSource::Retard;
    point.retard = retard;
    return point;
}

void LogProcessor::make_retard_knock_point()
{
    const float retard = to_float(number(columns.knock_retard));
    const float rpm = to_float(number(columns.rpm));
    const float map = to_float(map_conversion.apply(number(columns.map)));
    if (first_count_pending) {
        edge.seen = true;
        edge.first_retard = retard;
        edge.first_rpm = rpm;
        edge.first_map = map;
        first_count_pending = false;
    } else if (const std::optional<KnockPoint> point = knock_from_retard(retard, last_retard, rpm, map)) {
        results.knock_points.append(*point);
    }
    // Stored after the comparison, and also when it is NaN, so the record after a blank one has no
    // baseline to rise above.
    last_retard = edge.last_retard = retard;
}

// Copies the state at the end of a piece and changes nothing. It has to be called before the next
// start_piece, which clears the unsettled records.
SteadyStateEdge LogProcessor::steady_state_edge() const
{
    SteadyStateEdge steady_edge;
    steady_edge.unsettled = unsettled;
    steady_edge.settled = steady_state.is_settled();
    steady_edge.history = steady_state.current_history();
    return steady_edge;
}

RunResults LogProcessor::take_results()
{
    // The filters count unsteady and unsettled records as accepted, so both come off here, and
    // only the unsteady ones move to the rejected. With 100 passed, 20 filtered out, 5 unsteady
    // and 3 unsettled, that makes 92 accepted and 25 rejected; the 3 stay in neither count.
    results.records_accepted = filters.records_accepted() - results.records_unsteady - unsettled_passed;
    results.records_rejected = filters.records_rejected() + results.records_unsteady;
    results.rejected_by_filter = filters.rejections();
    filters.reset_counts();
    unsettled_passed = 0;
    return std::exchange(results, RunResults());
}

RunResults LogProcessor::take_piece_results()
{
    // Swaps the large reserved buffers for copies of exact length, so the caller gets compact
    // lists and the room is used again for the next piece.
    QVector<TrimVector> vector_room = std::exchange(results.trim_vectors, copy_of_length(results.trim_vectors));
    QVector<KnockPoint> knock_room = std::exchange(results.knock_points, copy_of_length(results.knock_points));
    RunResults taken = take_results();
    vector_room.clear();
    knock_room.clear();
    // Only after take_results, which leaves a fresh RunResults without reserved room behind.
    results.trim_vectors = std::move(vector_room);
    results.knock_points = std::move(knock_room);
    return taken;
}
