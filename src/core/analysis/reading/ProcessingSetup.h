#pragma once

#include "core/analysis/reading/AnalysisColumns.h"
#include "core/analysis/reading/AnalysisOptions.h"
#include "core/analysis/knock/KnockRule.h"
#include "core/filtering/FilterRule.h"
#include "core/filtering/SteadyStateSetup.h"
#include "core/mapping/TrimFormat.h"
#include "core/mapping/UnitConversion.h"
#include "core/tuning/TuneValues.h"

#include <QVector>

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
    SteadyStateSetup steady_state; // its limits are in `tune`
    KnockReading knock;
    // A log column whose reading each trim vector carries for an average table; -1 for none, and then the column
    // costs nothing.
    int averaged_column = -1;
};
