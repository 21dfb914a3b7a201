#include "core/filtering/SteadyStateSetup.h"

#include "core/mapping/ColumnMapping.h"

SteadyStateSetup steady_state_setup(const QStringList &header, const ColumnMapping &columns)
{
    SteadyStateSetup setup;
    setup.time = find_time_column(header);
    setup.throttle_column = columns.column(ParameterId::TpsPercent);
    setup.map_column = columns.column(ParameterId::Map);
    setup.enabled = setup.throttle_column >= 0 || setup.map_column >= 0;
    return setup;
}
