#pragma once

#include "core/mapping/TimeColumn.h"

class ColumnMapping;

// What the steady-state rule reads and whether it runs.
struct SteadyStateSetup {
    bool enabled = false;
    TimeColumn time;
    int throttle_column = -1;
    int map_column = -1;
    double map_to_kpa = 1; // turns the MAP column's unit into kPa
};

// The rule for the reference log: its time column, and the throttle and MAP columns of the mapping; enabled
// where the log has throttle or MAP.
SteadyStateSetup steady_state_setup(const TimeColumn &time, const ColumnMapping &columns);
