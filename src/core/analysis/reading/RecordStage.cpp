/*
 * Keeps what must outlast a single record: the rules with a memory, the wideband's waiting records
 * and the growing results. Starting a log finishes the one before, and taking the results finishes
 * the last, so waiting records are corrected even where the caller did not end the log.
 */
#include "core/analysis/reading/RecordStage.h"

#include "core/analysis/reading/HugePages.h"
#include "core/filtering/FilterChain.h"

#include <algorithm>
#include <limits>
#include <utility>

RecordStage::RecordStage(const ProcessingSetup &setup)
    : steady_state(setup.steady_state, setup.tune)
    , knock(setup.knock)
    , steady_state_active(steady_state.is_active())
    , makes_vectors(setup.options.makes_vectors())
    , checks_trims(setup.options.blm_analysis)
    , knock_from_retard(setup.options.knock_from_retard)
    , knock_from_counter(setup.options.knock_analysis)
    , gathers_averages(setup.averaged_column >= 0)
    , filter_count(setup.filters.size())
{
    // One zero per filter from the start, so a filter that rejects nothing still has its count.
    results.rejected_by_filter.resize(filter_count);
    if (setup.options.correction != CorrectionSource::Trims)
        wideband = std::make_unique<WidebandRecords>(setup.options.correction, setup.tune.wideband_delay);
    start_log();
}

void RecordStage::start_log()
{
    finish_log();
    steady_state.start_log();
    knock.start_log();
}

QString RecordStage::finish_log()
{
    return wideband ? wideband->finish(results) : QString();
}

void RecordStage::add_rejections(const QVector<quint64> &by_filter)
{
    ::add_rejections(results.rejected_by_filter, by_filter);
}

void RecordStage::reserve_vectors(int records, double expected_records)
{
    QVector<TrimVector> &vectors = results.trim_vectors;
    if (!makes_vectors)
        return;
    const double needed = double(vectors.size()) + records;
    if (needed <= vectors.capacity())
        return;
    // Caps the room asked for at about 1 GiB of vectors, half the bytes an int can count. The sums
    // are doubles, so a large estimate cannot overflow before the cap applies.
    constexpr double most_vectors = double(std::numeric_limits<int>::max() / int(sizeof(TrimVector)) / 2);
    // Where the records expected fall short, the list at least grows by half.
    const double room = std::max({double(vectors.size()) + expected_records, needed, 1.5 * vectors.capacity()});
    vectors.reserve(huge_page_capacity(int(std::min(room, most_vectors)), sizeof(TrimVector)));
    advise_huge_pages(vectors.data(), size_t(vectors.capacity()) * sizeof(TrimVector));
}

RunResults RecordStage::take_results()
{
    finish_log();
    RunResults taken = std::exchange(results, RunResults());
    // The fresh results have no filter counts, so they are sized again as in the constructor.
    results.rejected_by_filter.resize(filter_count);
    return taken;
}
