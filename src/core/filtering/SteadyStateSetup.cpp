/*
 * Copies the time column and looks up two columns in the mapping; -1 stands for unmapped, and one
 * mapped column is enough to enable the rule.
 */
#include "core/filtering/SteadyStateSetup.h"

#include "core/mapping/ColumnMapping.h"

SteadyStateSetup steady_state_setup(const TimeColumn &time, const ColumnMapping &columns)
{
    SteadyStateSetup setup;
    setup.time = time;
    setup.throttle_column = columns.column(ParameterId::TpsPercent);
    setup.map_column = columns.column(ParameterId::Map);
    setup.enabled = setup.throttle_column >= 0 || setup.map_column >= 0;
    return setup;
}
