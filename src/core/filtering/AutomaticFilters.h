#pragma once

#include "core/filtering/FilterRule.h"

#include <QString>
#include <QVector>

class ColumnMapping;

// How the automatic filters read a log. The defaults are the classic reading: a coolant threshold of 60
// whatever the unit, and states judged by the truth words alone.
struct AutomaticFilterReading {
    // The coolant column's unit as the log writes it; a Fahrenheit unit sets the threshold to 140 (60 degC).
    QString coolant_unit;
    StateReading closed_loop_states = StateReading::TruthWords;
    StateReading power_enrichment_states = StateReading::TruthWords;
    // The wideband speaks in open loop and under power enrichment too: its source takes no loop-state filters.
    bool loop_state_filters = true;
};

// The filters a freshly loaded log starts with: engine speed between 500 and 6500, throttle open, engine warm,
// closed loop, no power enrichment. A rule whose parameter no column was found for is left out. Columns come
// from what was found when the log loaded, not from later choices.
QVector<FilterRule> automatic_filters(const ColumnMapping &columns, const AutomaticFilterReading &reading = {});

// The coolant temperature above which the engine counts as warm, in the column's own unit.
float warm_coolant_threshold(const QString &unit);
