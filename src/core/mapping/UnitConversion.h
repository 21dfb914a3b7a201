#pragma once

#include <QString>

// How a logged value becomes a value in the unit the analysis works in: MAP in kPa, MAF in g/s. A unit the
// conversion does not know converts nothing.
struct UnitConversion {
    double factor = 1;
    bool divides = false; // kg/h is divided by 3.6, everything else multiplied

    double apply(double value) const { return divides ? value / factor : value * factor; }
    bool changes_values() const { return factor != 1; }
    // "x 6.894757", "/ 3.6", or "none".
    QString text() const;

    // psi, inHg, bar, mbar, hPa, kPa, in any letter case.
    static UnitConversion to_kilopascal(const QString &unit);
    // lb/min, kg/h, g/s, in any letter case.
    static UnitConversion to_grams_per_second(const QString &unit);
};
