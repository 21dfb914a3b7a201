#pragma once

#include "core/analysis/correction/WidebandRecords.h"
#include "core/analysis/trim/TrimVector.h"
#include "core/filtering/SteadyStateRule.h"

#include <QtGlobal>

// One record reduced to what the rules that look at earlier records need of it: the work that needs no history
// (splitting, reading numbers, the filters) is done, and may be done on any thread, before the rows meet in
// record order. Only the fields the run's options read are filled in.
struct RecordRow {
    bool passed_filters = false;
    // Its RPM and MAP also place a knock point; its MAF and trim are filled in where the record passed the
    // filters and the run makes trim vectors.
    TrimVector vector;
    double logged_trim = 0; // BLM Bank A as logged, for the trim format check
    SteadyStateReading reading;
    quint32 knock_count = 0;
    float knock_retard = 0;
    MixtureRow mixture; // for the wideband correction only
    float averaged = 0; // the averaged column's reading where the run gathers one; NaN where the cell holds none
};
