#pragma once

#include "core/analysis/trim/PlainTrimCells.h"
#include "core/tuning/TuneValues.h"

#include <QString>

// How far a cell's correction can be trusted. Its average is known to within about its spread divided by the
// square root of its records, so the rule judges both: a cell is Low with fewer records than
// TUNE_CONFIDENCE_RECORDS or a spread above twice TUNE_CONFIDENCE_SPREAD; High with four times the records or
// more and a spread at or below TUNE_CONFIDENCE_SPREAD; Medium in between. Each step from Low to High halves
// that uncertainty at least (four times the records, half the spread). A cell that shows no trim (too few
// records for TUNE_MINIMUM_RECORDS, or numbers that are not finite) is Low.
enum class CellConfidence { Low, Medium, High };

CellConfidence cell_confidence(const CellResult &cell, const TuneValues &tune);

// "Low", "Medium" and "High".
QString confidence_name(CellConfidence confidence);
