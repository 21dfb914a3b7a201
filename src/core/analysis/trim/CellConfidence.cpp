/*
 * Grades a cell by weight and spread, ruling out Low before testing for High, so that Medium is
 * whatever remains.
 */
#include "core/analysis/trim/CellConfidence.h"

#include <cmath>

CellConfidence cell_confidence(const CellResult &cell, const TuneValues &tune)
{
    const bool finite = std::isfinite(cell.value) && std::isfinite(cell.weight) && std::isfinite(cell.spread);
    if (!finite || cell.weight == 0 || cell.weight < tune.minimum_records)
        return CellConfidence::Low;
    if (cell.weight < tune.confidence_records || cell.spread > 2 * tune.confidence_spread)
        return CellConfidence::Low;
    // With tuning values of 50 records and a spread of 4, 200 records at spread 4 are High, at 6
    // Medium and at 9 Low.
    if (cell.weight >= 4 * tune.confidence_records && cell.spread <= tune.confidence_spread)
        return CellConfidence::High;
    return CellConfidence::Medium;
}

QString confidence_name(CellConfidence confidence)
{
    switch (confidence) {
    case CellConfidence::High:
        return QStringLiteral("High");
    case CellConfidence::Medium:
        return QStringLiteral("Medium");
    case CellConfidence::Low:
        break;
    }
    return QStringLiteral("Low");
}
