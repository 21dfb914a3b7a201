#pragma once

#include "core/analysis/reading/AnalysisColumns.h"
#include "core/analysis/reading/AnalysisOptions.h"
#include "core/analysis/knock/KnockRule.h"
#include "core/analysis/correction/CorrectionSource.h"
#include "core/filtering/FilterRule.h"
#include "core/filtering/StateReading.h"
#include "core/filtering/SteadyStateSetup.h"
#include "core/mapping/TrimFormat.h"
#include "core/mapping/TimeColumn.h"
#include "core/mapping/UnitConversion.h"
#include "core/tuning/TuneValues.h"

#include <QVector>

// What the wideband correction reads besides its mixture columns; its numbers are in the tuning values.
struct CorrectionSetup {
    CorrectionSource source = CorrectionSource::Trims; // as asked: Automatic is decided by the run
    int closed_loop_column = -1;
    StateReading closed_loop_states = StateReading::TruthWords;
    int throttle_column = -1;
    TimeColumn time;
};

// Everything a run reads besides the logs, taken once when it starts.
struct ProcessingSetup {
    AnalysisColumns columns;
    AnalysisOptions options;
    TrimFormat trim_format = TrimFormat::Raw;
    TuneValues tune; // the integrator limits and reduction are used here
    QVector<FilterRule> filters;
    // MAP to kPa and MAF to g/s for the trim vectors and knock points; filters compare the logged values.
    UnitConversion map_conversion;
    UnitConversion maf_conversion;
    // The MAP column is a MAF (its conversion to g/s in `map_conversion`), read with RPM as the air per revolution.
    bool load_per_revolution = false;
    SteadyStateSetup steady_state; // its limits are in `tune`
    KnockReading knock;
    CorrectionSetup correction;
    // A log column whose reading each trim vector carries for an average table; -1 for none, and then the column
    // costs nothing.
    int averaged_column = -1;
};
