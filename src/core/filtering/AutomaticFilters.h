#pragma once

#include "core/filtering/FilterRule.h"

#include <QVector>

class ParameterDictionary;

// The filters a freshly loaded log starts with: engine speed between 500 and 6500, throttle open, engine warm,
// closed loop, no power enrichment. A rule whose parameter the dictionary found no column for is left out.
// Columns come from the dictionary's own detection, not from the hand-chosen mapping.
QVector<FilterRule> automatic_filters(const ParameterDictionary &dictionary);
