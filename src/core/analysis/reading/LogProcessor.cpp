/*
 * Pairs a row maker with an in-order stage for records read as one stream.
 */
#include "core/analysis/reading/LogProcessor.h"

LogProcessor::LogProcessor(const ProcessingSetup &setup, const ParameterDictionary &dictionary, QChar decimal_point)
    : maker(setup, dictionary, decimal_point)
    , stage(setup)
{
}

RunResults LogProcessor::take_results()
{
    // Must come before the stage's take_results, or these results would lack the maker's
    // rejections.
    stage.add_rejections(maker.take_rejections());
    return stage.take_results();
}
