#include "core/filtering/SteadyStateSetup.h"

#include "core/mapping/ParameterDictionary.h"

SteadyStateSetup steady_state_setup(const ParameterDictionary &dictionary, int map_column)
{
    SteadyStateSetup setup;
    setup.time = find_time_column(dictionary.header());
    if (dictionary.is_mapped(ParameterId::TpsPercent))
        setup.throttle_column = dictionary.mapped_column(ParameterId::TpsPercent);
    setup.map_column = map_column;
    setup.enabled = setup.throttle_column >= 0 || setup.map_column >= 0;
    return setup;
}
